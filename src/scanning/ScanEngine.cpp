#include "ScanEngine.h"

#include "app/Settings.h"

#include <algorithm>

ScanEngine::ScanEngine(ScanScreen &screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &ScanEngine::Timer1_Timer);
}

void ScanEngine::setTimerEnabled(bool on)
{
    // Enabling restarts the full interval, as a switch release must.
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

int ScanEngine::automaticIntervalMs(int scanSpeed)
{
    // An edited settings file may hold any speed: keep to the range the input panel offers,
    // so the timer neither races nor stalls.
    return std::clamp(scanSpeed, 4, 60) * 250;
}

void ScanEngine::setAutomaticInterval()
{
    if (Settings.InputMode == 2)
        m_timer.setInterval(automaticIntervalMs(Settings.ScanSpeed));
}

void ScanEngine::giveFocus(Receiver r)
{
    m_focus = r;
    m_screen.receiverFocused(r);
}

bool ScanEngine::takesKey(int key)
{
    return (key == KeySpace || key == KeyEnter) && (Settings.InputMode == 1 || Settings.InputMode == 2);
}

bool ScanEngine::keyPressed(int key, bool autoRepeat)
{
    if (!takesKey(key))
        return false;
    if (m_screen.keysTakenByOthers())
        return true;
    if (!autoRepeat && m_focus == Receiver::Automatic)
        PictureScansioneAutomatica_KeyDown(key);
    return true;
}

bool ScanEngine::keyReleased(int key, bool autoRepeat)
{
    if (!takesKey(key))
        return false;
    if (autoRepeat)
        return true;
    if (m_screen.keysTakenByOthers())
        m_screen.keyForOthers(key);
    else if (m_focus == Receiver::Manual)
        PictureScansioneManuale_KeyUp(key);
    else if (m_focus == Receiver::Automatic)
        PictureScansioneAutomatica_KeyUp(key);
    return true;
}

void ScanEngine::PictureScansioneManuale_KeyUp(int key)
{
    if (Settings.InputMode != 1)
        return;
    if (key == KeySpace)
        m_screen.manualSpace();
    else if (key == KeyEnter)
        m_screen.manualEnter();
}

void ScanEngine::PictureScansioneAutomatica_KeyDown(int key)
{
    if (Settings.InputMode == 2 && key == KeySpace)
        setTimerEnabled(false); // the highlight stays where it was when the switch closed
}

void ScanEngine::PictureScansioneAutomatica_KeyUp(int key)
{
    if (Settings.InputMode != 2 || key != KeySpace)
        return;
    setTimerEnabled(true);
    m_screen.automaticChoice();
}

// A tick must never take the screen down: an operation that fails is skipped and the
// next one goes on.
template <typename F>
static void skippingFailure(F &&operation)
{
    try {
        operation();
    } catch (...) {
    }
}

void ScanEngine::Timer1_Timer()
{
    if (Settings.InputMode == 0 || m_screen.ticksPaused())
        return;
    if (Settings.InputMode == 1) {
        skippingFailure([this] { giveFocus(Receiver::Manual); });
        return;
    }
    if (Settings.InputMode == 2) {
        skippingFailure([this] { giveFocus(Receiver::Automatic); });
        skippingFailure([this] { m_screen.tickStep(); });
    }
}
