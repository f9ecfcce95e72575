/*
 * Reads and writes the scan options file as Key=Value lines, driven by the Keys table, which gives
 * each key's name, member pointer, range, default and comment. Loading starts from the defaults,
 * and each well-formed line overrides one field. Writing puts out a comment line and a value line
 * for each key, in table order. The file loader and parseScanOptions both go through readOptions,
 * which is bounded both per line and in total.
 */
#include "ScanOptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <array>
#include <optional>

ScanOptionsRecord ScanOptions;

namespace {

constexpr std::array Keys{
    ScanOptionKey{"SaveOnLeave", &ScanOptionsRecord::SaveOnLeave, 0, 1, 0,
                  "1: uscendo da un disegno colorato (verso la scelta dei disegni o chiudendo il "
                  "programma) lo si salva come immagine nella cartella Immagini/Tingolo; 0: no"},
};

// A real file is well under a kilobyte; a longer line is not ours and is skipped whole.
constexpr qint64 MaxLineBytes = 4096;
// Enough for every key many times over; the rest of an oversized file is not read.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// A whole number in the key's range, blanks around it allowed.
std::optional<int> parseValue(const QByteArray &text, const ScanOptionKey &key)
{
    // Eleven characters are enough for "-2147483648", the longest int. Longer text cannot be in
    // any key's range.
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 11)
        return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        // Only digits, with an optional leading minus, get through. So " 1 " gives 1, but "+1",
        // "1.0" or "0x1" are rejected before toInt runs.
        if (!(t[i] >= '0' && t[i] <= '9') && !(i == 0 && t[i] == '-'))
            return std::nullopt;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    // ok turns false when the digits overflow an int. The range check then rejects, for example,
    // SaveOnLeave=2, because it lies outside 0 to 1, so the earlier value stays.
    if (!ok || v < key.minimum || v > key.maximum)
        return std::nullopt;
    return v;
}

void applyLine(QByteArray line, ScanOptionsRecord &options)
{
    // Lines saved with CRLF endings still match after the "\n" has already been removed.
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith('#'))
        return;
    const qsizetype equals = t.indexOf('=');
    if (equals < 0)
        return;
    const QByteArray name = t.left(equals).trimmed();
    // An unknown name, or a bad value for a known one, leaves the record as it was. With duplicate
    // lines, a later valid value replaces an earlier one.
    for (const ScanOptionKey &key : Keys) {
        if (name == key.name) {
            if (const auto v = parseValue(t.mid(equals + 1), key))
                options.*key.field = *v;
            return;
        }
    }
}

ScanOptionsRecord defaults()
{
    ScanOptionsRecord options;
    for (const ScanOptionKey &key : Keys)
        options.*key.field = key.defaultValue;
    return options;
}

// Reads line by line from any device, skipping lines longer than any we write.
ScanOptionsRecord readOptions(QIODevice &in)
{
    ScanOptionsRecord options = defaults();
    qint64 read = 0;
    while (!in.atEnd() && read < MaxFileBytes) {
        // Reading MaxLineBytes + 2 lets a line of up to MaxLineBytes plus CRLF come through whole.
        // A chunk with no newline before the end of the data is therefore a longer line.
        QByteArray line = in.readLine(MaxLineBytes + 2);
        if (line.isEmpty())
            break; // read error
        read += line.size();
        if (!line.endsWith('\n') && !in.atEnd()) {
            // An oversized line: drop the rest of it too.
            while (!in.atEnd() && read < MaxFileBytes) {
                const QByteArray rest = in.readLine(MaxLineBytes + 2);
                if (rest.isEmpty())
                    return options;
                read += rest.size();
                if (rest.endsWith('\n'))
                    break;
            }
            continue;
        }
        if (line.endsWith('\n'))
            line.chop(1);
        applyLine(line, options);
    }
    return options;
}

} // namespace

std::span<const ScanOptionKey> scanOptionKeys() { return Keys; }

QString scanOptionsFilePath() { return QDir(programSettingsFolder()).filePath(QStringLiteral("scansione.ini")); }

ScanOptionsRecord parseScanOptions(const QByteArray &bytes)
{
    // QBuffer needs a modifiable array, so the const bytes are copied first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readOptions(buffer);
}

QByteArray scanOptionsFileBytes(const ScanOptionsRecord &options)
{
    QByteArray out;
    for (const ScanOptionKey &key : Keys) {
        out += QByteArray("# ") + key.comment + '\n';
        out += QByteArray(key.name) + '=' + QByteArray::number(options.*key.field) + '\n';
    }
    return out;
}

void CaricaOpzioniScansione()
{
    QFile f(scanOptionsFilePath());
    if (!EsisteFile(f.fileName()) || !f.open(QIODevice::ReadOnly)) {
        ScanOptions = defaults();
        return;
    }
    ScanOptions = readOptions(f);
}

SaveResult SalvaOpzioniScansione()
{
    if (auto r = CreaCartelleImpostazioni(); !r.ok)
        return r;
    return writeWholeFile(scanOptionsFilePath(), scanOptionsFileBytes(ScanOptions));
}
