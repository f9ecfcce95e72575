/*
 * Scans an SVG source with a streaming XML reader to sort its elements and check the authoring
 * rules. A stack holds one frame for each open element and passes a context down the tree. The
 * contexts are Skipped for parts that draw nothing in place, InRegion or InLineArt inside a region
 * or the line art, and Normal otherwise. Regions, the line art, and every painting leaf in a
 * Normal context become items in document order. After the scan, the region numbers must form an
 * unbroken run from 1. Each decoration leaf without an id then gets one, written into the decoded
 * text, which is returned as UTF-8.
 */
#include "SvgStructure.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

namespace {

const QString kSvgNamespace = QStringLiteral("http://www.w3.org/2000/svg");
const QString kLineArtId = QStringLiteral("profilo");

// Elements that paint something by themselves.
bool isLeaf(QStringView tag)
{
    static const QSet<QString> leaves = {
        QStringLiteral("path"), QStringLiteral("rect"), QStringLiteral("circle"), QStringLiteral("ellipse"),
        QStringLiteral("line"), QStringLiteral("polyline"), QStringLiteral("polygon"), QStringLiteral("text"),
        QStringLiteral("use"), QStringLiteral("image"), QStringLiteral("textArea")};
    return leaves.contains(tag.toString());
}

bool isGroup(QStringView tag)
{
    // Groups only pass their context on to their children. They become items only when they carry
    // a region or line-art id.
    return tag == u"g" || tag == u"a" || tag == u"switch";
}

// Shapes whose outline encloses an area, and groups of them, can be regions.
bool canBeRegion(QStringView tag)
{
    // Of the groups, only g can be a region; an a or switch element with a numeric id is rejected.
    return tag == u"path" || tag == u"rect" || tag == u"circle" || tag == u"ellipse" || tag == u"polygon"
        || tag == u"g";
}

bool isHidden(const QXmlStreamAttributes &attributes)
{
    // Matches display:none as one declaration of a style attribute. It matches "fill:red; display
    // : none", but not "xdisplay:none" or "display:nonex".
    static const QRegularExpression displayNone(QStringLiteral("(^|;)\\s*display\\s*:\\s*none\\s*(;|$)"));
    return attributes.value(QStringLiteral("display")).trimmed() == u"none"
        || displayNone.match(attributes.value(QStringLiteral("style"))).hasMatch();
}

QString describe(QStringView tag, const QString &id, qint64 line)
{
    // An empty id leaves the id attribute out of the description.
    const QString idPart = id.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(id);
    return QStringLiteral("<%1%2> (riga %3)").arg(tag.toString(), idPart).arg(line);
}

// The source as text: SVG files are UTF-8 unless their XML declaration says otherwise.
std::variant<QString, SvgReadError> decodeSource(const QByteArray &source)
{
    static const QRegularExpression declared(QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
    // Only the first 200 bytes are searched for a declared encoding. They are read as Latin-1, so
    // every byte maps to one character. With no declaration, UTF-8 is used.
    const QRegularExpressionMatch match = declared.match(QString::fromLatin1(source.left(200)));
    const QString encoding = match.hasMatch() ? match.captured(1) : QStringLiteral("UTF-8");
    QStringDecoder decoder(encoding.toUtf8().constData());
    if (!decoder.isValid())
        return SvgReadError{QString(), QStringLiteral("codifica del file sconosciuta: %1").arg(encoding)};
    QString text = decoder.decode(source);
    if (decoder.hasError())
        return SvgReadError{QString(), QStringLiteral("il file non è un testo %1 valido").arg(encoding)};
    // The declaration is rewritten to name UTF-8, the encoding that preparedSvg is written in.
    if (match.hasMatch())
        text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("UTF-8"));
    return text;
}

// A child element inherits its parent's context unless the element itself sets another.
enum class Context { Normal, Skipped, InRegion, InLineArt };

struct Frame {
    Context context;
    // The tag is kept so a child can tell whether its parent is a painting leaf.
    QString tag;
};

} // namespace

