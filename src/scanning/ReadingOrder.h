#pragma once
// The order a child reads a drawing in: top to bottom, left to right, by each region's centre.
// Used where the regions are taken one after the other without a choice (the first steps).

#include <QList>
#include <QRectF>

// The region numbers 1 to bounds.size() in reading order; bounds[i] is region i + 1's box
// (an empty box, a region not found, goes last). Centres less than a tenth of the drawing's
// height apart count as one line, so a row of shapes drawn a little unevenly reads left to right.
QList<int> readingOrder(const QList<QRectF> &bounds);
