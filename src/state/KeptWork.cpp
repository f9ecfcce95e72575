/*
 * Keeps a child's region colours for each catalogue drawing in a small text file, tied to the
 * drawing's name and fingerprint. writeKeptWork fingerprints the drawing, builds the text with
 * keptWorkBytes and writes it whole. readKeptWork checks that the file exists, reads it and passes
 * it to parseKeptWork, which accepts it only for the same name and fingerprint. A file that cannot
 * be read or parsed is renamed aside by setAside, not deleted. Paths come from keptWorkPath under
 * the settings folder of the profile in use, and putKeptWorkFirst reorders the shared catalogue
 * arrays by whether such a file exists.
 */
#include "KeptWork.h"

#include "FileAccess.h"
#include "Profiles.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <vector>

namespace {

// Drawings are small; a file past this is not one the chooser could show anyway.
constexpr qint64 MaxDrawingBytes = 64 * 1024 * 1024;
const QString Suffix = QStringLiteral(".lavoro");

// Accepts only plain decimal digits, at most ten of them, so signs, blanks and hex are refused
// before conversion, and ten digits always fit a qlonglong. Leading zeros pass: "0042" with range
// 1..32767 gives 42, while "40000" gives nothing.
std::optional<int> parseWhole(const QByteArray &text, int minimum, int maximum)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < minimum || v > maximum)
        return std::nullopt;
    return int(v);
}

// Renamed, never deleted: what was kept may still be wanted.
void setAside(const QString &keptPath, const QString &why)
{
    // Local time to the second; two set-asides in the same second are told apart by the counter
    // below.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = keptPath + QStringLiteral(".da-parte-") + stamp;
    // A dangling symlink counts as taken too, since QFileInfo::exists follows links. The first
    // free name gets "-2", then "-3" and so on.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = keptPath + QStringLiteral(".da-parte-") + stamp + QLatin1Char('-') + QString::number(n);
    // A failed rename leaves the file where it was, and the log line says so.
    const bool moved = QDir().rename(keptPath, aside);
    qWarning().noquote() << "Kept work" << keptPath << why
                         << (moved ? QStringLiteral("set aside as ") + aside : QStringLiteral("could not be set aside"));
}

} // namespace

std::optional<QByteArray> drawingFingerprint(const QString &drawingPath)
{
    // Capped read: a file past MaxDrawingBytes, or one that is not a regular file, gives no
    // fingerprint, just like a missing one.
    const auto bytes = readRegularFile(drawingPath, MaxDrawingBytes);
    if (!bytes)
        return std::nullopt;
    // Example: a 1234-byte drawing gives "1234:" followed by the 40 hex digits of its SHA-1.
    return QByteArray::number(bytes->size()) + ':'
        + QCryptographicHash::hash(*bytes, QCryptographicHash::Sha1).toHex();
}

QString keptWorkFolder() { return settingsFolderInUse() + QStringLiteral("/lavori"); }

QString keptWorkPath(const QString &drawingName, DrawingOrigin origin, const QString &sharedFolder)
{
    QString folder = keptWorkFolder();
    // Origins other than User and School keep their files directly in lavori.
    if (origin == DrawingOrigin::User)
        folder += QStringLiteral("/utente");
    else if (origin == DrawingOrigin::School)
        folder += QStringLiteral("/scuola/")
            + QString::fromLatin1(
                  QCryptographicHash::hash(nativeFileName(sharedFolder), QCryptographicHash::Sha1).toHex().left(16));
    return folder + QLatin1Char('/') + drawingName + Suffix;
}

QString keptWorkPathOf(int index)
{
    // Bounded by MaxDrawings, not DrawingCount, so a slot past the filled catalogue still gives a
    // path.
    if (index < 0 || index >= MaxDrawings)
        return {};
    const auto i = size_t(index);
    return keptWorkPath(DrawingFiles[i], DrawingOrigins[i], DrawingSharedFolders[i]);
}

QByteArray keptWorkBytes(const QString &drawingName, const QByteArray &fingerprint, const RegionColours &colours)
{
    QByteArray out = "Disegno=" + drawingName.toUtf8() + '\n' + "Impronta=" + fingerprint + '\n';
    // QMap iterates by ascending region, so the same colours always give the same bytes. Example:
    // {3: 0xFF0000, 7: 0} adds "3=16711680", then "7=0", then "Fine=2".
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        out += QByteArray::number(it.key()) + '=' + QByteArray::number(qlonglong(it.value().number())) + '\n';
    out += "Fine=" + QByteArray::number(colours.size()) + '\n';
    return out;
}

