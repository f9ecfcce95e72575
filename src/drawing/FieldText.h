#pragma once
// A text field's text as paragraphs of styled spans: plain text split at its line breaks, or
// the HTML subset Flash reads (<p align>, <br>, <font face size color>, <b>, <i>, entities).

#include "swf/Geometry.h"

#include <QString>

#include <vector>

struct SpanStyle {
    QString face;
    bool bold = false, italic = false;
    double height = 240; // twips; <font size> is in pixels
    swf::Rgba color{0, 0, 0, 255};
    bool operator==(const SpanStyle &) const = default;
};

struct TextSpan {
    QString text;
    SpanStyle style;
};

struct TextParagraph {
    enum Align : uint8_t { Left = 0, Right = 1, Center = 2, Justify = 3 };
    uint8_t align = Left;
    std::vector<TextSpan> spans;
    SpanStyle style; // where the paragraph starts: gives an empty paragraph its height
};

std::vector<TextParagraph> plainParagraphs(const QString &text, const SpanStyle &style, uint8_t align);
std::vector<TextParagraph> htmlParagraphs(const QString &html, const SpanStyle &style, uint8_t align);
