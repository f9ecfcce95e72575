#pragma once
// The school's settings: files a technician puts once in the system's configuration folders
// ($XDG_CONFIG_DIRS, /etc/xdg by default; ProgramData on Windows), under the same
// ImpostazioniProgrammiVelmora/Tingolo folder as the user's own. The program only reads them.

#include <QString>
#include <QStringList>

// .../ImpostazioniProgrammiVelmora/Tingolo in each system folder, most important first.
// Relative entries of $XDG_CONFIG_DIRS are ignored, as the XDG rules say.
QStringList systemSettingsFolders();

// The first of those folders that holds the regular file `name` (e.g. "tingolo.ini"), as a
// full path; empty when none does.
QString systemSettingsFile(const QString &name);
