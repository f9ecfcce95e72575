#pragma once
// Qt paths as one SWF shape (DefineShape4). SWF edges are straight or quadratic, so each cubic
// curve becomes quadratic ones within a tenth of a pixel. A fill lies on the side of each
// outline where the area is (fill1 on the right of an edge, as seen on a y-down stage), which
// is what every Flash player expects; outlines that cross are first made simple.

#include "SvgDrawing.h"

#include "swf/Shape.h"

#include <QList>

// Paths, pens and widths in stage pixels; painted in list order, fills before strokes.
swf::Shape shapeFromPaths(const QList<SvgPaintedPath> &paths, FillSides sides = FillSides::Find);

// One cubic Bezier as quadratic ones (control, end) that stay within `tolerance` of it.
QList<std::pair<QPointF, QPointF>> quadraticsFromCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, qreal tolerance);
