#pragma once
// Bitmap to smooth vector outlines with potrace: the marked pixels of a mask (or of the part
// of it inside a rectangle) as one filled path, holes included (odd-even fill), in pixel
// coordinates of the whole mask.

#include <QPainterPath>
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

// `marked(x, y)` tells whether a pixel inside `area` is inside the shape. Shapes of fewer than
// `speckArea` pixels are left out.
QPainterPath traceOutlines(QRect area, const std::function<bool(int x, int y)> &marked, int speckArea = 0);
