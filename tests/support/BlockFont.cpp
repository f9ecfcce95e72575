/*
 * Builds a DefineFont fixture with one glyph for each printable ASCII code, or only for the codes
 * named in `only`. Each glyph is a set of rectangular ink runs laid out by a pseudo-random pattern
 * seeded from its code, so a given code always gets the same shape; 'o' is drawn as a curved ring
 * instead. GlyphBuilder turns each outline into shape records with integer deltas and tracks a
 * bounding box over the slanted points. Glyphs, codes, advances and bounds are pushed together, so
 * their entries stay aligned by index.
 */
#include "BlockFont.h"

#include <algorithm>
#include <cmath>

namespace fixtures {

namespace {

struct Pt {
    double x, y;
};

class GlyphBuilder {
public:
    GlyphBuilder(double slant) : m_slant(slant) {}

    // A closed outline of straight edges, or of quadratic curves when control points are given
    // between the anchors (anchor, control, anchor, control, ...).
    void outline(const std::vector<Pt> &points, bool curved = false)
    {
        swf::StyleChange move;
        const Pt first = slanted(points[0]);
        move.moveTo = std::pair{int32_t(std::lround(first.x)), int32_t(std::lround(first.y))};
        // Only the first outline of a glyph sets the fill. Later outlines, such as the inner edge
        // of a ring or a second run, carry on with the same fill.
        if (m_records.empty())
            move.fill0 = 1;
        m_records.push_back(move);
        // The pen follows rounded positions, and each delta is taken from the previous rounded
        // point. Rounding error therefore never builds up, and the last edge closes exactly on the
        // start point.
        int32_t x = move.moveTo->first, y = move.moveTo->second;
        auto to = [&](Pt p) {
            const Pt s = slanted(p);
            const int32_t nx = int32_t(std::lround(s.x)), ny = int32_t(std::lround(s.y));
            const std::pair<int32_t, int32_t> d{nx - x, ny - y};
            x = nx;
            y = ny;
            grow(s);
            return d;
        };
        grow(first);
        const size_t step = curved ? 2 : 1;
        // The loop runs up to and including the point count, and `i % size` wraps the last step
        // back to point 0. With four straight corners, i takes 1, 2, 3, 4 and the fourth edge
        // closes the square. With sixteen curved points, i takes 2, 4, ..., 16: controls come from
        // odd indices and anchors from even ones.
        for (size_t i = step; i <= points.size(); i += step) {
            const Pt end = points[i % points.size()];
            if (curved) {
                const auto c = to(points[i - 1]);
                const auto a = to(end);
                m_records.push_back(swf::Edge{true, c.first, c.second, a.first, a.second});
            } else {
                const auto d = to(end);
                m_records.push_back(swf::Edge{false, d.first, d.second, 0, 0});
            }
        }
    }

    std::vector<swf::ShapeRecord> records() const { return m_records; }
    swf::Rect bounds() const
    {
        // A glyph with no records, such as the space, gets an empty rectangle. Otherwise floor and
        // ceil widen the box so it encloses every unrounded point.
        if (m_records.empty())
            return {};
        return {swf::Twips(int32_t(std::floor(m_minX))), swf::Twips(int32_t(std::ceil(m_maxX))),
                swf::Twips(int32_t(std::floor(m_minY))), swf::Twips(int32_t(std::ceil(m_maxY)))};
    }

private:
    // Points above the baseline have negative y, so they move right. With slant 0.2, a point at y
    // = -100 moves 20 units to the right.
    Pt slanted(Pt p) const { return {p.x - m_slant * p.y, p.y}; } // y grows downwards: lean right
    void grow(Pt p)
    {
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }

    double m_slant;
    std::vector<swf::ShapeRecord> m_records;
    double m_minX = 1e9, m_maxX = -1e9, m_minY = 1e9, m_maxY = -1e9;
};

// A ring: eight curves outside, eight inside.
void ring(GlyphBuilder &g, double cx, double cy, double rx, double ry, double thickness)
{
    for (double shrink : {0.0, thickness}) {
        // Placing each control point at 1/cos(pi/8) times the radius puts it where the tangents at
        // the two neighbouring anchors, 45 degrees apart, cross. Scaling by a and b keeps this
        // true for the ellipse.
        const double a = rx - shrink, b = ry - shrink, k = 1 / std::cos(M_PI / 8);
        const double turn = shrink > 0 ? -1 : 1; // the hole runs the other way, as in real fonts
        std::vector<Pt> points;
        for (int i = 0; i < 16; ++i) {
            const double angle = turn * M_PI * i / 8, r = i % 2 ? k : 1;
            points.push_back({cx + a * r * std::cos(angle), cy + b * r * std::sin(angle)});
        }
        g.outline(points, true);
    }
}

} // namespace

swf::DefineFont blockFont(uint16_t id, const std::string &name, uint8_t version, bool bold, bool italic,
                          const std::string &only)
{
    swf::DefineFont f;
    f.version = version;
    f.id = id;
    f.name = name;
    f.flags = uint8_t((bold ? swf::DefineFont::Bold : 0) | (italic ? swf::DefineFont::Italic : 0)
                      | (version >= 3 ? swf::DefineFont::WideCodes : 0));
    f.language = 1; // Latin
    // A version 3 font uses an em twenty times larger; the cell is a tenth of the em in either
    // case.
    const double em = version >= 3 ? 20480 : 1024, cell = em / 10;
    swf::FontLayout layout;
    layout.ascent = uint16_t(em * 0.8);
    layout.descent = uint16_t(em * 0.2);
    layout.leading = int16_t(em * 0.05);
    for (char16_t code = 32; code < 127; ++code) {
        if (!only.empty() && only.find(char(code)) == std::string::npos)
            continue;
        GlyphBuilder g(italic ? 0.2 : 0);
        // For example, 'A' (65) gives 65 % 3 = 2, so 5 columns and an advance of 7 cells.
        int columns = 3 + code % 3;
        const double widen = bold ? cell * 0.45 : 0;
        if (code == u'o') {
            columns = 4;
            ring(g, cell * 3, -cell * 2.5, cell * 2 + widen / 2, cell * 2.5, cell * (bold ? 1.4 : 0.9));
        } else if (code != u' ') {
            const bool lower = code >= u'a' && code <= u'z';
            const bool descender = code == u'g' || code == u'p' || code == u'q' || code == u'y' || code == u',';
            // Row 0 spans y from -7 to -6 cells and row 6 ends on the baseline. Lower case letters
            // start at row 2, and descenders add row 7 below the baseline.
            const int top = lower ? 2 : 0, bottom = descender ? 8 : 7;
            uint32_t seed = code * 2654435761u;
            for (int row = top; row < bottom; ++row) {
                int runStart = -1;
                // The extra column past the last one is always off, so a run still open at the end
                // of a row is closed and drawn.
                for (int col = 0; col <= columns; ++col) {
                    seed = seed * 1103515245u + 12345u;
                    // The left column always inked, so no glyph is empty; the others three times in five.
                    const bool on = col < columns && (col == 0 || (seed >> 16) % 5 < 3);
                    if (on && runStart < 0)
                        runStart = col;
                    if (!on && runStart >= 0) {
                        // The +1 leaves a one-cell left margin. For bold, the right edge of each
                        // run is widened.
                        const double x0 = cell * (runStart + 1), x1 = cell * (col + 1) + widen;
                        const double y0 = cell * (row - 7), y1 = cell * (row - 6);
                        g.outline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
                        runStart = -1;
                    }
                }
            }
        }
        f.glyphs.push_back(g.records());
        f.codes.push_back(code);
        // Two cells wider than the columns, giving one cell of margin on each side; the bold
        // widening is added once.
        layout.advances.push_back(int16_t(std::lround(cell * (columns + 2) + widen)));
        layout.bounds.push_back(g.bounds());
    }
    f.layout = layout;
    return f;
}

} // namespace fixtures
