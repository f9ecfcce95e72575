#pragma once
// Lays out a text field drawn with embedded fonts as Flash does: a 2-pixel gutter, the first
// baseline one ascent below it, each next line ascent + descent + leading lower, word wrap,
// the paragraph's alignment (justify spreads every line but a paragraph's last).

#include "FieldText.h"
#include "Fonts.h"

#include <QPainterPath>
#include <QRectF>

#include <vector>

struct TextRun {
    QPainterPath path; // twips, glyphs already placed
    swf::Rgba color;
};

struct FieldFormat {
    QRectF bounds;       // twips, the field's own space
    bool wordWrap = false;
    double leftMargin = 0, rightMargin = 0, indent = 0, leading = 0; // twips
    const EmbeddedFont *font = nullptr; // the field's own face: where a span's face is missing
};

// Glyphs that overlap go into separate runs: each glyph fills on its own, as in Flash. Glyphs
// whose path elements would go past elementBudget are left out (a damaged or hostile file);
// the budget goes down by what is placed.
std::vector<TextRun> layoutField(const std::vector<TextParagraph> &paragraphs, const FieldFormat &format,
                                 const FontLibrary &fonts, size_t &elementBudget);

// The gutter Flash keeps inside a field's bounds, in twips.
inline constexpr double fieldGutter = 40;
