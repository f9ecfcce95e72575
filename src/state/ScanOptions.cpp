/*
 * Reads, writes and resolves the scanning options kept as Key=Value lines. One constant table of
 * keys drives all of it: defaults come from the table, each file line is matched against it and
 * checked by its range or its own parser, and the written file walks it in order with each key's
 * comment above. Loading starts from the school's values, lays the user's file over them and then
 * the school's locks, and stores the result in the global ScanOptions that switchNumber and the
 * rest of the program read. The file path is the machine's default until setScanOptionsFilePath
 * points it elsewhere.
 */
#include "ScanOptions.h"

#include "SchoolSettings.h"
#include "SwitchNames.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <array>
#include <optional>

// The options in use: CaricaOpzioniScansione and resetScanningOptions replace the whole record,
// and SalvaOpzioniScansione writes it out.
ScanOptionsRecord ScanOptions;

namespace {

// The highlight width: 0 (each highlight as it always was) or 2 to 40 pixels.
std::optional<int> parseWidth(const QByteArray &text);

// The order here is the order keys are written and listed. Each key's minimum and maximum bound
// only the plain-number check. The two switch keys carry 0 and 0 because their own parser replaces
// that check, and HighlightWidth's parser also refuses 1 inside its 0 to 40 range.
constexpr std::array Keys{
    ScanOptionKey{"OneSwitchStyle", &ScanOptionsRecord::OneSwitchStyle, 0, 2, 0,
                  "Un sensore, scansione automatica: 0 l'evidenziazione si muove da sola e il "
                  "sensore sceglie; 1 ogni pressione avanza e una pausa di DwellChoose sceglie; "
                  "2 tenendo premuto si avanza, lasciando si sceglie"},
    ScanOptionKey{"DwellChoose", &ScanOptionsRecord::DwellChoose, 1000, 10000, 3000,
                  "Modo 1: millisecondi senza pressioni dopo i quali si sceglie (1000-10000)"},
    ScanOptionKey{"FirstItemExtra", &ScanOptionsRecord::FirstItemExtra, 0, 10000, 0,
                  "Millisecondi in più sul primo elemento di ogni scansione e dopo ogni scelta "
                  "(0-10000)"},
    ScanOptionKey{"StartOnPress", &ScanOptionsRecord::StartOnPress, 0, 1, 0,
                  "1: la scansione automatica parte solo alla prima pressione (all'apertura, "
                  "dopo una scelta, dopo una pausa); 0: parte da sola"},
    ScanOptionKey{"LoopsBeforePause", &ScanOptionsRecord::LoopsBeforePause, 0, 10, 0,
                  "Giri completi senza scelta dopo i quali la scansione automatica si ferma sul "
                  "primo elemento finché non si preme; 0 mai (0-10)"},
    ScanOptionKey{"AcceptTime", &ScanOptionsRecord::AcceptTime, 0, 2000, 0,
                  "Millisecondi per cui il sensore va tenuto premuto perché la pressione conti "
                  "(0-2000)"},
    ScanOptionKey{"IgnoreRepeat", &ScanOptionsRecord::IgnoreRepeat, 0, 3000, 0,
                  "Millisecondi dopo un'azione in cui le pressioni si ignorano, sempre meno di "
                  "metà del passo automatico (0-3000)"},
    ScanOptionKey{"ActOnPress", &ScanOptionsRecord::ActOnPress, 0, 1, 0,
                  "1: si agisce quando il sensore si preme; 0: quando si rilascia"},
    ScanOptionKey{"Switch1", &ScanOptionsRecord::Switch1, 0, 0, Qt::Key_Space,
                  "Sensore che avanza (o l'unico sensore): un tasto (Space, Return, 1, F7, "
                  "Left...) oppure MouseLeft o MouseRight",
                  switchFromName, switchName},
    ScanOptionKey{"Switch2", &ScanOptionsRecord::Switch2, 0, 0, Qt::Key_Return,
                  "Sensore che sceglie nella scansione manuale, come Switch1", switchFromName,
                  switchName},
    ScanOptionKey{"HighlightWidth", &ScanOptionsRecord::HighlightWidth, 0, 40, 0,
                  "Spessore dell'evidenziazione in pixel su uno schermo di 1080 righe (2-40); "
                  "0 come sempre",
                  parseWidth},
    ScanOptionKey{"HighlightStyle", &ScanOptionsRecord::HighlightStyle, 0, 2, 0,
                  "0 evidenziazione semplice; 1 col bordo nero e bianco, visibile su ogni "
                  "colore; 2 come 1 e l'elemento evidenziato si ingrandisce"},
    ScanOptionKey{"SpeakOnHighlight", &ScanOptionsRecord::SpeakOnHighlight, 0, 2, 0,
                  "0 niente; 1 si dice il colore evidenziato; 2 anche i comandi e i controlli"},
    ScanOptionKey{"WaitForSpeech", &ScanOptionsRecord::WaitForSpeech, 0, 1, 1,
                  "1: la scansione automatica aspetta la fine della parola prima di avanzare"},
    ScanOptionKey{"SkipSameColour", &ScanOptionsRecord::SkipSameColour, 0, 1, 0,
                  "1: la scansione delle zone salta quelle già del colore scelto"},
    ScanOptionKey{"ProtectExit", &ScanOptionsRecord::ProtectExit, 0, 2, 0,
                  "0 niente; 1 uscita e ritorno ai disegni vanno tenuti premuti 2 secondi; 2 "
                  "non sono nella scansione (il mouse li raggiunge)"},
    ScanOptionKey{"SettingsInScan", &ScanOptionsRecord::SettingsInScan, 0, 1, 0,
                  "1: il menu ha un quinto elemento che apre le impostazioni con la scansione"},
    ScanOptionKey{"KeepWork", &ScanOptionsRecord::KeepWork, 0, 1, 0,
                  "1: i colori di ogni disegno restano a chi li ha dati e si ritrovano "
                  "riaprendolo; 0: ogni disegno si apre bianco"},
    ScanOptionKey{"WorkFirst", &ScanOptionsRecord::WorkFirst, 0, 1, 0,
                  "1: nella scelta dei disegni vengono prima quelli già cominciati; 0: in ordine"},
    ScanOptionKey{"SaveOnLeave", &ScanOptionsRecord::SaveOnLeave, 0, 1, 0,
                  "1: uscendo da un disegno colorato (verso la scelta dei disegni o chiudendo il "
                  "programma) lo si salva come immagine nella cartella Immagini/Tingolo; 0: no"},
    ScanOptionKey{"FirstSteps", &ScanOptionsRecord::FirstSteps, 0, 3, 0,
                  "Primi passi col sensore: 0 no; 1 ogni pressione colora la zona seguente; 2 la "
                  "scansione illumina le zone e una pressione colora quella illuminata; 3 pochi "
                  "colori e il menu fuori dalla scansione"},
    ScanOptionKey{"FirstStepsColours", &ScanOptionsRecord::FirstStepsColours, 2, 6, 3,
                  "Primi passi 3: quanti colori offre la tavolozza, i primi (2-6)"},
    ScanOptionKey{"Celebrate", &ScanOptionsRecord::Celebrate, 0, 1, 0,
                  "1: un disegno finito fa festa con stelle e un suono (sempre coi primi passi)"},
    ScanOptionKey{"UndoInScan", &ScanOptionsRecord::UndoInScan, 0, 1, 0,
                  "1: dopo le zone la scansione offre \"Annulla\", che toglie l'ultima colorazione"},
    ScanOptionKey{"LargeText", &ScanOptionsRecord::LargeText, 0, 1, 0,
                  "1: le scritte crescono con lo schermo, per leggerle da lontano; 0: sempre "
                  "della stessa grandezza"},
};

// A real file is well under a kilobyte; a longer line is not ours and is skipped whole.
constexpr qint64 MaxLineBytes = 4096;
// Enough for every key many times over; the rest of an oversized file is not read.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;

// A whole number in the key's range, blanks around it allowed.
std::optional<int> parseValue(const QByteArray &text, const ScanOptionKey &key)
{
    // Eleven characters hold any int with its sign; anything longer is refused before converting.
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 11)
        return std::nullopt;
    // Only digits are allowed, with a minus accepted only as the first character, so "+5" or "3
    // 000" are refused.
    for (int i = 0; i < t.size(); ++i) {
        if (!(t[i] >= '0' && t[i] <= '9') && !(i == 0 && t[i] == '-'))
            return std::nullopt;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    // Example: DwellChoose=500 converts fine but is under its minimum of 1000, so the line is
    // given up and the field keeps its earlier value.
    if (!ok || v < key.minimum || v > key.maximum)
        return std::nullopt;
    return v;
}

// The conversion is checked first, so t[0] is read only on non-empty text, because an empty value
// fails toInt. Accepted are "0", "2" to "40" and also "05". Refused are "1", "41", "-5" and "100".
std::optional<int> parseWidth(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || t.size() > 2 || !(t[0] >= '0' && t[0] <= '9') || v == 1 || v > 40)
        return std::nullopt;
    return v;
}

