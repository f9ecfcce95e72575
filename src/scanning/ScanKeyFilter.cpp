/*
 * Turns the switch keys and the mouse buttons named as switches into engine presses and releases,
 * for receivers that ownsKey accepts. Key presses go through HeldKeys, which decides whether a
 * press is new or a repeat. Key releases go to HeldKeys too, and reach the engine only through its
 * released signal. Mouse switches go straight to the engine.
 */
#include "ScanKeyFilter.h"

#include "ScanEngine.h"

#include "state/ScanOptions.h"
#include "state/SwitchNames.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
int scanCode(int code)
{
    const int which = switchNumber(code);
    // Switch 1 maps to the space code (32) and switch 2 to the enter code (13). Any other code
    // gives 0, which means the key is not a switch.
    return which == 1 ? KeySpace : which == 2 ? KeyEnter : 0;
}
} // namespace

ScanKeyFilter::ScanKeyFilter(ScanEngine &engine, std::function<bool(QObject *)> ownsKey, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_ownsKey(std::move(ownsKey))
{
    // Every key release reaches the engine here, as a release that is not a repeat.
    connect(&m_keys, &HeldKeys::released, this, [this](int key) { m_engine.keyReleased(key, false); });
}

int ScanKeyFilter::scanKeyCode(int qtKey) { return scanCode(qtKey); }

int ScanKeyFilter::mouseSwitchCode(Qt::MouseButton button) { return scanCode(mouseButtonCode(button)); }

// A mouse button that is a switch: press and release as for a key, and never a click.
bool ScanKeyFilter::mouseSwitch(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    const int code = mouseSwitchCode(static_cast<QMouseEvent *>(event)->button());
    // A button that is no switch now leaves the event to its widget as an ordinary click. So does
    // a scanning method that takes no keys, a receiver the screen does not own, or a settings
    // panel that holds the switches.
    if (code == 0 || !ScanEngine::takesKey(code) || !m_ownsKey(watched) || m_engine.switchesTakenByOthers())
        return false;
    m_keys.flush();
    if (type == QEvent::MouseButtonPress)
        m_engine.keyPressed(code, false);
    else if (type == QEvent::MouseButtonRelease)
        m_engine.keyReleased(code, false);
    event->accept();
    return true; // the double click's own event: its press came before
}

bool ScanKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events are settled first, so only keys go on below.
    if (mouseSwitch(watched, event))
        return true;
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const int code = scanKeyCode(key->key());
    // Keys that are not switches pass through untouched.
    if (code == 0)
        return false;
    // A press is not checked with takesKey here, because keyPressed checks it and returns false.
    if (!m_ownsKey(watched) || (type == QEvent::KeyRelease && !ScanEngine::takesKey(code))) {
        if (type == QEvent::KeyRelease && !key->isAutoRepeat())
            m_keys.forget(code); // not ours: the key is up all the same
        return false;
    }

    if (type == QEvent::KeyPress) {
        // When HeldKeys does not count the press as new, the engine gets it as a repeat, and a
        // repeat never acts.
        const bool repeat = !m_keys.press(code, key->isAutoRepeat());
        const bool handled = m_engine.keyPressed(code, repeat);
        if (handled)
            event->accept();
        // An unhandled press goes on to the widget.
        return handled;
    }
    // The release is always swallowed here, because HeldKeys sends it on to the engine.
    event->accept();
    m_keys.release(code, key->isAutoRepeat());
    return true;
}
