/*
 * Lays out a text field's paragraphs as colored glyph paths. Each paragraph becomes one item per
 * character, holding its font, glyph, advance and color, and the items are broken into lines by
 * greedy word wrap. Each line is placed below the previous one and aligned within the field's
 * width. RunBuilder gathers the glyphs into runs of one color on one baseline and spends a shared
 * budget of path elements. Layout stops when that budget runs out or a line would start below the
 * field.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Item {
    const EmbeddedFont *font = nullptr;
    std::optional<uint32_t> glyph;
    double advance = 0; // twips
    double height = 0;
    swf::Rgba color;
    bool space = false;
};

// A font metric at a height, in whole twips (cut towards zero) as the player counts them.
double twipsAt(const EmbeddedFont &font, double value, double height)
{
    // E.g. an ascent of 905 units in a 1024-unit em at a height of 200 twips gives 176.75, counted
    // as 176.
    return std::trunc(value * height / font.emSquare);
}

const EmbeddedFont *fontFor(const SpanStyle &s, const FieldFormat &f, const FontLibrary &fonts)
{
    // Tries the span's face with its bold and italic flags, then the field font's name with those
    // flags, then the field font itself, which may be null.
    if (const EmbeddedFont *face = fonts.face(s.face, s.bold, s.italic))
        return face;
    if (f.font)
        if (const EmbeddedFont *face = fonts.face(f.font->name, s.bold, s.italic))
            return face;
    return f.font;
}

constexpr size_t maxParagraph = 1 << 16; // characters

std::vector<Item> itemsOf(const TextParagraph &p, const FieldFormat &f, const FontLibrary &fonts)
{
    std::vector<Item> items;
    for (const auto &span : p.spans) {
        const EmbeddedFont *font = fontFor(span.style, f, fonts);
        // Text in a span with no usable font is left out entirely.
        if (!font)
            continue;
        for (QChar c : span.text) {
            if (items.size() >= maxParagraph)
                return items; // more than any field can show
            Item it;
            it.font = font;
            it.glyph = font->glyphFor(c.unicode());
            it.advance = it.glyph ? twipsAt(*font, font->advance(*it.glyph), span.style.height) : 0; // a missing glyph takes no room
            it.height = span.style.height;
            it.color = span.style.color;
            it.space = c == QLatin1Char(' ');
            items.push_back(it);
        }
    }
    return items;
}

struct Line {
    size_t begin = 0, end = 0;
};

// Greedy word wrap: a line breaks after the spaces before the word that does not fit, or
// inside a word wider than the line.
std::vector<Line> breakLines(const std::vector<Item> &items, bool wrap, double firstWidth, double width)
{
    std::vector<Line> lines;
    size_t start = 0;
    // The do-while gives an empty paragraph one empty line.
    do {
        const double available = lines.empty() ? firstWidth : width;
        double x = 0;
        size_t breakAt = start, j = start;
        for (; j < items.size(); ++j) {
            if (items[j].space) {
                x += items[j].advance;
                // Spaces always fit, and the break point moves past them.
                breakAt = j + 1;
                continue;
            }
            // j > start keeps at least one item on every line, so the outer loop always advances.
            if (wrap && j > start && x + items[j].advance > available)
                break;
            x += items[j].advance;
        }
        // A line that stops early after a space breaks there; otherwise it breaks inside the word
        // or takes the rest. E.g. width 100 and "ab cd" with 30-twip letters and a 10-twip space:
        // d would reach 130, so the line is "ab " and "cd" starts the next.
        const size_t end = j < items.size() && breakAt > start ? breakAt : j;
        lines.push_back({start, end});
        start = end;
    } while (start < items.size());
    return lines;
}

class RunBuilder {
public:
    RunBuilder(std::vector<TextRun> &out, size_t &budget) : m_out(out), m_budget(budget) {}

    // False once the budget is spent.
    bool add(const Item &it, double x, double baseline)
    {
        // Each glyph costs its path's element count from the budget shared with the caller; a
        // glyph that does not fit ends the layout.
        const size_t elements = size_t(it.font->glyphs[*it.glyph].elementCount());
        if (elements > m_budget)
            return false;
        m_budget -= elements;
        const double s = it.height / it.font->emSquare;
        const QRectF &box = it.font->boxes[*it.glyph];
        const double left = x + box.left() * s, right = x + box.right() * s;
        // A new run starts on a color or baseline change, or when the glyph's box reaches left of
        // the previous glyph's right edge, so no two consecutive glyphs that overlap share a run.
        if (m_out.empty() || !(m_out.back().color == it.color) || left < m_right || baseline != m_baseline)
            m_out.push_back({QPainterPath(), it.color});
        addGlyph(m_out.back().path, *it.font, *it.glyph, it.height, x, baseline);
        m_right = right;
        m_baseline = baseline;
        return true;
    }

private:
    std::vector<TextRun> &m_out;
    size_t &m_budget;
    double m_right = 0, m_baseline = 0;
};

} // namespace

std::vector<TextRun> layoutField(const std::vector<TextParagraph> &paragraphs, const FieldFormat &f, const FontLibrary &fonts,
                                 size_t &elementBudget)
{
    std::vector<TextRun> runs;
    RunBuilder builder(runs, elementBudget);
    // The room for text is the field width less the gutter on both sides and both margins; the
    // first line also loses the indent.
    const double width = f.bounds.width() - 2 * fieldGutter - f.leftMargin - f.rightMargin;
    std::optional<double> baseline;
    double lastDescent = 0;
    for (const auto &p : paragraphs) {
        const std::vector<Item> items = itemsOf(p, f, fonts);
        const std::vector<Line> lines = breakLines(items, f.wordWrap, width - f.indent, width);
        for (size_t l = 0; l < lines.size(); ++l) {
            const Line &line = lines[l];
            double ascent = 0, descent = 0, visible = 0;
            size_t lastInk = line.begin, spaces = 0;
            for (size_t i = line.begin; i < line.end; ++i) {
                const Item &it = items[i];
                // Line height comes from the largest ascent and descent of any item on the line,
                // spaces included.
                ascent = std::max(ascent, twipsAt(*it.font, it.font->ascent, it.height));
                descent = std::max(descent, twipsAt(*it.font, it.font->descent, it.height));
                if (!it.space)
                    lastInk = i + 1;
            }
            // Trailing spaces count neither toward the width used for alignment nor among the
            // spaces that justification widens.
            for (size_t i = line.begin; i < lastInk; ++i) {
                visible += items[i].advance;
                spaces += items[i].space;
            }
            if (line.begin == line.end) // an empty line keeps the height of its paragraph's style
                if (const EmbeddedFont *font = fontFor(p.style, f, fonts)) {
                    ascent = twipsAt(*font, font->ascent, p.style.height);
                    descent = twipsAt(*font, font->descent, p.style.height);
                }
            // The first baseline sits one ascent below the field's inner top; each later one,
            // across paragraphs too, adds the previous line's descent, the leading and this line's
            // ascent.
            baseline = baseline ? *baseline + lastDescent + f.leading + ascent : f.bounds.top() + fieldGutter + ascent;
            lastDescent = descent;
            // A line whose top lies below the field ends the layout.
            if (*baseline - ascent > f.bounds.bottom())
                return runs; // nothing more can show
            const double available = l == 0 ? width - f.indent : width;
            double x = f.bounds.left() + fieldGutter + f.leftMargin + (l == 0 ? f.indent : 0), gap = 0;
            switch (p.align) {
            case TextParagraph::Right: x += available - visible; break;
            case TextParagraph::Center: x += (available - visible) / 2; break;
            case TextParagraph::Justify:
                // Justify spreads the spare width over the spaces except on a paragraph's last
                // line; e.g. 120 twips spare over 4 spaces widens each by 30.
                if (l + 1 < lines.size() && spaces > 0 && available > visible)
                    gap = (available - visible) / double(spaces);
                break;
            default: break;
            }
            for (size_t i = line.begin; i < line.end && x < f.bounds.right(); ++i) { // the rest is clipped
                const Item &it = items[i];
                // Spaces and characters without a glyph only move x.
                if (it.glyph && !it.space && !builder.add(it, x, *baseline))
                    return runs;
                x += it.advance + (it.space ? gap : 0);
            }
        }
    }
    return runs;
}