std::variant<SvgStructure, SvgReadError> scanSvgStructure(const QByteArray &source)
{
    auto decoded = decodeSource(source);
    if (auto *error = std::get_if<SvgReadError>(&decoded))
        return *error;
    QString text = std::get<QString>(std::move(decoded));

    SvgStructure result;
    QSet<QString> ids;
    std::map<int, QString> regions;      // number -> element
    QList<qsizetype> insertions;         // where decoration elements get their generated id
    QList<qsizetype> insertionItems;     // ... and which item each belongs to
    QList<Frame> stack;
    bool lineArtSeen = false;

    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        // Every EndElement pops the frame that its StartElement pushed, so the stack mirrors the
        // open elements.
        if (reader.readNext() == QXmlStreamReader::EndElement) {
            stack.removeLast();
            continue;
        }
        if (reader.tokenType() != QXmlStreamReader::StartElement)
            continue;

        const QStringView tag = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        const QString id = attributes.value(QStringLiteral("id")).toString();
        const QString element = describe(reader.qualifiedName(), id, reader.lineNumber());
        const Context parent = stack.isEmpty() ? Context::Normal : stack.last().context;
        // An element with no namespace counts as SVG, so a source without xmlns is still read.
        const bool svgElement = reader.namespaceUri().isEmpty() || reader.namespaceUri() == kSvgNamespace;

        // Every element's id is checked for uniqueness, skipped or not, because the renderer finds
        // items by id and the generated prefix must avoid them all.
        if (!id.isEmpty()) {
            if (ids.contains(id))
                return SvgReadError{element, QStringLiteral("l'id \"%1\" è già usato da un altro elemento").arg(id)};
            ids.insert(id);
        }

        // Elements that draw nothing where they stand (definitions, metadata, hidden parts,
        // the contents of a painting element) are only copied.
        Context context = parent;
        // Only the outermost svg element counts as rendered. A nested svg, an unknown element, or
        // an element from a foreign namespace is Skipped together with its contents.
        const bool rendered = svgElement && (isLeaf(tag) || isGroup(tag) || (tag == u"svg" && stack.isEmpty()));
        if (parent == Context::Skipped || !rendered || isHidden(attributes))
            context = Context::Skipped;
        // The children of a painting leaf, such as the spans inside a text, belong to that leaf's
        // own painting.
        if (!stack.isEmpty() && isLeaf(QStringView(stack.last().tag)))
            context = Context::Skipped;

        // Any id that starts with a digit claims to be a region, so "01" or "3a" is rejected below
        // instead of becoming decoration.
        const bool looksLikeRegion = !id.isEmpty() && id.front().isDigit();
        // Inside a Skipped part, such as defs, a numeric id or "profilo" makes no item and raises
        // no error.
        if (context != Context::Skipped && (looksLikeRegion || id == kLineArtId)) {
            if (parent == Context::InRegion || parent == Context::InLineArt)
                return SvgReadError{element, QStringLiteral("non può stare dentro %1")
                                                 .arg(parent == Context::InLineArt
                                                          ? QStringLiteral("il gruppo \"profilo\"")
                                                          : QStringLiteral("un'altra regione"))};
        }

        if (context != Context::Skipped && id == kLineArtId) {
            lineArtSeen = true;
            context = Context::InLineArt;
            result.items.append({SvgItem::LineArt, id, element, 0});
        } else if (context != Context::Skipped && looksLikeRegion) {
            // For example, "7" and "50" pass; "0", "07" and "12345" fail. Ids from "51" to "9999"
            // pass the pattern and are stopped by kMaxRegions.
            static const QRegularExpression canonical(QStringLiteral("^[1-9][0-9]{0,3}$"));
            if (!canonical.match(id).hasMatch())
                return SvgReadError{element, QStringLiteral("l'id di una regione dev'essere un numero intero da 1 a %1, "
                                                            "senza zeri davanti").arg(kMaxRegions)};
            const int number = id.toInt();
            if (number > kMaxRegions)
                return SvgReadError{element, QStringLiteral("una regione può avere al massimo il numero %1")
                                                 .arg(kMaxRegions)};
            if (tag == u"line" || tag == u"polyline")
                return SvgReadError{element, QStringLiteral("la regione non è chiusa: una linea non racchiude "
                                                            "un'area, usare path, rect, circle, ellipse o polygon")};
            if (!canBeRegion(tag))
                return SvgReadError{element, QStringLiteral("una regione dev'essere una forma (path, rect, circle, "
                                                            "ellipse, polygon) o un gruppo di forme")};
            // No number can arrive here twice, because a duplicate id has already failed.
            regions[number] = element;
            context = Context::InRegion;
            result.items.append({SvgItem::Region, id, element, number});
        } else if (context == Context::Normal && isLeaf(tag)) {
            // The renderer finds elements by id: give one to every piece of decoration.
            if (id.isEmpty()) {
                // Right after a start element is read, the offset lies past that tag's end; the
                // insertion loop searches back from there for the tag's '<'.
                insertions.append(reader.characterOffset());
                // The index of the item appended just below, so that its renderId can be set
                // later.
                insertionItems.append(result.items.size());
            }
            result.items.append({SvgItem::Decoration, id, element, 0});
        }
        stack.append({context, tag.toString()});
    }
    if (reader.hasError())
        return SvgReadError{QString(), QStringLiteral("il file non è un SVG leggibile (riga %1: %2)")
                                           .arg(reader.lineNumber())
                                           .arg(reader.errorString())};

    if (!lineArtSeen)
        return SvgReadError{QString(), QStringLiteral("manca il gruppo con id \"profilo\" (il disegno delle linee)")};
    if (regions.empty())
        return SvgReadError{QString(), QStringLiteral("il disegno non ha regioni: dare alle forme da colorare "
                                                      "gli id 1, 2, 3, ...")};
    // The map is ordered by number, so the last key is the largest. For example, numbers {1,2,4}
    // give regionCount 4, and the loop then reports 3 as missing.
    result.regionCount = regions.rbegin()->first;
    for (int n = 1; n <= result.regionCount; ++n) {
        if (!regions.count(n))
            return SvgReadError{QString(), QStringLiteral("manca la regione %1: le regioni vanno numerate da 1 a %2 "
                                                          "senza salti")
                                               .arg(n)
                                               .arg(result.regionCount)};
    }

    // A prefix no id of the file begins with, then the ids, inserted from the end backwards
    // so that the earlier offsets stay right.
    QString prefix = QStringLiteral("tingolo-decorazione-");
    // Adds leading x's until no id in the file starts with the prefix, so a generated id cannot
    // clash.
    while (std::any_of(ids.cbegin(), ids.cend(), [&](const QString &id) { return id.startsWith(prefix); }))
        prefix.prepend(u'x');
    for (qsizetype i = insertions.size() - 1; i >= 0; --i) {
        const qsizetype end = insertions[i];
        // The id is inserted right after the element's name, which ends at the first space, '>' or
        // '/'. For example, <rect x="1"/> becomes <rect id="…" x="1"/>.
        const qsizetype start = text.lastIndexOf(u'<', end - 1);
        qsizetype nameEnd = start + 1;
        while (nameEnd < end && !text[nameEnd].isSpace() && text[nameEnd] != u'>' && text[nameEnd] != u'/')
            ++nameEnd;
        // Numbers follow document order: 1 goes to the first decoration without an id.
        const QString generated = prefix + QString::number(i + 1);
        text.insert(nameEnd, QStringLiteral(" id=\"%1\"").arg(generated));
        result.items[insertionItems[i]].renderId = generated;
    }
    result.preparedSvg = text.toUtf8();
    return result;
}
