#include "Settings.h"

#include "Cp1252.h"
#include "DefaultPalette.h"
#include "SchoolSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <optional>

SettingsRecord Settings;
QString SettingsFilePath;

namespace {

// Whether the last load read the record from SettingsFilePath itself, links followed.
bool &loadedFromFile()
{
    static bool loaded = false;
    return loaded;
}

QString &rootOverride()
{
    static QString root;
    return root;
}

constexpr int LineCount = 73;
// Lines that hold a number: the count, twenty colours, the scan colour, the input method, the
// speed, the voice, its speed, the bar's place and the scheme.
constexpr int NumberLineCount = 28;
// A real file is a few kilobytes; anything longer per line is not ours.
constexpr qint64 MaxLineBytes = 32 * 1024;
const QString MakerWebAddress = QStringLiteral("www.velmora.it");

// ---- reading -------------------------------------------------------------

// A plain decimal number, optional sign and fraction, blanks around it allowed.
std::optional<double> parseNumber(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    int digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0 || i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int16_t> parseInt16(const QByteArray &line)
{
    const auto v = parseNumber(line);
    if (!v)
        return std::nullopt;
    const double r = std::nearbyint(*v); // halves to even, as the format's reader always did
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(r);
}

QString parseText(const QByteArray &line)
{
    int i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    return fromCp1252(line.mid(i));
}

bool parseFlag(const QByteArray &line) { return !line.isEmpty() && line[0] == 'T'; }

// Reads the first 73 lines; nothing if the file is short, unreadable or not ours.
std::optional<QList<QByteArray>> readLines(const QString &path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QList<QByteArray> lines;
    lines.reserve(LineCount);
    while (lines.size() < LineCount) {
        if (f.atEnd())
            return std::nullopt;
        QByteArray line = f.readLine(MaxLineBytes + 2);
        if (line.isEmpty() && !f.atEnd())
            return std::nullopt; // read error
        if (line.endsWith('\n'))
            line.chop(1);
        else if (!f.atEnd())
            return std::nullopt; // a line longer than any we write
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
    }
    return lines;
}

// With `wrongLines`, a wrong number keeps the record's value, is counted and reading goes on.
bool fillFromLines(const QList<QByteArray> &l, SettingsRecord &s, int *wrongLines = nullptr)
{
    int n = 0;
    auto counted = [&](bool ok) {
        if (!ok && wrongLines) {
            ++*wrongLines;
            return true;
        }
        return ok;
    };
    auto num = [&](double &out) {
        auto v = parseNumber(l[n++]);
        if (v)
            out = *v;
        return counted(v.has_value());
    };
    auto int16 = [&](int16_t &out) {
        auto v = parseInt16(l[n++]);
        if (v)
            out = *v;
        return counted(v.has_value());
    };
    if (!int16(s.ColorCount))
        return false;
    for (int i = 0; i < 20; ++i) {
        if (!num(s.PaletteColors[i]))
            return false;
        s.ColorNames[i] = parseText(l[n++]);
    }
    if (!num(s.ScanColor) || !int16(s.InputMode) || !int16(s.ScanSpeed))
        return false;
    s.FillWholeRegion = parseFlag(l[n++]);
    s.SoundsEnabled = parseFlag(l[n++]);
    s.VoiceEnabled = parseFlag(l[n++]);
    if (!int16(s.VoiceIndex) || !int16(s.VoiceSpeed) || !int16(s.PaletteBarPosition)
        || !int16(s.ContrastScheme))
        return false;
    for (int k = 0; k < 21; ++k)
        s.ColorWavFiles[k] = parseText(l[n++]);
    s.UseWavFiles = parseFlag(l[n++]);
    return n == LineCount;
}

// ---- writing -------------------------------------------------------------

QByteArray numberLine(double v)
{
    const double r = std::nearbyint(v);
    QByteArray digits = QByteArray::number(r, 'f', 0);
    if (digits == "-0")
        digits = "0";
    return (r >= 0 ? " " : "") + digits + " ";
}

// A line break inside a text would shift every later line of this positional file.
QByteArray textLine(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return toCp1252(t);
}

QByteArray flagLine(bool b) { return b ? "T" : "F"; }

QByteArray settingsFileBytes(const SettingsRecord &s)
{
    QList<QByteArray> l;
    l << numberLine(s.ColorCount);
    for (int i = 0; i < 20; ++i)
        l << numberLine(s.PaletteColors[i]) << textLine(s.ColorNames[i]);
    l << numberLine(s.ScanColor) << numberLine(s.InputMode) << numberLine(s.ScanSpeed)
      << flagLine(s.FillWholeRegion) << flagLine(s.SoundsEnabled) << flagLine(s.VoiceEnabled)
      << numberLine(s.VoiceIndex) << numberLine(s.VoiceSpeed)
      << numberLine(s.PaletteBarPosition) << numberLine(s.ContrastScheme);
    for (int k = 0; k < 21; ++k)
        l << textLine(s.ColorWavFiles[k]);
    l << flagLine(s.UseWavFiles);
    Q_ASSERT(l.size() == LineCount);
    QByteArray out;
    for (const QByteArray &line : l)
        out += line + "\r\n";
    return out;
}

// A save killed half-way leaves its temporary copy ("tingolo.ini.XXXXXX") beside the file.
void removeStrayCopies(const QString &path)
{
    const QFileInfo file(path);
    const QRegularExpression ours(QStringLiteral("^") + QRegularExpression::escape(file.fileName())
                                  + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir dir = file.absoluteDir();
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!entry.isSymLink() && entry.isFile() && ours.match(entry.fileName()).hasMatch())
            QFile::remove(entry.absoluteFilePath());
    }
}

// Loading refused what a link points at: the save must not write into that file (it may be
// anybody's), so the link itself gives way to a plain file.
bool dropLinkNotOurs(const QString &path, bool linkLoaded)
{
    if (!QFileInfo(path).isSymLink() || linkLoaded)
        return true;
    return QFile::remove(path);
}

QByteArray readmeBytes()
{
    const QStringList lines{
        QStringLiteral("Questa cartella contiene i files di impostazione dei programmi presenti nel sito ")
            + MakerWebAddress + QLatin1Char('.'),
        QStringLiteral(" "),
        QStringLiteral("Se qualche programma presenta problemi di funzionamento può essere utile cancellare "
                       "il file *.ini relativo al programma in quata cartella."),
        QStringLiteral(" "),
        QStringLiteral("Non cancellare questo file."),
    };
    QByteArray out;
    for (const QString &line : lines)
        out += toCp1252(line) + "\r\n";
    return out;
}

} // namespace

