/*
 * Keeps one folder per child under "profili" in the program's settings folder. Each holds
 * profilo.ini (display name and picture file), its own copies of the settings and scan files, and
 * the kept work. Names are cleaned, turned into folder names by profileFolderName and checked for
 * clashes before creating or renaming, and listing reads every folder and sorts by a case- and
 * accent-free key. useProfile moves the profile lock, switches the settings paths and reloads
 * settings. The profile in use lives in a function-local static that the rename, picture and copy
 * calls keep up to date.
 */
#include "Profiles.h"

#include "state/ExitReleases.h"
#include "state/ProfileLock.h"

#include "FileAccess.h"
#include "ScanOptions.h"
#include "SchoolSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString ProfileFile = QStringLiteral("profilo.ini");
const QString PictureFile = QStringLiteral("immagine.png");
const QString SettingsFile = QStringLiteral("tingolo.ini");
const QString ScanFile = QStringLiteral("scansione.ini");
// profilo.ini holds two short lines; anything longer is not ours.
constexpr qint64 MaxProfileFileBytes = 64 * 1024;
// tingolo.ini is a few kilobytes, scansione.ini less.
constexpr qint64 MaxSettingsFileBytes = 1024 * 1024;

std::optional<Profile> &inUse()
{
    // Empty means no profile: the program's own settings folder and default files are in use.
    static std::optional<Profile> profile;
    return profile;
}

// C0 controls, DEL, the C1 range and the Unicode line and paragraph separators, any of which would
// break a one-line name.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

// The name as it will be shown and stored on one line: control characters become blanks.
QString cleanName(const QString &name)
{
    QString out;
    for (const char32_t c : name.toUcs4())
        out += isControl(c) ? QString(QLatin1Char(' ')) : QString::fromUcs4(&c, 1);
    // Example: "\tAna\nMaria " becomes " Ana Maria ", then "Ana Maria" once trimmed.
    return out.trimmed();
}

QString filePath(const Profile &profile, const QString &name) { return profilePath(profile) + QLatin1Char('/') + name; }

// A picture named in profilo.ini counts only as a plain file name inside the profile's folder.
bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

Profile readProfile(const QString &folder)
{
    // Without a readable profilo.ini, the folder's displayed name stands as the name, with no
    // picture.
    Profile profile{folder, displayFileName(folder), {}};
    const auto bytes = readRegularFile(filePath(profile, ProfileFile), MaxProfileFileBytes);
    if (!bytes)
        return profile;
    QByteArray text = *bytes;
    // A UTF-8 byte order mark is dropped so that the first key still matches.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // A fresh stateless decoder for each line, so a line with bad UTF-8 is skipped without
        // affecting the others.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString value = QString(utf8(line.mid(equals + 1))).trimmed();
        if (utf8.hasError())
            continue;
        // Later lines override earlier ones. A name that cleans to nothing keeps the previous
        // name.
        if (key == "Nome" && !cleanName(value).isEmpty())
            profile.name = cleanName(value);
        else if (key == "Immagine" && isBareFileName(value) && QFileInfo(filePath(profile, value)).isFile())
            profile.picture = filePath(profile, value);
    }
    return profile;
}

QByteArray profileFileBytes(const Profile &profile)
{
    QByteArray out = "Nome=" + profile.name.toUtf8() + '\n';
    if (!profile.picture.isEmpty())
        out += "Immagine=" + QFileInfo(profile.picture).fileName().toUtf8() + '\n';
    return out;
}

// The profile folders, whatever their number; names the file system holds in another code
// page were not made here and are left out.
QStringList profileFolders()
{
    QStringList folders;
    for (const QString &entry : listFolder(profilesFolder())) {
        // A name that does not come back unchanged through displayFileName is skipped, and so are
        // plain files in the profiles folder.
        if (displayFileName(entry) == entry && QFileInfo(profilesFolder() + QLatin1Char('/') + entry).isDir())
            folders << entry;
    }
    return folders;
}

// Who already has this name or this folder (a file of that name counts too); empty if nobody.
QString clashWith(const QString &name, const QString &folder, const QString &exceptFolder)
{
    for (const QString &entry : listFolder(profilesFolder())) {
        if (entry == exceptFolder)
            continue;
        // A plain file counts under its displayed name, so a file can block a profile name or
        // folder.
        const bool isFolder = QFileInfo(profilesFolder() + QLatin1Char('/') + entry).isDir();
        const Profile other = isFolder ? readProfile(entry) : Profile{entry, displayFileName(entry), {}};
        // Case-insensitive on both the folder and the name, so "Ana" clashes with a profile named
        // "ANA" or with a folder "ana".
        if (entry.compare(folder, Qt::CaseInsensitive) == 0 || other.name.compare(name, Qt::CaseInsensitive) == 0)
            return other.name;
    }
    return {};
}

