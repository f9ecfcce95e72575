/*
 * Loads one input as a drawing and, only if the reader accepts it, drives it through reading and
 * setting variables, painting, hiding, moving, rendering into a small image and hit tests on the
 * stage; an input the reader refuses ends the run at once.
 */
#include "FuzzOne.h"

#include "drawing/Drawing.h"

#include <QImage>
#include <QPainter>

void fuzzOne(const uint8_t *data, size_t size)
{
    Drawing d;
    // fromRawData wraps the fuzzer's bytes without copying them, so the array must not outlive
    // this call.
    if (!d.loadData(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))))
        return;
    d.variable(QStringLiteral("QuanteIstanze.text"));
    d.setVariable(QStringLiteral("QualeOggetto"), QStringLiteral("1.i"));
    d.setVariable(QStringLiteral("TestoColore.QualeColore"), QStringLiteral("FF0000"));
    d.paint(QStringLiteral("profilo"), 0);
    d.setVisible(QStringLiteral("1.c"), false);
    d.moveTo(QStringLiteral("matita"), QPointF(100, 100));
    QImage image(48, 36, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&image);
        d.render(p, QRectF(image.rect()), Qt::white);
    }
    const QRectF stage = d.movie()->stage();
    // Four probes along the stage diagonal at 1/5 to 4/5 of its size: a 200 × 150 stage at the
    // origin gives (40,30), (80,60), (120,90), (160,120).
    for (int i = 0; i < 4; ++i)
        d.regionAt(stage.topLeft() + QPointF(stage.width() * (i + 1) / 5, stage.height() * (i + 1) / 5));
}
