#pragma once
// What the school sets once for every account, from the system folders (SystemSettings.h):
// defaults (tingolo.ini and scansione.ini in the same formats as the user's) and locks
// (bloccate.ini). The files are read at their first use and kept for the whole run.

#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The names of tingolo.ini's lines, as the settings documentation gives them, in file order.
QStringList settingsLineNames();
// Every name bloccate.ini may lock: tingolo.ini's lines, then scansione.ini's keys.
QStringList lockableNames();

struct SchoolLocks {
    QSet<QString> locked; // names of lockableNames()
    bool panels = true;   // Pannelli=0: no settings menu, no settings shortcuts
};

// bloccate.ini: "Bloccate=" with names separated by commas (blanks around them dropped; more
// than one such line adds up), "Pannelli=0" or "=1", "#" comments. Unknown names and names
// given twice are dropped, with one log line for each kind.
SchoolLocks parseSchoolLocks(const QByteArray &bytes);

const SchoolLocks &schoolLocks();
bool isLocked(const QString &name);
// False with Pannelli=0, until a helper opens the settings (Ctrl+Shift+F12 held); true otherwise.
bool settingsPanelsShown();
void setSettingsOpenedByHelper(bool opened);
bool settingsOpenedByHelper();

// The school's defaults: its files where they are, the built-in values elsewhere.
const SettingsRecord &schoolSettings();
const ScanOptionsRecord &schoolScanOptions();

// The locked values over a record just loaded or changed.
void applySettingsLocks(SettingsRecord &settings);
void applyScanOptionLocks(ScanOptionsRecord &options);

// Reads the school's files again (tests, after changing XDG_CONFIG_DIRS).
void reloadSchoolSettings();
