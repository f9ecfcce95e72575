/*
 * Makes a clickable frame whose background is a colour number: setBackColor stores it and puts its
 * colour in the Window palette role, which autoFillBackground paints. Mouse events become Click,
 * through PressThenRelease, and MouseMove.
 */
#include "PictureBox.h"

#include "drawing/DrawingProtocol.h"

#include <QApplication>
#include <QMouseEvent>

// Converts the application palette's Button colour with colourNumber.
double faceColourNumber() { return colourNumber(QApplication::palette().color(QPalette::Button)); }

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
    setMouseTracking(true);
    setBackColor(faceColourNumber());
}

void PictureBox::setBackColor(double colour)
{
    m_backColor = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, colourFromNumber(colour));
    setPalette(p);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    // Also a press that a child (a drawing view) let through: the cell was clicked.
    pressed(*event);
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = released(*this, *event);
    event->accept();
    if (click)
        emit Click();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit MouseMove();
}
