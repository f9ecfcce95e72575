#include "ScanEngine.h"

#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
class SteadyClock : public ScanClock {
public:
    SteadyClock() { m_start.start(); }
    qint64 nowMs() const override { return m_start.elapsed(); }

private:
    QElapsedTimer m_start;
};

// A tick must never take the screen down: an operation that fails is skipped and the
// next one goes on.
template <typename F>
void skippingFailure(F &&operation)
{
    try {
        operation();
    } catch (...) {
    }
}
} // namespace

ScanEngine::ScanEngine(ScanScreen &screen, QObject *parent)
    : QObject(parent)
    , m_screen(screen)
{
    m_timer.setInterval(100);
    // A coarse timer may be 5 % late: 50 ms on a one-second step.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScanEngine::Timer1_Timer);
    for (QTimer *t : {&m_dwell, &m_hold}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    connect(&m_dwell, &QTimer::timeout, this, &ScanEngine::dwellElapsed);
    connect(&m_hold, &QTimer::timeout, this, &ScanEngine::holdElapsed);
    m_protect.setInterval(1000); // the countdown shows whole seconds
    m_protect.setTimerType(Qt::PreciseTimer);
    connect(&m_protect, &QTimer::timeout, this, &ScanEngine::protectTick);
}

qint64 ScanEngine::now() const
{
    static const SteadyClock steady;
    return (m_clock ? *m_clock : static_cast<const ScanClock &>(steady)).nowMs();
}

// The one-switch style; the styles other than the timed scan need the automatic method.
// A screen whose every press acts has nothing to step to: its presses choose at once.
int ScanEngine::style() const
{
    return Settings.InputMode == 2 && !m_screen.everyPressActs() ? ScanOptions.OneSwitchStyle : 0;
}

void ScanEngine::setTimerEnabled(bool on)
{
    endSpeechHold();
    // Enabling restarts the full interval, as a switch release must.
    if (on) {
        if (m_intervalSet && ScanOptions.FirstItemExtra > 0)
            m_timer.setInterval(nextStepMs());
        m_timer.start();
    } else {
        m_timer.stop();
        m_dwell.stop();
        if (m_protectKey && !m_protectDone) {
            // The screen stops its scan (it leaves, a panel opens): a hold under way chooses
            // nothing, and its release is swallowed.
            m_protect.stop();
            m_protectDone = true;
            skippingFailure([this] { m_screen.showHoldCountdown(0); });
        }
    }
}

int ScanEngine::automaticIntervalMs(int scanSpeed)
{
    // An edited settings file may hold any speed: keep to the range the input panel offers,
    // so the timer neither races nor stalls.
    return std::clamp(scanSpeed, 4, 60) * 250;
}

void ScanEngine::setAutomaticInterval()
{
    if (Settings.InputMode == 2) {
        m_speechHold = false;
        m_intervalSet = true;
        m_timer.setInterval(nextStepMs());
    }
}

// The step time, with the extra time on a scan's first item and after a choice.
int ScanEngine::nextStepMs() const
{
    const bool extra = m_afterChoice || m_screen.onFirstItem();
    return automaticIntervalMs(Settings.ScanSpeed) + (extra ? ScanOptions.FirstItemExtra : 0);
}

void ScanEngine::applyNextStep()
{
    if (m_intervalSet && ScanOptions.FirstItemExtra > 0 && m_timer.interval() != nextStepMs())
        m_timer.setInterval(nextStepMs()); // restarts the running timer from now
}

int ScanEngine::ignoreRepeatMs()
{
    // A wanted press one step later must never be lost.
    if (Settings.InputMode == 2)
        return std::min(ScanOptions.IgnoreRepeat, automaticIntervalMs(Settings.ScanSpeed) / 2 - 1);
    return ScanOptions.IgnoreRepeat;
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
    if (autoRepeat)
        return true;
    if (m_screen.keysTakenByOthers()) {
        // Its release must not act on the scan either, should the others let go meanwhile
        // (a switch held through a celebration).
        press(key) = {true, now(), true, false};
        return true;
    }
    Press &p = press(key);
    p = {true, now(), m_acted && now() - m_lastAction < ignoreRepeatMs(), false};
    if (p.ignored)
        return true;
    if (startProtectedHold(key))
        return true;
    if (style() == 2) {
        if (key == KeySpace && m_focus == Receiver::Automatic) {
            // Inverse scanning: the highlight moves while the switch is held.
            m_moving = true;
            setTimerEnabled(true);
        }
        return true;
    }
    if (ScanOptions.ActOnPress) {
        if (ScanOptions.AcceptTime <= 0) {
            act(key);
        } else {
            m_holdKey = key;
            m_hold.start(ScanOptions.AcceptTime);
        }
        return true;
    }
    if (m_focus == Receiver::Automatic && style() == 0) {
        p.stoppedScan = key == KeySpace && Settings.InputMode == 2 && m_timer.isActive();
        PictureScansioneAutomatica_KeyDown(key);
    }
    return true;
}

bool ScanEngine::keyReleased(int key, bool autoRepeat)
{
    if (!takesKey(key))
        return false;
    if (autoRepeat)
        return true;
    if (m_screen.keysTakenByOthers()) {
        press(key) = {};
        m_screen.keyForOthers(key);
        return true;
    }
    if (endProtectedHold(key))
        return true;
    Press &p = press(key);
    // A release without its press (the press went to another screen) acts as it always did.
    const bool accepted = !p.ignored && (!p.down || now() - p.at >= ScanOptions.AcceptTime);
    const bool stoppedScan = p.stoppedScan;
    p = {};
    if (m_holdKey == key) {
        m_hold.stop();
        m_holdKey = 0;
    }
    if (style() == 2 && key == KeySpace) {
        inverseRelease(accepted);
        return true;
    }
    if (ScanOptions.ActOnPress)
        return true; // acted, or not, on the press
    if (accepted)
        act(key);
    else if (stoppedScan)
        setTimerEnabled(true); // too short a press: the scan goes on, nothing chosen
    return true;
}

// The switch counts: the handler of the receiver that holds the keys acts.
void ScanEngine::act(int key)
{
    noteAction();
    if (m_focus == Receiver::Manual)
        PictureScansioneManuale_KeyUp(key);
    else if (m_focus == Receiver::Automatic && style() == 1 && key == KeySpace)
        stepAndWait();
    else if (m_focus == Receiver::Automatic)
        PictureScansioneAutomatica_KeyUp(key);
}

void ScanEngine::holdElapsed()
{
    const int key = m_holdKey;
    m_holdKey = 0;
    if (key && press(key).down && !m_screen.keysTakenByOthers())
        act(key);
}

// Step and wait: each press steps; the item then lit is chosen when no press follows.
void ScanEngine::stepAndWait()
{
    if (m_screen.ticksPaused())
        return;
    skippingFailure([this] { m_screen.tickStep(); });
    m_afterChoice = false;
    m_dwell.start(ScanOptions.DwellChoose + (m_screen.onFirstItem() ? ScanOptions.FirstItemExtra : 0));
}

void ScanEngine::dwellElapsed()
{
    // A protected item is chosen by a long hold only, never by waiting.
    if (style() != 1 || m_focus != Receiver::Automatic || m_screen.ticksPaused()
        || (ScanOptions.ProtectExit == 1 && m_screen.choiceNeedsHold()))
        return;
    chooseNow();
}

void ScanEngine::inverseRelease(bool accepted)
{
    if (!m_moving)
        return;
    m_moving = false;
    m_timer.stop();
    // Inverse scanning has no hold left to protect an item with: a protected one is not chosen.
    if (!accepted || m_focus != Receiver::Automatic || (ScanOptions.ProtectExit == 1 && m_screen.choiceNeedsHold()))
        return;
    chooseNow();
}

// The dwell ran out or the inverse switch was let go: the lit item is chosen.
void ScanEngine::chooseNow()
{
    noteAction();
    afterChoice();
    skippingFailure([this] { m_screen.automaticChoice(); });
}

void ScanEngine::noteAction()
{
    m_lastAction = now();
    m_acted = true;
}

void ScanEngine::resetOptions()
{
    resetScanningOptions();
    if (Settings.InputMode == 0)
        return;
    scanStarted();
    setAutomaticInterval();
    setTimerEnabled(true);
}

void ScanEngine::afterChoice()
{
    m_loops = 0;
    m_afterChoice = true;
}

void ScanEngine::scanStarted()
{
    endSpeechHold();
    m_loops = 0;
    m_afterChoice = false;
    m_moving = false;
    m_dwell.stop();
    if (m_resting)
        m_screen.showResting(false);
    m_resting = false;
    m_waiting = style() == 0 && Settings.InputMode == 2 && ScanOptions.StartOnPress && !m_screen.everyPressActs();
}

// The first press after a wait or a rest only starts the scan again.
void ScanEngine::wake()
{
    m_waiting = false;
    if (m_resting)
        m_screen.showResting(false);
    m_resting = false;
    m_loops = 0;
    setTimerEnabled(true);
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
    if (m_waiting) {
        wake();
        if (!m_screen.everyPressActs())
            return;
    }
    afterChoice();
    setTimerEnabled(true);
    m_screen.automaticChoice();
    if (ScanOptions.StartOnPress && style() == 0 && !m_screen.everyPressActs())
        m_waiting = true;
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
        if (m_waiting || style() == 1 || (style() == 2 && !m_moving))
            return;
        if (holdForSpeech())
            return;
        skippingFailure([this] { m_screen.tickStep(); });
        m_afterChoice = false;
        if (ScanOptions.LoopsBeforePause > 0 && style() == 0 && m_screen.onFirstItem()
            && ++m_loops >= ScanOptions.LoopsBeforePause) {
            // Nobody chose for these loops: rest on the first item until a press.
            m_waiting = true;
            m_resting = true;
            m_screen.showResting(true);
            return;
        }
        applyNextStep();
    }
}

