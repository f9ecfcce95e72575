/*
 * Reads the school's defaults and locks once, on first use, and keeps them for the run. school()
 * fills a cache from three files in the system folders: bloccate.ini for the locks, and
 * tingolo.ini and scansione.ini for the defaults. A file that is absent or unreadable gives
 * built-in values or no locks, with a log line. The apply functions copy each locked name's school
 * value over a record, using a table of tingolo.ini lines and the scanning options' key table.
 * reloadSchoolSettings empties the cache so that the next call reads the files again.
 */
#include "state/SchoolSettings.h"

#include "state/FileAccess.h"
#include "state/SystemSettings.h"

#include <QDebug>

#include <array>
#include <optional>

namespace {

// One line (or group of lines) of tingolo.ini: its name and how its value is copied.
struct SettingsLine {
    // The name is the field's own name, so it is also the name bloccate.ini locks that field by.
    const char *name;
    void (*copy)(const SettingsRecord &from, SettingsRecord &to);
};

// The stringized field gives the line its name, and the captureless lambda converts to the plain
// function pointer the struct holds. Adding a line to this table makes that field lockable.
#define TINGOLO_LINE(field) SettingsLine{#field, [](const SettingsRecord &f, SettingsRecord &t) { t.field = f.field; }}
// The table's order is the order settingsLineNames and lockableNames give.
constexpr std::array SettingsLines{
    TINGOLO_LINE(ColorCount),      TINGOLO_LINE(PaletteColors),  TINGOLO_LINE(ColorNames),
    TINGOLO_LINE(ScanColor),       TINGOLO_LINE(InputMode),      TINGOLO_LINE(ScanSpeed),
    TINGOLO_LINE(FillWholeRegion), TINGOLO_LINE(SoundsEnabled),  TINGOLO_LINE(VoiceEnabled),
    TINGOLO_LINE(VoiceIndex),      TINGOLO_LINE(VoiceSpeed),     TINGOLO_LINE(PaletteBarPosition),
    TINGOLO_LINE(ContrastScheme),  TINGOLO_LINE(ColorWavFiles),  TINGOLO_LINE(UseWavFiles),
};
#undef TINGOLO_LINE

// A real bloccate.ini is a few lines; ten thousand names are still well under this.
constexpr qint64 MaxLocksBytes = 4 * 1024 * 1024;
constexpr qint64 MaxScanOptionsBytes = 4 * 1024 * 1024;

struct School {
    SchoolLocks locks;
    SettingsRecord settings;
    ScanOptionsRecord scanOptions;
};

SettingsRecord readSchoolSettings()
{
    SettingsRecord s = builtInSettings();
    const QString path = systemSettingsFile(QStringLiteral("tingolo.ini"));
    // When no system folder has the file, the built-in defaults are returned as they are.
    if (path.isEmpty())
        return s;
    int wrong = 0;
    // s is returned whether or not the read succeeded; only the log line differs.
    if (!readSettingsFile(path, s, &wrong))
        qWarning().noquote() << "School settings" << path << "not read (short or not a settings file): built-in defaults";
    else if (wrong > 0)
        qWarning().noquote() << "School settings" << path << ":" << wrong << "wrong lines ignored";
    return s;
}

ScanOptionsRecord readSchoolScanOptions()
{
    const QString path = systemSettingsFile(QStringLiteral("scansione.ini"));
    if (path.isEmpty())
        return builtInScanOptions();
    QString problem;
    // The read is capped at MaxScanOptionsBytes, and any failure, logged with its reason, falls
    // back to the built-in options.
    const auto bytes = readRegularFile(path, MaxScanOptionsBytes, &problem);
    if (!bytes) {
        qWarning().noquote() << "School scanning options" << path << "not read:" << problem;
        return builtInScanOptions();
    }
    int wrong = 0;
    // parseScanOptions starts from the built-in defaults, so a key the school's file omits keeps
    // its built-in value.
    const ScanOptionsRecord options = parseScanOptions(*bytes, &wrong);
    if (wrong > 0)
        qWarning().noquote() << "School scanning options" << path << ":" << wrong << "wrong lines ignored";
    return options;
}

SchoolLocks readSchoolLocks()
{
    const QString path = systemSettingsFile(QStringLiteral("bloccate.ini"));
    // No file means nothing is locked and the panels are shown, as SchoolLocks' defaults give.
    if (path.isEmpty())
        return {};
    QString problem;
    const auto bytes = readRegularFile(path, MaxLocksBytes, &problem);
    if (!bytes) {
        // Locks that cannot be read lock nothing: the program stays usable as without them.
        qWarning().noquote() << "School locks" << path << "not read:" << problem;
        return {};
    }
    return parseSchoolLocks(*bytes);
}

std::optional<School> &cached()
{
    static std::optional<School> school;
    return school;
}

const School &school()
{
    if (!cached())
        cached() = School{readSchoolLocks(), readSchoolSettings(), readSchoolScanOptions()};
    return *cached();
}

} // namespace

