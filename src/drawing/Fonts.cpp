/*
 * Builds the fonts a movie embeds from its DefineFont tags and answers lookups by id and by family
 * and style. add converts each glyph outline once, keeps its bounding box, maps character codes to
 * glyph indices, and copies the layout metrics when the tag has them. Glyph indices are checked
 * against the outline list on each lookup, so an index past the list gives nothing, or an advance
 * falls back to the box width or to 0.
 */
#include "Fonts.h"

#include "ShapeGeometry.h"

std::optional<uint32_t> EmbeddedFont::glyphFor(char16_t code) const
{
    auto it = glyphOfCode.find(code);
    if (it == glyphOfCode.end() || it->second >= glyphs.size())
        return std::nullopt;
    return it->second;
}

double EmbeddedFont::advance(uint32_t glyph) const
{
    if (glyph < advances.size())
        return advances[glyph];
    // Without layout advances, the right edge of the glyph's box stands in for its width; an index
    // beyond both lists gives 0.
    return glyph < boxes.size() ? boxes[glyph].right() : 0;
}

void addGlyph(QPainterPath &out, const EmbeddedFont &font, uint32_t glyph, double height, double x, double y)
{
    if (glyph >= font.glyphs.size())
        return;
    // Converts em units to twips: a 1024-unit em drawn at 240 twips scales by 240/1024 = 0.234375.
    const double s = height / font.emSquare;
    out.addPath(QTransform(s, 0, 0, s, x, y).map(font.glyphs[glyph]));
}

void FontLibrary::add(const swf::DefineFont &t, const QString &name)
{
    auto f = std::make_shared<EmbeddedFont>();
    f->name = name;
    f->bold = t.bold();
    f->italic = t.italic();
    f->emSquare = t.version >= 3 ? 20480 : 1024;
    f->glyphs.reserve(t.glyphs.size());
    for (const auto &g : t.glyphs) {
        f->glyphs.push_back(convertGlyph(g));
        f->boxes.push_back(f->glyphs.back().boundingRect());
    }
    for (size_t i = 0; i < t.codes.size() && i < f->glyphs.size(); ++i)
        f->glyphOfCode.try_emplace(t.codes[i], uint32_t(i)); // the first glyph of a code wins
    if (t.layout) {
        f->ascent = t.layout->ascent;
        f->descent = t.layout->descent;
        f->leading = t.layout->leading;
        f->advances.assign(t.layout->advances.begin(), t.layout->advances.end());
    }
    // A later font with the same id replaces the earlier one.
    m_byId.insert_or_assign(t.id, std::move(f));
}

const EmbeddedFont *FontLibrary::byId(uint16_t id) const
{
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second.get();
}

const EmbeddedFont *FontLibrary::face(const QString &family, bool bold, bool italic) const
{
    const EmbeddedFont *best = nullptr;
    int bestScore = -1;
    for (const auto &[id, f] : m_byId) {
        // Fonts without outlines are never chosen, so a font tag that only names its face does not
        // hide one that has glyphs.
        if (f->glyphs.empty() || f->name.compare(family, Qt::CaseInsensitive) != 0)
            continue;
        // The style asked for, then the same slant, then the same weight; the lowest id on a tie.
        const int score = 2 * (f->italic == italic) + (f->bold == bold);
        // For example, asked for bold italic, a family with only a regular face (score 0) and an
        // italic face (score 2) gives the italic one.
        if (score > bestScore) {
            best = f.get();
            bestScore = score;
        }
    }
    return best;
}