// --- WaitForSpeech ---------------------------------------------------------------------------

// True while the step must wait for the highlight's word: the timer then looks again soon.
bool ScanEngine::holdForSpeech()
{
    const bool speaking = m_screen.speaking();
    if (!speaking)
        m_speechNeverEnds = false; // a word came to its end: the words are waited for again
    const bool wanted = ScanOptions.SpeakOnHighlight > 0 && ScanOptions.WaitForSpeech && speaking;
    if (wanted && m_speechNeverEnds)
        return false;
    if (wanted && !m_speechHold) {
        m_speechHold = true;
        m_speechHoldSince = now();
        m_heldInterval = m_timer.interval();
        m_timer.setInterval(SpeechPollMs);
        return true;
    }
    if (wanted && now() - m_speechHoldSince < SpeechWaitCapMs)
        return true;
    // Speech that runs into the cap is stuck (a speech server without a sound device never
    // ends a word): the steps do not wait for it again until a word ends.
    if (wanted)
        m_speechNeverEnds = true;
    endSpeechHold(); // the step goes now, and the next one gets the full time again
    return false;
}

void ScanEngine::endSpeechHold()
{
    if (!m_speechHold)
        return;
    m_speechHold = false;
    m_timer.setInterval(m_heldInterval);
}

// --- ProtectExit 1 ---------------------------------------------------------------------------

