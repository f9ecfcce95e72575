/*
 * Reports each key press as KeyDown and each non-repeat release as KeyUp, accepting both;
 * StrongFocus lets it take focus.
 */
#include "KeyReceiver.h"

#include <QKeyEvent>

KeyReceiver::KeyReceiver(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void KeyReceiver::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    emit KeyDown(event->key());
}

void KeyReceiver::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
    if (!event->isAutoRepeat())
        emit KeyUp(event->key());
}