// False for a line given up: no "=", an unknown key, a wrong value.
bool applyLine(QByteArray line, ScanOptionsRecord &options)
{
    if (line.endsWith('\r'))
        line.chop(1);
    const QByteArray t = line.trimmed();
    // Blank lines and comment lines count as read well, so they never add to the wrong-line count.
    if (t.isEmpty() || t.startsWith('#'))
        return true;
    const qsizetype equals = t.indexOf('=');
    if (equals < 0)
        return false;
    // The name must match the table exactly, case included; everything after the first "=" is the
    // value.
    const QByteArray name = t.left(equals).trimmed();
    for (const ScanOptionKey &key : Keys) {
        if (name == key.name) {
            const QByteArray value = t.mid(equals + 1);
            // Keys with their own parser get a value that is already trimmed, while parseValue
            // trims for itself. A failed value leaves the field as it was, so that key keeps the
            // base record's value.
            const auto v = key.parse ? key.parse(value.trimmed()) : parseValue(value, key);
            if (v)
                options.*key.field = *v;
            return v.has_value();
        }
    }
    return false;
}

// The table's defaults, not the record's in-class initialisers, make up the built-in record.
ScanOptionsRecord defaults()
{
    ScanOptionsRecord options;
    for (const ScanOptionKey &key : Keys)
        options.*key.field = key.defaultValue;
    return options;
}

