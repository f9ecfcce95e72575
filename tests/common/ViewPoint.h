#pragma once
// Where a point of a drawing's stage shows in its view, to click on it or read its colour.

#include "view/DrawingView.h"

#include <QPoint>
#include <QPointF>

// Where a point of the drawing's stage (in stage pixels) shows in the view.
inline QPoint viewPointOf(const DrawingView &view, QPointF stagePixels)
{
    const QPointF origin = view.stagePoint(QPointF(0, 0));
    const double perPixel = view.stagePoint(QPointF(1, 0)).x() - origin.x(); // twips per view pixel
    return ((stagePixels * 20 - origin) / perPixel).toPoint();
}
