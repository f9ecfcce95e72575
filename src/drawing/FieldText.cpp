/*
 * Turns a text field's text into paragraphs made of spans, each span with one style.
 * plainParagraphs and htmlParagraphs both feed a Builder. The Builder appends characters to the
 * current paragraph, starts a new span whenever the style changes and closes the paragraph at each
 * line break; finish hands back the list. htmlParagraphs scans for tags and decodes entities in
 * the text between them. It keeps a stack of the style in force before each open tag, so a closing
 * tag restores that style. Tags other than p, br, b, i and font still go on the stack but change
 * no style.
 */
#include "FieldText.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

class Builder {
public:
    // Every new paragraph gets the field's alignment back, so a <p align> changes only the
    // paragraph it opens.
    Builder(const SpanStyle &style, uint8_t align) : m_align(align) { m_current.align = align; m_current.style = style; }

    void text(const QString &s, const SpanStyle &style)
    {
        // Both \r and \n end a paragraph, so callers turn \r\n into \n first; otherwise the pair
        // would leave an empty paragraph between.
        for (QChar c : s) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                endParagraph(style);
                continue;
            }
            // A paragraph's own style is that of its first character, so its height follows the
            // text it starts with.
            if (m_current.spans.empty())
                m_current.style = style;
            // Consecutive characters of equal style share a span; a change of style starts a new
            // one, e.g. 'ab' plain then 'c' bold gives two spans.
            if (m_current.spans.empty() || !(m_current.spans.back().style == style))
                m_current.spans.push_back({{}, style});
            m_current.spans.back().text += c;
        }
    }
    void endParagraph(const SpanStyle &next)
    {
        // An empty paragraph takes the style in force where it ends, so a blank line made by two
        // breaks has the height of the text around it.
        if (m_current.spans.empty())
            m_current.style = next;
        m_paragraphs.push_back(std::move(m_current));
        m_current = TextParagraph{};
        m_current.align = m_align;
        m_current.style = next;
    }
    void setAlign(uint8_t align) { m_current.align = align; }
    bool currentEmpty() const { return m_current.spans.empty(); }

    std::vector<TextParagraph> finish()
    {
        // The last paragraph is kept when it holds text, or when it would be the only one. So an
        // empty input still gives one empty paragraph, while a trailing break adds no empty
        // paragraph at the end.
        if (!m_current.spans.empty() || m_paragraphs.empty())
            m_paragraphs.push_back(std::move(m_current));
        return std::move(m_paragraphs);
    }

private:
    uint8_t m_align;
    TextParagraph m_current;
    std::vector<TextParagraph> m_paragraphs;
};

