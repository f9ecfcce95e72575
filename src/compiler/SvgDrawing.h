#pragma once
// A drawing as read from its SVG source: what the compiler needs to write the movie.
// Every path is in document coordinates (the SVG's user units, the view box's system), with
// the transforms of its element and of every enclosing group already applied.

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

// One painted path: filled when `fill` is valid, stroked when `pen` is not Qt::NoPen.
// The pen's width is in document units.
struct SvgPaintedPath {
    QPainterPath path;
    QColor fill;
    QPen pen = QPen(Qt::NoPen);
};

// Region n: the shape with id "n", the area a child colours and clicks.
struct SvgRegion {
    int number = 0;
    QString element;     // e.g. <path id="3"> at line 12, for messages
    QPainterPath area;   // the filled geometry, closed subpaths, the element's fill rule
    QColor fill;         // its own fill in the source (invalid when none)
    int paintOrder = 0;  // position in document order among regions and decoration
};

// Anything that is neither a region nor the line art, drawn under the line art.
struct SvgDecoration {
    SvgPaintedPath paint;
    int paintOrder = 0;
};

// Which side of each closed outline its fill lies on: found by asking the area at points along
// the outline (any SVG), or known from whoever made the outlines: traced ones never cross and
// each has its fill on its right (as seen on a y-down stage).
enum class FillSides { Find, OnRight };

struct SvgDrawing {
    QRectF viewBox;   // the document's coordinate frame
    QSizeF size;      // the document's width and height in pixels
    QList<SvgRegion> regions;  // sorted by number: regions[i].number == i + 1
    QList<SvgPaintedPath> lineArt;   // the group "profilo", in painting order
    QList<SvgDecoration> decoration; // in painting order
    FillSides fillSides = FillSides::Find; // of every filled path above
};

// Why a drawing could not be read: the element at fault (empty when the whole file) and
// the reason, in Italian for the teachers who make drawings.
struct SvgReadError {
    QString element;
    QString message;
    QString text() const { return element.isEmpty() ? message : element + QStringLiteral(": ") + message; }
};