QStringList settingsLineNames()
{
    QStringList names;
    for (const SettingsLine &line : SettingsLines)
        names << QLatin1String(line.name);
    return names;
}

QStringList lockableNames()
{
    QStringList names = settingsLineNames();
    for (const ScanOptionKey &key : scanOptionKeys())
        names << QLatin1String(key.name);
    return names;
}

SchoolLocks parseSchoolLocks(const QByteArray &bytes)
{
    // Names are matched exactly, case included.
    const QStringList known = lockableNames();
    const QSet<QString> knownSet(known.cbegin(), known.cend());
    SchoolLocks locks;
    QStringList unknown;
    QStringList twice;
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3); // a byte-order mark from a Windows editor
    for (QByteArray line : text.split('\n')) {
        // Trimming each line also drops the carriage return of Windows line ends.
        line = line.trimmed();
        // Both "#" and ";" start a comment.
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
            continue;
        const qsizetype equals = line.indexOf('=');
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = equals < 0 ? QByteArray() : line.mid(equals + 1).trimmed();
        if (equals < 0) {
            qWarning().noquote() << "School locks: line without \"=\" ignored:" << QString::fromUtf8(line.left(80));
        }
        else if (key == "Bloccate") {
            // Every Bloccate line adds to the same set, so the names of several lines add up.
            // Empty parts, such as those from "A,,B" or a trailing comma, are skipped.
            for (const QByteArray &part : value.split(',')) {
                const QString name = QString::fromUtf8(part.trimmed());
                if (name.isEmpty())
                    continue;
                if (!knownSet.contains(name))
                    unknown << name;
                else if (locks.locked.contains(name))
                    twice << name;
                else
                    locks.locked.insert(name);
            }
        }
        else if (key == "Pannelli") {
            // Only exactly "0" or "1" is accepted. Anything else is logged and leaves the value
            // from an earlier line, or true. With several valid lines, the last one wins.
            if (value == "0" || value == "1")
                locks.panels = value == "1";
            else
                qWarning().noquote() << "School locks: Pannelli must be 0 or 1, not" << QString::fromUtf8(value.left(80));
        }
        else {
            qWarning().noquote() << "School locks: unknown key ignored:" << QString::fromUtf8(key.left(80));
        }
    }
    // One line for each kind, whatever the count: ten thousand names must not flood the log.
    auto some = [](const QStringList &names) {
        // Example: twelve unknown names log the count 12, then the first ten names followed by "
        // ...".
        const QString first = names.mid(0, 10).join(QStringLiteral(", "));
        return names.size() > 10 ? first + QStringLiteral(" ...") : first;
    };
    if (!unknown.isEmpty())
        qWarning().noquote() << "School locks:" << unknown.size() << "unknown names ignored:" << some(unknown);
    if (!twice.isEmpty())
        qWarning().noquote() << "School locks:" << twice.size() << "names given more than once:" << some(twice);
    return locks;
}

const SchoolLocks &schoolLocks() { return school().locks; }

bool isLocked(const QString &name) { return school().locks.locked.contains(name); }

namespace {
bool &openedByHelper()
{
    static bool opened = false;
    return opened;
}
} // namespace

// The helper flag lives outside the cache, so reloadSchoolSettings leaves it as it was.
bool settingsPanelsShown() { return school().locks.panels || openedByHelper(); }

void setSettingsOpenedByHelper(bool opened) { openedByHelper() = opened; }

bool settingsOpenedByHelper() { return openedByHelper(); }

const SettingsRecord &schoolSettings() { return school().settings; }

const ScanOptionsRecord &schoolScanOptions() { return school().scanOptions; }

void applySettingsLocks(SettingsRecord &settings)
{
    const School &s = school();
    // With nothing locked, the record stays untouched.
    if (s.locks.locked.isEmpty())
        return;
    for (const SettingsLine &line : SettingsLines) {
        // Each locked line copies its field from the school's record; unlocked fields keep the
        // record's own values.
        if (s.locks.locked.contains(QLatin1String(line.name)))
            line.copy(s.settings, settings);
    }
}

void applyScanOptionLocks(ScanOptionsRecord &options)
{
    const School &s = school();
    if (s.locks.locked.isEmpty())
        return;
    for (const ScanOptionKey &key : scanOptionKeys()) {
        // The key's member pointer lets the school's value replace the option's.
        if (s.locks.locked.contains(QLatin1String(key.name)))
            options.*key.field = s.scanOptions.*key.field;
    }
}

// Only the cache is dropped; school() reads all three files again on its next call.
void reloadSchoolSettings() { cached().reset(); }
