/*
 * Keeps a widget's back colour in its palette's Window role; auto-fill makes the widget paint that
 * colour itself.
 */
#include "WidgetColour.h"

#include "DrawingProtocol.h"

#include <QPalette>
#include <QWidget>

void setBackColour(QWidget *w, double colourNumber)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colourFromNumber(colourNumber));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

double backColour(const QWidget *w)
{
    return colourNumber(w->palette().color(QPalette::Window));
}
