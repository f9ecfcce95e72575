#pragma once
// Shared by the drawing tests: fixture paths and pixels read at stage points.

#include "drawing/Drawing.h"

#include <QImage>
#include <QPainter>
#include <QString>

inline QString contractFixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/fixtures/swf/") + name;
}

inline QString foreignFixture(const QString &name)
{
    return QStringLiteral(FIXTURES_DIR "/fixtures/foreign-swf/") + name;
}

inline QImage renderDrawing(const Drawing &drawing, QSize size, QColor background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    drawing.render(p, QRectF(QPointF(0, 0), QSizeF(size)), background);
    return image;
}

// The colour at a stage point (pixels) of an image the drawing was rendered into.
inline QColor pixelAtStage(const Drawing &drawing, const QImage &image, QPointF stagePx)
{
    const QPointF p = drawing.stageToTarget(QRectF(image.rect())).map(stagePx * 20);
    return image.pixelColor(p.toPoint());
}

inline QPointF twips(double x, double y) { return QPointF(x * 20, y * 20); }
