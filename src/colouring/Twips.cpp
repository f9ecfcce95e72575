#include "Twips.h"

#include "drawing/DrawingProtocol.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

double twipsPerPixelX(const QWidget *w) { return 1440.0 / std::max(1, w->logicalDpiX()); }
double twipsPerPixelY(const QWidget *w) { return 1440.0 / std::max(1, w->logicalDpiY()); }

QRect twipsToPixels(const QWidget *w, const TwipsRect &r)
{
    const double tx = twipsPerPixelX(w), ty = twipsPerPixelY(w);
    return QRect(int(std::lround(r.left / tx)), int(std::lround(r.top / ty)), int(std::lround(r.width / tx)),
                 int(std::lround(r.height / ty)));
}

void placeTwips(QWidget *w, const TwipsRect &r) { w->setGeometry(twipsToPixels(w, r)); }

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
