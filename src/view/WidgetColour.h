#pragma once
// The back colour of a widget as a colour number (0x00BBGGRR), as screens and panels paint
// their boxes, cells and frames.

#include <QColor>

class QWidget;

void setBackColour(QWidget *w, double colourNumber);
double backColour(const QWidget *w);

// Black or white, whichever reads better on back: the higher contrast ratio of the two by
// relative luminance (so white on blue, black on yellow and on bright green).
QColor textColourOn(const QColor &back);