// How names sort for people: case and accents do not count (É with E, not after Z).
QString sortKey(const QString &name)
{
    QString key;
    // NFD splits accented letters into a base letter and marks. Dropping non-spacing marks and
    // then case folding gives "Émile" and "emile" the same key.
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c;
    }
    return key.toCaseFolded();
}

ProfileResult refused(const QString &why) { return {false, why, {}}; }

QString checkName(const QString &name, const QString &folder, const QString &exceptFolder)
{
    // An empty folder name comes from profileFolderName when the name has no usable characters.
    if (folder.isEmpty())
        return QStringLiteral("Il nome «%1» non si può usare: scrivi un nome con almeno una lettera o una cifra.")
            .arg(name);
    const QString other = clashWith(name, folder, exceptFolder);
    if (!other.isEmpty())
        return QStringLiteral("Il nome «%1» è troppo simile a «%2», che c'è già: scegli un altro nome.").arg(name, other);
    return {};
}

// Copies the two settings files; a source file that is missing leaves the copy missing too,
// so both load the same defaults.
SaveResult copySettings(const std::optional<Profile> &from, const Profile &to, bool keepWork)
{
    // No source profile means the program's default files.
    const QString fromSettings = from ? filePath(*from, SettingsFile) : defaultSettingsFilePath();
    const QString fromScan = from ? filePath(*from, ScanFile) : defaultScanOptionsFilePath();
    const QString toSettings = filePath(to, SettingsFile);
    const QString toScan = filePath(to, ScanFile);

    if (const auto bytes = readRegularFile(fromSettings, MaxSettingsFileBytes)) {
        if (auto r = writeWholeFile(toSettings, *bytes); !r.ok)
            return r;
    } else if (QFileInfo::exists(toSettings) && !QFile::remove(toSettings)) {
        return {false, toSettings};
    }
    const QByteArray scan = readRegularFile(fromScan, MaxSettingsFileBytes).value_or(QByteArray());
    if (keepWork) {
        // Written whole: the keys the source lacks are the school's defaults, as they load.
        ScanOptionsRecord options = parseScanOptions(scanOptionsFileBytes(schoolScanOptions()) + scan);
        // Profiles made by createProfile always start with kept work switched on, whatever the
        // source says.
        options.KeepWork = 1;
        return writeWholeFile(toScan, scanOptionsFileBytes(options));
    }
    // Only a missing source file removes the copy; an empty one is copied as empty.
    if (scan.isEmpty() && !QFileInfo(fromScan).isFile()) {
        if (QFileInfo::exists(toScan) && !QFile::remove(toScan))
            return {false, toScan};
        return {};
    }
    return writeWholeFile(toScan, scan);
}

// The profile in use reads its files again, so that the exit command does not write back
// what was in memory before.
void reloadIfInUse(const Profile &profile)
{
    // useProfile on the same profile keeps its lock and reloads both files.
    if (inUse() && inUse()->folder == profile.folder)
        useProfile(profile);
}

} // namespace

QString profilesFolder() { return QDir(programSettingsFolder()).filePath(QStringLiteral("profili")); }
QString profilePath(const Profile &profile) { return profilesFolder() + QLatin1Char('/') + profile.folder; }

QList<Profile> listProfiles()
{
    QList<Profile> profiles;
    for (const QString &folder : profileFolders())
        profiles << readProfile(folder);
    std::sort(profiles.begin(), profiles.end(), [](const Profile &a, const Profile &b) {
        // Equal keys, such as "Ana" and "ana", fall back to the folder name, so the order is
        // always the same.
        const int c = sortKey(a.name).compare(sortKey(b.name));
        return c != 0 ? c < 0 : a.folder < b.folder;
    });
    // Cut after sorting, so the profiles kept are the first in name order.
    if (profiles.size() > MaxProfiles)
        profiles.resize(MaxProfiles);
    return profiles;
}