QString settingsRoot()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
#ifdef Q_OS_WIN
    return QStringLiteral("C:/");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
}

void setSettingsRoot(const QString &root) { rootOverride() = root; }

QString makerSettingsFolder() { return QDir(settingsRoot()).filePath(QStringLiteral("ImpostazioniProgrammiVelmora")); }
QString programSettingsFolder() { return QDir(makerSettingsFolder()).filePath(QStringLiteral("Tingolo")); }
QString defaultSettingsFilePath() { return QDir(programSettingsFolder()).filePath(QStringLiteral("tingolo.ini")); }
QString readmeFilePath() { return QDir(makerSettingsFolder()).filePath(QStringLiteral("leggimi.txt")); }

void ImpostazioniPredefinite() { Settings = builtInSettings(); }

SettingsRecord builtInSettings()
{
    SettingsRecord s;
    s.ColorCount = 6;
    for (int i = 0; i < 20; ++i) {
        s.PaletteColors[i] = DefaultPalette[i].colour;
        s.ColorNames[i] = QString::fromUtf8(DefaultPalette[i].word.data(), qsizetype(DefaultPalette[i].word.size()));
    }
    for (QString &wav : s.ColorWavFiles)
        wav = QStringLiteral("Nessuna");
    s.ScanColor = 255;
    s.InputMode = 0;
    s.ScanSpeed = 4;
    s.FillWholeRegion = false;
    s.SoundsEnabled = true;
    s.VoiceEnabled = false;
    s.VoiceIndex = 1;
    s.VoiceSpeed = 135;
    s.PaletteBarPosition = 0;
    s.ContrastScheme = 0;
    s.UseWavFiles = false;
    return s;
}

bool readSettingsFile(const QString &path, SettingsRecord &out, int *wrongLines)
{
    // Read into a copy: a file that fails half-way must leave nothing of itself behind.
    SettingsRecord loaded = out;
    int wrong = 0;
    const auto lines = readLines(path);
    if (!lines || !fillFromLines(*lines, loaded, wrongLines ? &wrong : nullptr))
        return false;
    // Mostly wrong is no settings file with a few slips: its texts would be nonsense too.
    if (wrong * 2 > NumberLineCount)
        return false;
    out = loaded;
    if (wrongLines)
        *wrongLines = wrong;
    return true;
}

void CaricaImpostazioni()
{
    loadedFromFile() = false;
    SettingsRecord loaded = schoolSettings();
    if (EsisteFile(SettingsFilePath) && readSettingsFile(SettingsFilePath, loaded))
        loadedFromFile() = true;
    else
        loaded = schoolSettings(); // no file of one's own, or a damaged one: the school's defaults
    applySettingsLocks(loaded);
    Settings = loaded;
}

SaveResult CreaCartelleImpostazioni()
{
    // A new account may not have its configuration folder yet.
    if (!EsisteCartella(settingsRoot()) && !QDir().mkpath(settingsRoot()))
        return {false, settingsRoot()};
    if (!EsisteCartella(makerSettingsFolder())) {
        if (auto r = CreaCartella(makerSettingsFolder()); !r.ok)
            return r;
    }
    if (!EsisteCartella(programSettingsFolder())) {
        if (auto r = CreaCartella(programSettingsFolder()); !r.ok)
            return r;
    }
    return {};
}

SaveResult SalvaImpostazioni()
{
    if (auto r = CreaCartelleImpostazioni(); !r.ok)
        return r;
    if (!dropLinkNotOurs(SettingsFilePath, loadedFromFile()))
        return {false, SettingsFilePath};
    return writeWholeFile(SettingsFilePath, settingsFileBytes(Settings));
}

// Write to a new file, then replace: a failed save leaves the old file whole. The data is
// buffered, so a full disk shows only at the flush: it is checked before the replacement.
SaveResult writeWholeFile(const QString &path, const QByteArray &bytes)
{
    removeStrayCopies(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {false, path + QStringLiteral(": ") + f.errorString()};
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        const QString err = f.errorString();
        f.cancelWriting();
        return {false, path + QStringLiteral(": ") + err};
    }
    if (!f.commit())
        return {false, path + QStringLiteral(": ") + f.errorString()};
    return {};
}

SaveResult CreaCartella(const QString &path)
{
    if (!QDir().mkdir(path))
        return {false, path};
    return writeWholeFile(readmeFilePath(), readmeBytes());
}

bool EsisteCartella(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool EsisteFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}
