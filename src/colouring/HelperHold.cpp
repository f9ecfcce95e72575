/*
 * Turns a long press of Ctrl+Shift+F12 into one held() signal. A filter on the whole application
 * starts a single-shot timer when the chord is pressed. Letting go of F12, Ctrl or Shift, or
 * pressing any other key, stops the timer before it fires. Every event passes on to the base
 * filter, so no key is taken.
 */
#include "HelperHold.h"

#include <QCoreApplication>
#include <QKeyEvent>

HelperHold::HelperHold(QObject *parent, int holdMs)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(holdMs);
    connect(&m_timer, &QTimer::timeout, this, &HelperHold::held);
    // Installed on the application rather than on a widget, so the keys arrive wherever the focus
    // is.
    QCoreApplication::instance()->installEventFilter(this);
}

HelperHold::~HelperHold()
{
    // At shutdown the application object may already be gone, and then there is nothing to remove
    // the filter from.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

bool HelperHold::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // A held key repeats: its repeats neither start nor end the hold.
        if (!key->isAutoRepeat()) {
            const bool chord = key->key() == Qt::Key_F12
                               && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
                                      == (Qt::ControlModifier | Qt::ShiftModifier);
            if (event->type() == QEvent::KeyPress && chord) {
                // A second press of the chord while the timer runs does not restart it, so the
                // hold is timed from the first press.
                if (!m_timer.isActive())
                    m_timer.start();
            }
            else if (event->type() == QEvent::KeyRelease
                     && (key->key() == Qt::Key_F12 || key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift)) {
                m_timer.stop(); // let go too soon
            }
            else if (event->type() == QEvent::KeyPress) {
                m_timer.stop(); // another key: no longer the chord alone
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