// Takes the text between '&' and ';', which is either a named entity (case ignored) or a numeric
// one in decimal '#n' or hex '#xn'. Unknown names, code 0 and codes past U+10FFFF give an empty
// string, which tells decodeEntities to keep the text as written.
QString entity(const QString &name)
{
    static const QHash<QString, QString> named{{QStringLiteral("lt"), QStringLiteral("<")}, {QStringLiteral("gt"), QStringLiteral(">")},
        {QStringLiteral("amp"), QStringLiteral("&")}, {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
            ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    return named.value(name.toLower());
}

// Entities replaced; an unknown one is kept as written.
QString decodeEntities(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            // Looked for only close by: a long text of bare ampersands stays linear.
            const qsizetype end = s.left(std::min(s.size(), i + 11)).indexOf(QLatin1Char(';'), i);
            // The search covers at most ten characters after the '&', so a name of up to nine
            // characters plus its ';' is found. The test end > i also rejects -1, the result when
            // there is no ';'.
            if (end > i) {
                const QString e = entity(s.mid(i + 1, end - i - 1));
                if (!e.isEmpty()) {
                    out += e;
                    i = end;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

struct Tag {
    QString name; // lower case, without the slash
    bool closing = false;
    QHash<QString, QString> attributes; // names in lower case
};

// Reads what lies between '<' and '>': an optional slash for a closing tag, then the name up to a
// space or slash. Attributes follow as a bare name, name=value, or a value in either quote; a bare
// name is stored with an empty value. A quote that never closes runs to the end. A repeated
// attribute replaces the earlier one, because insert overwrites.
Tag parseTag(const QString &inside)
{
    Tag t;
    qsizetype i = 0;
    const qsizetype n = inside.size();
    auto skipSpace = [&] { while (i < n && inside[i].isSpace()) ++i; };
    skipSpace();
    if (i < n && inside[i] == QLatin1Char('/')) {
        t.closing = true;
        ++i;
    }
    const qsizetype start = i;
    while (i < n && !inside[i].isSpace() && inside[i] != QLatin1Char('/'))
        ++i;
    t.name = inside.mid(start, i - start).toLower();
    for (;;) {
        skipSpace();
        const qsizetype nameStart = i;
        while (i < n && inside[i] != QLatin1Char('=') && !inside[i].isSpace() && inside[i] != QLatin1Char('/'))
            ++i;
        // Nothing was read, so the loop has reached either the end or a character that cannot
        // start a name; a stray '=' is skipped here as well, which keeps the loop advancing.
        if (i == nameStart) {
            if (i >= n)
                break;
            ++i; // a stray slash
            continue;
        }
        const QString name = inside.mid(nameStart, i - nameStart).toLower();
        skipSpace();
        QString value;
        if (i < n && inside[i] == QLatin1Char('=')) {
            ++i;
            skipSpace();
            if (i < n && (inside[i] == QLatin1Char('"') || inside[i] == QLatin1Char('\''))) {
                const QChar quote = inside[i++];
                const qsizetype end = inside.indexOf(quote, i);
                value = inside.mid(i, end < 0 ? -1 : end - i);
                i = end < 0 ? n : end + 1;
            } else {
                const qsizetype vs = i;
                while (i < n && !inside[i].isSpace())
                    ++i;
                value = inside.mid(vs, i - vs);
            }
        }
        t.attributes.insert(name, decodeEntities(value));
    }
    return t;
}

// Only '#RRGGBB' is accepted, e.g. '#FF8000' gives r 255, g 128, b 0, with the alpha passed in. A
// wrong length, a missing '#' or a non-hex digit gives nothing, and the caller's colour stays.
std::optional<swf::Rgba> htmlColour(const QString &value, uint8_t alpha)
{
    if (value.size() != 7 || value[0] != QLatin1Char('#'))
        return std::nullopt;
    bool ok = false;
    const uint v = value.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return swf::Rgba{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), alpha};
}

// Compared without case; anything else, an empty value included, keeps the alignment passed in.
uint8_t htmlAlign(const QString &value, uint8_t otherwise)
{
    const QString v = value.toLower();
    if (v == QLatin1String("left"))
        return TextParagraph::Left;
    if (v == QLatin1String("right"))
        return TextParagraph::Right;
    if (v == QLatin1String("center"))
        return TextParagraph::Center;
    if (v == QLatin1String("justify"))
        return TextParagraph::Justify;
    return otherwise;
}

// <font>'s changes to the style: face, size in pixels (+n and -n relative), colour.
void applyFont(const Tag &t, SpanStyle &s)
{
    if (auto face = t.attributes.find(QStringLiteral("face")); face != t.attributes.end() && !face->isEmpty())
        s.face = face->split(QLatin1Char(',')).front().trimmed(); // the first of a list
    if (auto size = t.attributes.find(QStringLiteral("size")); size != t.attributes.end()) {
        bool ok = false;
        const QString v = size->trimmed();
        const double px = v.toDouble(&ok);
        if (ok && std::isfinite(px)) {
            const bool relative = v.startsWith(QLatin1Char('+')) || v.startsWith(QLatin1Char('-'));
            // Pixels become twips at 20 to the pixel: size 12 gives 240, and '+2' on 240 gives
            // 280. The result is held within 0 to 40000.
            s.height = std::clamp(relative ? s.height + px * 20 : px * 20, 0.0, 2000.0 * 20); // no font beyond 2000 px
        }
    }
    // The new colour keeps the current alpha, so <font color> never changes opacity.
    if (auto colour = t.attributes.find(QStringLiteral("color")); colour != t.attributes.end())
        if (auto c = htmlColour(*colour, s.color.a))
            s.color = *c;
}

} // namespace

std::vector<TextParagraph> plainParagraphs(const QString &text, const SpanStyle &style, uint8_t align)
{
    Builder b(style, align);
    QString t = text;
    // \r\n becomes a single break before the Builder sees it; a lone \r still ends a paragraph.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    b.text(t, style);
    return b.finish();
}

std::vector<TextParagraph> htmlParagraphs(const QString &html, const SpanStyle &style, uint8_t align)
{
    Builder b(style, align);
    std::vector<std::pair<QString, SpanStyle>> open; // the style before each open tag
    SpanStyle current = style;
    QString source = html;
    source.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    qsizetype i = 0;
    while (i < source.size()) {
        const qsizetype lt = source.indexOf(QLatin1Char('<'), i);
        const qsizetype textEnd = lt < 0 ? source.size() : lt;
        if (textEnd > i)
            b.text(decodeEntities(source.mid(i, textEnd - i)), current);
        if (lt < 0)
            break;
        const qsizetype gt = source.indexOf(QLatin1Char('>'), lt);
        if (gt < 0)
            break; // a tag cut short ends the text
        const Tag t = parseTag(source.mid(lt + 1, gt - lt - 1));
        i = gt + 1;
        // Empty names, such as '<>' or '</>', and comments or declarations starting with '!'
        // change nothing.
        if (t.name.isEmpty() || t.name.startsWith(QLatin1Char('!')))
            continue;
        if (t.closing) {
            // </p> closes the paragraph before its tag is popped, so the next paragraph starts
            // with the style that was in force inside it.
            if (t.name == QLatin1String("p"))
                b.endParagraph(current);
            // The innermost open tag of that name is popped together with every tag above it, so
            // an unclosed <b> inside <font> ends at </font>. A closing tag with no open match
            // changes nothing.
            for (size_t k = open.size(); k-- > 0;)
                if (open[k].first == t.name) {
                    current = open[k].second;
                    open.resize(k);
                    break;
                }
            continue;
        }
        // <br> ends the paragraph and is not pushed, since it has no closing tag.
        if (t.name == QLatin1String("br")) {
            b.endParagraph(current);
            continue;
        }
        // <p> breaks only when text is pending, so '<p>a</p><p>b</p>' gives two paragraphs with no
        // empty one between. Its align, or the field's alignment when it has none, applies to the
        // paragraph it opens.
        if (t.name == QLatin1String("p")) {
            if (!b.currentEmpty())
                b.endParagraph(current);
            b.setAlign(htmlAlign(t.attributes.value(QStringLiteral("align")), align));
        }
        if (open.size() >= 256)
            continue; // deeper nesting changes nothing more
        // Every other open tag is pushed, known or not, so that its closing tag has an entry to
        // pop.
        open.emplace_back(t.name, current);
        if (t.name == QLatin1String("b"))
            current.bold = true;
        else if (t.name == QLatin1String("i"))
            current.italic = true;
        else if (t.name == QLatin1String("font"))
            applyFont(t, current);
    }
    return b.finish();
}
