/*
 * Builds the SWF movie from a drawing. documentToStage maps document units to stage pixels.
 * Regions and decoration are merged into painting order and placed at rising depths. The line art
 * goes above them as the sprite "profilo", and the contract objects come after it. Each region
 * becomes a sprite with its interior "i" at depth 1 and a red contour "c" at depth 2 over it.
 */
#include "DrawingCompiler.h"

#include "ShapeFromPath.h"

#include "swf/Builder.h"

#include <algorithm>
#include <string>

QTransform documentToStage(const SvgDrawing &drawing)
{
    const QRectF box = drawing.viewBox;
    // An empty view box or size gives the identity transform.
    if (box.isEmpty() || drawing.size.isEmpty())
        return {};
    // Example: view box 0 0 100 50 and size 400×400 give scale min(4, 8) = 4, dx = 0 and dy = (400
    // − 200) / 2 = 100. The box's top-left corner lands at (0, 100).
    const qreal scale = std::min(drawing.size.width() / box.width(), drawing.size.height() / box.height());
    const qreal dx = (drawing.size.width() - box.width() * scale) / 2, dy = (drawing.size.height() - box.height() * scale) / 2;
    return QTransform(scale, 0, 0, scale, dx - box.left() * scale, dy - box.top() * scale);
}

namespace {

// The scanning highlight's colour until the host paints it.
const QColor contourColour(230, 0, 0);

SvgPaintedPath onStage(const SvgPaintedPath &paint, const QTransform &toStage, qreal scale)
{
    SvgPaintedPath out = paint;
    out.path = toStage.map(paint.path);
    // The pen width grows by the same factor as the geometry.
    out.pen.setWidthF(paint.pen.widthF() * scale);
    return out;
}

uint16_t shape(swf::MovieBuilder &b, const QList<SvgPaintedPath> &paths, FillSides sides = FillSides::Find)
{
    return b.defineShape(shapeFromPaths(paths, sides), 4);
}

uint16_t region(swf::MovieBuilder &b, const SvgRegion &r, const QTransform &toStage, qreal contour, FillSides sides)
{
    const QPainterPath area = toStage.map(r.area);
    // The source fill is used when it is visible. Otherwise the interior is white, so every region
    // has a filled shape to recolour.
    SvgPaintedPath interior{area, r.fill.isValid() && r.fill.alpha() > 0 ? r.fill : QColor(Qt::white), QPen(Qt::NoPen)};
    QPen line(contourColour, contour, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    SvgPaintedPath outline{area, QColor(), line};
    return b.sprite({swf::MovieBuilder::place(1, shape(b, {interior}, sides), "i"), swf::MovieBuilder::place(2, shape(b, {outline}), "c")});
}

} // namespace

qreal contourWidth(const SvgDrawing &drawing, qreal pixelsPerUnit)
{
    qreal widest = 0;
    for (const SvgPaintedPath &paint : drawing.lineArt)
        if (paint.pen.style() != Qt::NoPen)
            widest = std::max(widest, paint.pen.widthF() * pixelsPerUnit);
    // The contour is at least 6 px, or the widest line plus 8. A 3 px line gives 11, which leaves
    // 4 px showing on each side.
    return std::max(6.0, widest + 8);
}

swf::Bytes compileDrawing(const SvgDrawing &drawing, swf::Compression compression, swf::Error *error)
{
    const QTransform toStage = documentToStage(drawing);
    // For a uniform scale s, the determinant is s², so this recovers s. The identity transform
    // gives 1.
    const qreal scale = std::sqrt(std::abs(toStage.determinant()));
    // Without a size, the stage takes the view box's size.
    const QSizeF stage = drawing.size.isEmpty() ? drawing.viewBox.size() : drawing.size;
    swf::MovieBuilder b(stage.width(), stage.height(), swf::Rgba{255, 255, 255, 255});

    // Regions and decoration in the order the SVG paints them; each decoration element is one shape.
    struct Item {
        int order;
        const SvgRegion *region;
        QList<SvgPaintedPath> decoration;
    };
    std::vector<Item> items;
    for (const SvgRegion &r : drawing.regions)
        items.push_back({r.paintOrder, &r, {}});
    for (const SvgDecoration &d : drawing.decoration) {
        // A new item starts after a region or when the paint order changes. Decoration paths with
        // the same order share one item, and so one shape.
        if (items.empty() || items.back().region || items.back().order != d.paintOrder)
            items.push_back({d.paintOrder, nullptr, {}});
        items.back().decoration.append(onStage(d.paint, toStage, scale));
    }
    // stable_sort keeps insertion order among equal orders, so a region stays ahead of decoration
    // with the same order.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.order < b.order; });

    const qreal contour = contourWidth(drawing, scale);
    // Each placement takes the next depth. The line art is placed after every item, so it lies
    // above them all.
    uint16_t depth = 1;
    for (const Item &item : items) {
        if (item.region)
            b.add(swf::MovieBuilder::place(depth++, region(b, *item.region, toStage, contour, drawing.fillSides), std::to_string(item.region->number)));
        else
            b.add(swf::MovieBuilder::place(depth++, shape(b, item.decoration)));
    }

    QList<SvgPaintedPath> lineArt;
    for (const SvgPaintedPath &paint : drawing.lineArt)
        lineArt.append(onStage(paint, toStage, scale));
    b.add(swf::MovieBuilder::place(depth++, b.sprite({swf::MovieBuilder::place(1, shape(b, lineArt, drawing.fillSides))}), "profilo"));

    // The pencil waits beside the stage until the pointer brings it in; the count is never seen.
    swf::addContractObjects(b, depth, {stage.width() + 60, stage.height() / 2}, int(drawing.regions.size()),
                            {0, stage.height() + 40});
    return b.finish(compression, error);
}