// The choose switch goes down on a protected item: the countdown starts and nothing acts yet.
// In the timed scan the highlight holds where it is meanwhile.
bool ScanEngine::startProtectedHold(int key)
{
    if (ScanOptions.ProtectExit != 1 || style() == 2 || m_waiting || !m_screen.choiceNeedsHold())
        return false;
    const bool chooseKey = (m_focus == Receiver::Manual && key == KeyEnter)
        || (m_focus == Receiver::Automatic && key == KeySpace && Settings.InputMode == 2);
    if (!chooseKey)
        return false;
    if (style() == 0 && Settings.InputMode == 2)
        m_timer.stop();
    m_protectKey = key;
    m_protectSince = now();
    m_protectDone = false;
    m_protect.start();
    skippingFailure([this] { m_screen.showHoldCountdown((ProtectHoldMs + 999) / 1000); });
    return true;
}

void ScanEngine::protectTick()
{
    if (!m_protectKey || m_protectDone)
        return;
    const qint64 left = ProtectHoldMs - (now() - m_protectSince);
    if (left > 0) {
        skippingFailure([this, left] { m_screen.showHoldCountdown(int((left + 999) / 1000)); });
        return;
    }
    m_protect.stop();
    m_protectDone = true;
    skippingFailure([this] { m_screen.showHoldCountdown(0); });
    if (m_screen.keysTakenByOthers() || m_screen.ticksPaused())
        return;
    // Held long enough: the item acts as a choice by this switch would.
    if (style() == 1 && m_focus == Receiver::Automatic)
        chooseNow();
    else
        act(m_protectKey);
}

// The switch of a protected hold comes up: the hold ends. Too early, nothing is chosen and
// the scan goes on (in step and wait, a short press is the step it always is).
bool ScanEngine::endProtectedHold(int key)
{
    if (!m_protectKey || key != m_protectKey)
        return false;
    const bool done = m_protectDone;
    m_protect.stop();
    m_protectKey = 0;
    m_protectDone = false;
    press(key) = {};
    if (done)
        return true;
    skippingFailure([this] { m_screen.showHoldCountdown(0); });
    if (Settings.InputMode == 2 && m_focus == Receiver::Automatic) {
        if (style() == 1) {
            noteAction();
            stepAndWait();
        } else {
            setTimerEnabled(true);
        }
    }
    return true;
}
