#pragma once
// The back colour of a widget as a colour number (0x00BBGGRR), as screens and panels paint
// their boxes, cells and frames.

class QWidget;

void setBackColour(QWidget *w, double colourNumber);
double backColour(const QWidget *w);