// Reads line by line from any device over `base`, skipping lines longer than any we write.
ScanOptionsRecord readOptions(QIODevice &in, const ScanOptionsRecord &base, int *wrongLines = nullptr)
{
    // Starting from base is what lets a missing or bad line leave that key at the caller's value:
    // the school's when loading, the table's when parsing bytes.
    ScanOptionsRecord options = base;
    auto wrong = [&] {
        if (wrongLines)
            ++*wrongLines;
    };
    qint64 read = 0;
    // The byte count stops reading once MaxFileBytes have been read; a line that crosses that
    // limit is still applied whole.
    while (!in.atEnd() && read < MaxFileBytes) {
        // The cap bounds the memory one read can take. A line still missing its newline while more
        // input follows is longer than the cap.
        QByteArray line = in.readLine(MaxLineBytes + 2);
        if (line.isEmpty())
            break; // read error
        read += line.size();
        // This applies only when more input follows: a last line with no newline at the end of the
        // file is an ordinary line.
        if (!line.endsWith('\n') && !in.atEnd()) {
            // An oversized line: drop the rest of it too.
            while (!in.atEnd() && read < MaxFileBytes) {
                const QByteArray rest = in.readLine(MaxLineBytes + 2);
                // A failed read while skipping ends reading at once and returns what was already
                // applied.
                if (rest.isEmpty())
                    return options;
                read += rest.size();
                if (rest.endsWith('\n'))
                    break;
            }
            // An oversized line counts once as wrong, however many reads it took.
            wrong();
            continue;
        }
        if (line.endsWith('\n'))
            line.chop(1);
        if (!applyLine(line, options))
            wrong();
    }
    return options;
}

} // namespace

