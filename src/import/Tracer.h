#pragma once
// Bitmap to smooth vector outlines with potrace: the marked pixels of a mask (or of the part
// of it inside a rectangle) as one filled path, holes included (odd-even fill), in pixel
// coordinates of the whole mask. The outlines never cross, and each has the shape on its right
// as seen with y down (potrace turns outer outlines and holes opposite ways), so the drawing
// compiler can take their fill sides as given.

#include <QPainterPath>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

// `marked(x, y)` tells whether a pixel inside `area` is inside the shape. Shapes of fewer than
// `speckArea` pixels are left out.
QPainterPath traceOutlines(QRect area, const std::function<bool(int x, int y)> &marked, int speckArea = 0);
