/*
 * An application-wide event filter takes the key and mouse events meant for the panel while it is
 * in front, and routes them to capture or to switch handling. Key switches pass through HeldKeys,
 * whose released signal becomes switchUp; mouse switches count only on the test area and are
 * tracked in m_mouseDown. After a capture, the matching release is swallowed through m_swallowKey
 * or m_swallowButton. start and stop bracket the filter, and stop clears all this state so the
 * next opening starts afresh.
 */
#include "SwitchWatcher.h"

#include "state/ScanOptions.h"
#include "state/SwitchNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Shift is left out: a switch key pressed with Shift is still a switch, not a shortcut.
constexpr auto ShortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Keys that cannot be a switch on their own; while capturing they are swallowed and the wait goes
// on.
bool modifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return true;
    default:
        return false;
    }
}

} // namespace

SwitchWatcher::SwitchWatcher(QWidget *panel, QWidget *testArea)
    : QObject(panel)
    , m_panel(panel)
    , m_testArea(testArea)
{
    // HeldKeys reduces a held key's repeats to a single release, which is reported as switchUp.
    connect(&m_keys, &HeldKeys::released, this, &SwitchWatcher::switchUp);
}

void SwitchWatcher::start()
{
    // Installed last, so it sees the switches before the scan's own filter.
    qApp->installEventFilter(this);
}

void SwitchWatcher::stop()
{
    qApp->removeEventFilter(this);
    m_keys.reset();
    m_capturing = 0;
    m_swallowKey = 0;
    m_swallowButton = Qt::NoButton;
    m_mouseDown = {};
}

// Any value other than 1 or 2 ends the wait.
void SwitchWatcher::capture(int which) { m_capturing = which == 1 || which == 2 ? which : 0; }

bool SwitchWatcher::onPanel(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Events for another window, or for a hidden panel, are not the panel's.
    if (!w || !m_panel || !m_panel->isVisible() || w->window() != m_panel->window())
        return false;
    // In front: what lies at the middle of the screen's area is the panel or one of its
    // controls, not another panel opened over it.
    QWidget *area = m_panel->parentWidget();
    // childAt finds the deepest widget at the centre of the area; when another panel covers it,
    // that panel's widget comes back and events pass on.
    QWidget *top = area ? area->childAt(area->rect().center()) : nullptr;
    return top && (top == m_panel || m_panel->isAncestorOf(top));
}

bool SwitchWatcher::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (onPanel(watched))
            return key(event);
        // A switch key released elsewhere must still leave HeldKeys, or its switch would stay
        // held.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_keys.forget(switchNumber(static_cast<QKeyEvent *>(event)->key())); // up, though not here
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return onPanel(watched) && mouse(watched, event);
    case QEvent::ShortcutOverride:
        // Reported before Qt runs the shortcut, so the owner can react; the shortcut itself still
        // runs.
        if ((static_cast<QKeyEvent *>(event)->modifiers() & ShortcutModifiers) && onPanel(watched))
            emit shortcut();
        return false;
    default:
        return false;
    }
}

bool SwitchWatcher::captureKey(QEvent *event)
{
    auto *ke = static_cast<QKeyEvent *>(event);
    // With Ctrl, Alt or Meta the event passes on and the wait continues.
    if (ke->modifiers() & ShortcutModifiers)
        return false; // the menus' shortcuts keep working
    // Releases, repeats and lone modifiers are swallowed without ending the wait.
    if (event->type() == QEvent::KeyRelease || ke->isAutoRepeat() || modifierOnly(ke->key()))
        return true;
    if (ke->key() == Qt::Key_Escape) {
        emit escape();
        return true;
    }
    if (switchName(ke->key()).isEmpty()) {
        emit unusableKey();
        return true;
    }
    // The wait is cleared before the signal, so a handler that calls capture again starts a new
    // wait that is not undone here.
    const int which = m_capturing;
    m_capturing = 0;
    // Its release, which follows, is swallowed in key() and never counts as a switch.
    m_swallowKey = ke->key();
    emit captured(which, ke->key());
    return true;
}

bool SwitchWatcher::key(QEvent *event)
{
    if (m_capturing)
        return captureKey(event);
    auto *ke = static_cast<QKeyEvent *>(event);
    const bool press = event->type() == QEvent::KeyPress;
    // Repeat releases of the held key are also swallowed; only the real release clears it.
    if (!press && ke->key() == m_swallowKey) {
        if (!ke->isAutoRepeat())
            m_swallowKey = 0;
        return true;
    }
    if (ke->modifiers() & ShortcutModifiers)
        return false;
    const int which = switchNumber(ke->key());
    if (which == 0) {
        if (press && ke->key() == Qt::Key_Escape) {
            emit escape();
            return true;
        }
        return false;
    }
    if (press) {
        // switchDown fires only when HeldKeys reports a new press, not for repeats.
        if (m_keys.press(which, ke->isAutoRepeat()))
            emit switchDown(which);
    } else {
        m_keys.release(which, ke->isAutoRepeat());
    }
    // A switch key is consumed whether pressed or released.
    return true;
}

bool SwitchWatcher::mouse(QObject *watched, QEvent *event)
{
    auto *me = static_cast<QMouseEvent *>(event);
    const auto type = event->type();
    // The captured button's release is consumed wherever it lands.
    if (type == QEvent::MouseButtonRelease && me->button() == m_swallowButton) {
        m_swallowButton = Qt::NoButton;
        return true;
    }
    const int code = mouseButtonCode(me->button());
    // Buttons with no code pass through untouched.
    if (code == 0)
        return false;
    if (m_capturing) {
        // A press or double-click is taken; a release while waiting is only swallowed.
        if (type != QEvent::MouseButtonRelease) {
            const int which = m_capturing;
            m_capturing = 0;
            m_swallowButton = me->button();
            emit captured(which, code);
        }
        return true; // never a click on what lies under the pointer
    }
    const int which = switchNumber(code);
    auto *w = static_cast<QWidget *>(watched);
    // Outside the test area an assigned button clicks normally.
    if (which == 0 || !m_testArea || (w != m_testArea && !m_testArea->isAncestorOf(w)))
        return false;
    auto &down = m_mouseDown[size_t(which - 1)];
    if (type != QEvent::MouseButtonRelease) {
        down = true;
        emit switchDown(which);
    } else if (down) {
        down = false;
        emit switchUp(which);
    }
    return true;
}