std::span<const ScanOptionKey> scanOptionKeys() { return Keys; }

namespace {
// The path is a function-local static, so it starts empty, which means the default file, until a
// profile sets it.
QString &filePathInUse()
{
    static QString path;
    return path;
}
} // namespace

QString defaultScanOptionsFilePath() { return QDir(programSettingsFolder()).filePath(QStringLiteral("scansione.ini")); }

QString scanOptionsFilePath()
{
    return filePathInUse().isEmpty() ? defaultScanOptionsFilePath() : filePathInUse();
}

// An empty path sends scanOptionsFilePath back to the machine's own file.
void setScanOptionsFilePath(const QString &path) { filePathInUse() = path; }

ScanOptionsRecord parseScanOptions(const QByteArray &bytes, int *wrongLines)
{
    // QBuffer needs a writable array, so the caller's bytes are copied first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    // The count starts at zero here, so it covers only these bytes; readOptions only adds to it.
    if (wrongLines)
        *wrongLines = 0;
    // The bytes are parsed over the table's defaults, not the school's, so the result holds the
    // values a file alone describes.
    return readOptions(buffer, defaults(), wrongLines);
}

ScanOptionsRecord builtInScanOptions() { return defaults(); }

// Each key gives a "# comment" line, which applyLine skips on reading, and then its Key=Value
// line. Keys come in table order, the switch keys as names and the rest as decimal numbers.
QByteArray scanOptionsFileBytes(const ScanOptionsRecord &options)
{
    QByteArray out;
    for (const ScanOptionKey &key : Keys) {
        out += QByteArray("# ") + key.comment + '\n';
        const int v = options.*key.field;
        out += QByteArray(key.name) + '=' + (key.format ? key.format(v) : QByteArray::number(v)) + '\n';
    }
    return out;
}

int switchNumber(int code)
{
    // The step switch first, should both name the same key.
    if (code == 0)
        return 0;
    // This is reached only with a non-zero code, so a switch field that holds 0 never matches a
    // press.
    if (code == ScanOptions.Switch1)
        return 1;
    // The keypad's Enter counts as the choose switch only while Switch2 is Return; a Switch1 of
    // Return gets no such pairing.
    if (code == ScanOptions.Switch2 || (code == Qt::Key_Enter && ScanOptions.Switch2 == Qt::Key_Return))
        return 2;
    return 0;
}

void resetScanningOptions()
{
    // The three work options are copied out before the school's record replaces everything, and
    // then they are put back.
    const ScanOptionsRecord kept = ScanOptions;
    ScanOptions = schoolScanOptions();
    ScanOptions.SaveOnLeave = kept.SaveOnLeave;
    ScanOptions.KeepWork = kept.KeepWork;
    ScanOptions.WorkFirst = kept.WorkFirst;
    // Locks come last, so a locked key takes the school's value even among the three kept options.
    applyScanOptionLocks(ScanOptions);
}

void CaricaOpzioniScansione()
{
    // A key the user's file lacks takes the school's default too.
    QFile f(scanOptionsFilePath());
    ScanOptionsRecord options = schoolScanOptions();
    // A missing file, or one that fails to open, leaves the school's values; wrong lines are not
    // counted here.
    if (EsisteFile(f.fileName()) && f.open(QIODevice::ReadOnly))
        options = readOptions(f, options);
    // Locks go over the user's file, so a locked key ignores whatever the file says. The global
    // changes only once the record is complete.
    applyScanOptionLocks(options);
    ScanOptions = options;
}

SaveResult SalvaOpzioniScansione()
{
    // The settings folders are made first; if that fails, its result is returned and nothing is
    // written.
    if (auto r = CreaCartelleImpostazioni(); !r.ok)
        return r;
    // The whole file is rewritten from the current record, so keys that the file lacked or held
    // wrongly are written with the values in use.
    return writeWholeFile(scanOptionsFilePath(), scanOptionsFileBytes(ScanOptions));
}
