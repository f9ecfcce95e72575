/*
 * Converts between a widget's Window palette colour and colour numbers through the protocol's
 * helpers, and picks black or white text for a background by relative luminance.
 */
#include "WidgetColour.h"

#include "drawing/DrawingProtocol.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

void setBackColour(QWidget *w, double colourNumber)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromNumber(colourNumber));
    w->setPalette(p);
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
    w->setAutoFillBackground(true);
}

double backColour(const QWidget *w)
{
    return colourNumber(w->palette().color(QPalette::Window));
}

QColor textColourOn(const QColor &back)
{
    // The standard sRGB curve, which turns each 0..1 channel into linear light before weighting.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * linear(back.redF()) + 0.7152 * linear(back.greenF()) + 0.0722 * linear(back.blueF());
    // Contrast with black (l + 0.05) / 0.05 against white 1.05 / (l + 0.05).
    return (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
}