std::optional<Profile> findProfile(const QString &name)
{
    // The asked name gets the same cleaning as stored names and is then compared
    // case-insensitively; accents must still match.
    const QString wanted = cleanName(name);
    for (const Profile &profile : listProfiles()) {
        if (profile.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return profile;
    }
    return std::nullopt;
}

QString profileFolderName(const QString &displayName)
{
    QString out;
    for (const char32_t c : displayName.toUcs4()) {
        // The byte order mark is dropped along with controls.
        if (isControl(c) || c == 0xFEFF)
            continue;
        // Path separators, and what other file systems refuse, become a plain mark.
        if (c < 0x80 && QByteArrayView("/\\:*?\"<>|").contains(char(c)))
            out += QLatin1Char('_');
        else
            out += QString::fromUcs4(&c, 1);
    }
    // Repeated until none is left: "a...b" becomes "a..b", then "a.b", so no ".." step can appear
    // in a path.
    while (out.contains(QStringLiteral("..")))
        out.replace(QStringLiteral(".."), QStringLiteral("."));
    // Strips dots and blanks from both ends. It runs again after the byte cut, which can leave one
    // at the end.
    const auto trim = [&out] {
        while (!out.isEmpty() && (out.front() == QLatin1Char('.') || out.front().isSpace()))
            out.remove(0, 1);
        while (!out.isEmpty() && (out.back() == QLatin1Char('.') || out.back().isSpace()))
            out.chop(1);
    };
    trim();
    // At most the byte limit, never cutting a character (a surrogate pair stays whole).
    qsizetype bytes = 0, keep = 0;
    for (qsizetype i = 0; i < out.size();) {
        // A high surrogate followed by its low half counts as one character of width 2.
        const qsizetype width = out[i].isHighSurrogate() && i + 1 < out.size() ? 2 : 1;
        bytes += QStringView(out).mid(i, width).toUtf8().size();
        // Stops before the first character that would pass the limit; keep is the length up to the
        // last whole character.
        if (bytes > MaxProfileFolderBytes)
            break;
        i += width;
        keep = i;
    }
    out.truncate(keep);
    trim();
    // Marks alone name nobody.
    if (std::all_of(out.cbegin(), out.cend(), [](QChar c) { return c == QLatin1Char('_') || c == QLatin1Char('.') || c.isSpace(); }))
        return {};
    // Names Windows keeps for its devices.
    static const QStringList reserved{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    // Only the part before the first dot counts: "con.txt" has base "CON" and becomes "con.txt_",
    // and "com1" becomes "com1_", while "COMA" stays as it is.
    const QString base = out.section(QLatin1Char('.'), 0, 0).toUpper();
    if (reserved.contains(base)
        || (base.size() == 4 && (base.startsWith(QStringLiteral("COM")) || base.startsWith(QStringLiteral("LPT")))
            && base[3].isDigit()))
        out += QLatin1Char('_');
    return out;
}

ProfileResult createProfile(const QString &rawName, const std::optional<Profile> &copyFrom)
{
    const QString name = cleanName(rawName);
    const QString folder = profileFolderName(name);
    if (const QString why = checkName(name, folder, QString()); !why.isEmpty())
        return refused(why);
    // Counts folders on disk, not listed profiles, so folders beyond the list limit count too.
    if (profileFolders().size() >= MaxProfiles)
        return refused(QStringLiteral("Ci sono già %1 bambini: per aggiungerne un altro, togline prima uno.")
                           .arg(MaxProfiles));
    // Both the settings folders and the profiles folder must exist before the profile's own folder
    // is made.
    if (!CreaCartelleImpostazioni().ok || !QDir().mkpath(profilesFolder()))
        return refused(QStringLiteral("Non è stato possibile creare la cartella %1.")
                           .arg(QDir::toNativeSeparators(profilesFolder())));
    const Profile profile{folder, name, {}};
    // mkdir, not mkpath: a folder made meanwhile by another copy of the program is not taken over.
    if (!QDir().mkdir(profilePath(profile)))
        return refused(QStringLiteral("Non è stato possibile creare la cartella %1.")
                           .arg(QDir::toNativeSeparators(profilePath(profile))));
    // Settings first, then profilo.ini, so a folder that has profilo.ini also has its settings.
    SaveResult written = copySettings(copyFrom, profile, true);
    if (written.ok)
        written = writeWholeFile(filePath(profile, ProfileFile), profileFileBytes(profile));
    if (!written.ok) {
        // No half-made profile is left behind.
        QDir(profilePath(profile)).removeRecursively();
        return refused(QStringLiteral("Non è stato possibile scrivere %1.").arg(QDir::toNativeSeparators(written.error)));
    }
    return {true, {}, profile};
}

ProfileResult renameProfile(const Profile &profile, const QString &rawName)
{
    const QString name = cleanName(rawName);
    // The folder the new name would give must not clash with another profile's, even though this
    // profile keeps its own folder.
    if (const QString why = checkName(name, profileFolderName(name), profile.folder); !why.isEmpty())
        return refused(why);
    // Read again so the picture on disk is kept. The folder stays the same; only the shown name
    // changes.
    Profile renamed = readProfile(profile.folder);
    renamed.name = name;
    if (const SaveResult r = writeWholeFile(filePath(renamed, ProfileFile), profileFileBytes(renamed)); !r.ok)
        return refused(QStringLiteral("Non è stato possibile scrivere %1.").arg(QDir::toNativeSeparators(r.error)));
    // The profile in use is updated without reloading settings, since its files did not move.
    if (inUse() && inUse()->folder == profile.folder)
        inUse() = renamed;
    return {true, {}, renamed};
}

SaveResult copyProfileSettings(const std::optional<Profile> &from, const Profile &to)
{
    // Copying a profile onto itself would change nothing.
    if (from && from->folder == to.folder)
        return {};
    // With keepWork false, the scan file is copied as it is, without forcing kept work on.
    const SaveResult r = copySettings(from, to, false);
    reloadIfInUse(to);
    return r;
}

ProfileResult setProfilePicture(const Profile &profile, const QByteArray &png)
{
    Profile changed = readProfile(profile.folder);
    // Always immagine.png, replacing any picture profilo.ini named before.
    changed.picture = filePath(changed, PictureFile);
    // The picture is named in profilo.ini only after it has been written.
    SaveResult r = writeWholeFile(changed.picture, png);
    if (r.ok)
        r = writeWholeFile(filePath(changed, ProfileFile), profileFileBytes(changed));
    if (!r.ok)
        return refused(QStringLiteral("Non è stato possibile scrivere %1.").arg(QDir::toNativeSeparators(r.error)));
    if (inUse() && inUse()->folder == profile.folder)
        inUse() = changed;
    return {true, {}, changed};
}

SaveResult removeProfile(const Profile &profile)
{
    // The profile in use is refused, because its settings and kept work still point into the
    // folder.
    if (inUse() && inUse()->folder == profile.folder)
        return {false, QStringLiteral("«%1» sta colorando adesso: cambia bambino prima di toglierlo.").arg(profile.name)};
    // An empty folder would make profilePath the profiles folder itself.
    if (profile.folder.isEmpty() || !QFileInfo(profilePath(profile)).isDir())
        return {false, QStringLiteral("«%1» non c'è più.").arg(profile.name)};
    // To the trash, never deleted: a helper's mistake can be undone. Without the data folder
    // (a new account) Qt makes its trash in the current folder: the folder is made first.
#ifndef Q_OS_WIN
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return {false, QStringLiteral("Non è stato possibile spostare «%1» nel cestino.").arg(profile.name)};
#endif
    // Moves the whole folder, lock and kept work included.
    if (!QFile::moveToTrash(profilePath(profile)))
        return {false, QStringLiteral("Non è stato possibile spostare «%1» nel cestino.").arg(profile.name)};
    return {};
}

namespace {
// The lock of the profile left goes; the new one's is taken, or found held elsewhere.
void moveProfileLock(const std::optional<Profile> &from, const std::optional<Profile> &to)
{
    // Set once the exit release is registered; the release clears it when it runs.
    static bool releaseAtExit = false;
    // The old lock is released only if this program held it, so a read-only copy never touches
    // another program's lock.
    if (from && !(to && to->folder == from->folder) && !profileIsReadOnly())
        releaseProfileLock(profilePath(*from));
    if (!to) {
        // Without a profile nothing is locked, so nothing is read-only.
        setProfileReadOnly(false);
        return;
    }
    // The same profile reopened while held needs no new take. A read-only one tries again, so it
    // may now become held.
    if (from && from->folder == to->folder && !profileIsReadOnly())
        return; // still ours
    LockHolder holder;
    // holder is filled either way: with the other program when read-only, with ours when held.
    const bool readOnly = takeProfileLock(profilePath(*to), &holder) == LockState::ReadOnly;
    setProfileReadOnly(readOnly, holder.host);
    if (readOnly)
        qWarning().noquote() << QStringLiteral("Profile %1 is in use on %2, process %3, since %4: opened read-only")
                                    .arg(profilePath(*to), holder.host)
                                    .arg(holder.process)
                                    .arg(holder.time.toString(Qt::ISODate));
    if (!releaseAtExit) {
        releaseAtExit = true;
        // At exit, the lock of whichever profile is current then is released, if it is held.
        addExitRelease([] {
            releaseAtExit = false;
            if (const auto profile = currentProfile(); profile && !profileIsReadOnly())
                releaseProfileLock(profilePath(*profile));
        });
    }
}
} // namespace

void useProfile(const std::optional<Profile> &profile)
{
    // Needs the old profile, so it comes before inUse() changes.
    moveProfileLock(inUse(), profile);
    if (profile) {
        // Paths are set before loading, so CaricaImpostazioni and CaricaOpzioniScansione read this
        // profile's files.
        SettingsFilePath = filePath(*profile, SettingsFile);
        setScanOptionsFilePath(filePath(*profile, ScanFile));
    } else {
        // Without a profile, the default settings file is used and the scan options path is
        // emptied.
        SettingsFilePath = defaultSettingsFilePath();
        setScanOptionsFilePath(QString());
    }
    inUse() = profile;
    CaricaImpostazioni();
    CaricaOpzioniScansione();
}

std::optional<Profile> currentProfile() { return inUse(); }

// keptWorkFolder builds on this, so each child's kept work stays in their profile.
QString settingsFolderInUse() { return inUse() ? profilePath(*inUse()) : programSettingsFolder(); }