std::optional<RegionColours> parseKeptWork(const QByteArray &bytes, const QString &drawingName,
                                           const QByteArray &fingerprint)
{
    // A file written whole ends with the newline after Fine; without that newline the last line
    // may be cut.
    if (!bytes.endsWith('\n'))
        return std::nullopt; // cut short
    QList<QByteArray> lines = bytes.split('\n');
    // The split leaves an empty element after the final newline.
    lines.removeLast();
    for (QByteArray &line : lines) {
        // CRLF line ends are accepted too.
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Three lines at least: name, fingerprint and Fine. Fine alone stands for no regions.
    if (lines.size() < 3 || lines.front() != "Disegno=" + drawingName.toUtf8())
        return std::nullopt;
    if (lines[1] != "Impronta=" + fingerprint)
        return std::nullopt;
    RegionColours colours;
    // Every line between the fingerprint and the last must be "region=colour"; the last line is
    // left to the Fine check.
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype equals = line.indexOf('=');
        const auto region = parseWhole(line.left(equals), 1, MaxKeptRegion);
        const auto colour = parseWhole(line.mid(equals + 1), 0, 0xFFFFFF);
        // equals is checked after both parses, because with no '=' both halves are the whole line;
        // such a line is refused here anyway. A region named twice also refuses the whole file.
        if (equals < 0 || !region || !colour || colours.contains(*region))
            return std::nullopt;
        colours.insert(*region, ColourNumber::fromNumber(*colour));
    }
    const QByteArray &last = lines.back();
    // The count must match the regions read, so a file that lost whole lines in the middle is
    // refused too.
    if (!last.startsWith("Fine=") || parseWhole(last.mid(5), 0, MaxKeptRegion) != colours.size())
        return std::nullopt;
    return colours;
}

RegionColours readKeptWork(const QString &drawingPath, const QString &keptPath)
{
    const QFileInfo kept(keptPath);
    // A dangling symlink goes on, so it is set aside below instead of staying for ever.
    if (!kept.exists() && !kept.isSymLink())
        return {};
    return readKeptWork(QFileInfo(drawingPath).fileName(), drawingFingerprint(drawingPath), keptPath);
}

RegionColours readKeptWork(const QString &name, const std::optional<QByteArray> &fingerprint, const QString &keptPath)
{
    const QFileInfo kept(keptPath);
    if (!kept.exists() && !kept.isSymLink())
        return {};
    if (!fingerprint)
        return {}; // the drawing may come back: its work waits for it
    QString problem;
    const auto bytes = readRegularFile(keptPath, MaxKeptWorkBytes, &problem);
    if (!bytes) {
        setAside(keptPath, QStringLiteral("unreadable (%1),").arg(problem));
        return {};
    }
    if (auto colours = parseKeptWork(*bytes, name, *fingerprint))
        return *colours;
    // Parsing again with the fingerprint the file itself names (the text after the nine characters
    // of "Impronta=") tells a whole file for another version of the drawing apart from a damaged
    // one. Only the log line differs.
    const bool sameDrawing = parseKeptWork(*bytes, name, bytes->split('\n').value(1).mid(9)).has_value();
    setAside(keptPath, sameDrawing ? QStringLiteral("belongs to another version of the drawing,")
                                   : QStringLiteral("is damaged,"));
    return {};
}

SaveResult writeKeptWork(const QString &drawingPath, const QString &keptPath, const RegionColours &colours)
{
    // Removing the file needs no fingerprint, so work can be cleared even for a drawing that
    // cannot be read.
    if (colours.isEmpty())
        return writeKeptWork(QFileInfo(drawingPath).fileName(), QByteArray(), keptPath, colours);
    const auto fingerprint = drawingFingerprint(drawingPath);
    if (!fingerprint)
        return {false, drawingPath};
    return writeKeptWork(QFileInfo(drawingPath).fileName(), *fingerprint, keptPath, colours);
}

SaveResult writeKeptWork(const QString &drawingName, const QByteArray &fingerprint, const QString &keptPath,
                         const RegionColours &colours)
{
    if (colours.isEmpty()) {
        const QFileInfo kept(keptPath);
        // Only a regular file is removed; anything else at the path is left alone and counts as
        // done.
        if (kept.isFile() && !QFile::remove(keptPath))
            return {false, keptPath};
        return {};
    }
    // Makes lavori and its origin folders on first use.
    if (!QDir().mkpath(QFileInfo(keptPath).absolutePath()))
        return {false, QFileInfo(keptPath).absolutePath()};
    return writeWholeFile(keptPath, keptWorkBytes(drawingName, fingerprint, colours));
}

bool hasKeptWork(int index)
{
    // Entries past DrawingCount have no kept work, whatever is on disk.
    if (index < 0 || index >= DrawingCount)
        return false;
    return QFileInfo(keptWorkPathOf(index)).isFile();
}

void putKeptWorkFirst()
{
    struct Entry {
        QString name;
        DrawingOrigin origin;
        QString sharedFolder;
    };
    // Entries are copied out first because the same arrays are then overwritten in place. Each
    // part keeps catalogue order: with work on entries 2 and 4 of five, the order becomes 2, 4, 0,
    // 1, 3. Slots past DrawingCount are untouched.
    std::vector<Entry> started, others;
    for (int i = 0; i < DrawingCount; ++i) {
        const auto at = size_t(i);
        (hasKeptWork(i) ? started : others).push_back({DrawingFiles[at], DrawingOrigins[at], DrawingSharedFolders[at]});
    }
    size_t n = 0;
    for (const auto &part : {started, others}) {
        for (const Entry &entry : part) {
            DrawingFiles[n] = entry.name;
            DrawingOrigins[n] = entry.origin;
            DrawingSharedFolders[n++] = entry.sharedFolder;
        }
    }
}
