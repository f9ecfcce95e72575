#pragma once
// The fonts a movie embeds (DefineFont 1 to 3), ready to lay out: glyph outlines, advances,
// ascent, descent and leading in em units, and the faces of each family by name and style.

#include "swf/Tags.h"

#include <QPainterPath>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct EmbeddedFont {
    QString name;
    bool bold = false, italic = false;
    double emSquare = 1024; // DefineFont 3 glyphs are 20 times finer
    std::vector<QPainterPath> glyphs;
    std::vector<QRectF> boxes; // of the glyphs
    std::vector<double> advances; // as many as glyphs when the font has its layout
    std::unordered_map<uint16_t, uint32_t> glyphOfCode;
    double ascent = 0, descent = 0, leading = 0;

    std::optional<uint32_t> glyphFor(char16_t code) const;
    // In em units; a font without layout gives each glyph its outline's width.
    double advance(uint32_t glyph) const;
};

// Adds glyph of font at height twips with its origin (on the baseline) at x, y.
void addGlyph(QPainterPath &out, const EmbeddedFont &font, uint32_t glyph, double height, double x, double y);

class FontLibrary {
public:
    void add(const swf::DefineFont &font, const QString &name);
    const EmbeddedFont *byId(uint16_t id) const;
    // The face of a family (names compared without case) in that style; the family's face
    // nearest to it when that one is not embedded; nothing when the family is not.
    const EmbeddedFont *face(const QString &family, bool bold, bool italic) const;

private:
    std::map<uint16_t, std::shared_ptr<const EmbeddedFont>> m_byId; // by id: ties go to the lowest
};
