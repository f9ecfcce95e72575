#include "Twips.h"

#include "drawing/DrawingProtocol.h"
#include "platform/clsResize.h"

#include <QPalette>
#include <QWidget>

#include <cmath>

QRect twipsToPixels(const TwipsRect &r)
{
    const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

QRect toQRect(const TwipsRect &r) { return QRect(r.left, r.top, r.width, r.height); }

void setBackColour(QWidget *w, double colourNumber)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromNumber(colourNumber));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

double backColour(const QWidget *w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return double(c.red() | (c.green() << 8) | (c.blue() << 16));
}
