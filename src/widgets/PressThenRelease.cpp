/*
 * Tracks a left press and reports a click when the left button is then released inside the
 * widget's rectangle. released always disarms, so a release without a press is no click.
 */
#include "PressThenRelease.h"

#include <QMouseEvent>
#include <QWidget>

void PressThenRelease::pressed(const QMouseEvent &event) { m_pressed = event.button() == Qt::LeftButton; }

bool PressThenRelease::released(const QWidget &widget, const QMouseEvent &event)
{
    const bool click = m_pressed && isReleaseInside(widget, event);
    m_pressed = false;
    return click;
}

bool PressThenRelease::isReleaseInside(const QWidget &widget, const QMouseEvent &event)
{
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}
