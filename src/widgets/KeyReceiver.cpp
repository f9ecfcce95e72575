/*
 * Takes keyboard focus and accepts every key press and release, so keys go no further.
 */
#include "KeyReceiver.h"

#include "AccessibleControls.h"

#include <QKeyEvent>

KeyReceiver::KeyReceiver(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    followScanOnFocus(this);
}

void KeyReceiver::keyPressEvent(QKeyEvent *event) { event->accept(); }
void KeyReceiver::keyReleaseEvent(QKeyEvent *event) { event->accept(); }

