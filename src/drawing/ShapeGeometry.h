#pragma once
// A shape's edge records turned into paths: per layer, one fill path per fill style and one
// stroke path per line style, in twips, in the order Flash draws them.

#include "swf/Shape.h"

#include <QPainterPath>

#include <optional>
#include <vector>

struct FillPart {
    swf::FillStyle style;
    // The style's contours, split into groups that do not touch: Qt fills one path spread over
    // a large area very slowly. Holes share a group with the contour around them.
    std::vector<QPainterPath> paths;
    std::vector<QRectF> bounds; // of each path
};

struct StrokePart {
    swf::LineStyle style;
    // One subpath per continuous run; runs that come back to their start are closed. Runs far
    // apart go in separate paths: Qt strokes one path spread over a large area very slowly.
    std::vector<QPainterPath> paths;
    std::vector<QRectF> bounds; // of each path, half the line width around it
    mutable std::optional<QPainterPath> hitArea; // the stroke's outline, made on the first hit test
};

struct ShapeLayer {
    std::vector<FillPart> fills;
    std::vector<StrokePart> strokes;
};

struct ShapeGeometry {
    std::vector<ShapeLayer> layers;
    QRectF bounds;          // twips, strokes included
    size_t edgeCount = 0;

    bool fillContains(const QPointF &twips) const;
    bool strokeContains(const QPointF &twips, double minWidthTwips) const;
    // The union of every fill, for masks.
    void addFillsTo(QPainterPath &out, const QTransform &t) const;
};

ShapeGeometry convertShape(const swf::Shape &shape);
// Glyph records use fill style 1 without declaring it; every glyph fill becomes one path.
QPainterPath convertGlyph(const std::vector<swf::ShapeRecord> &records);
