#pragma once
// Switch scanning shared by both screens: the input methods, which keys act and when, the
// two key receivers, the scanning timer and its interval. A screen plugs in its own step and
// choice through ScanScreen; the engine knows nothing of widgets.

#include <QObject>
#include <QTimer>

#include <array>

enum class Receiver { None, Manual, Automatic };

inline constexpr int KeySpace = 32;
inline constexpr int KeyEnter = 13;

// What a screen supplies to the engine.
class ScanScreen {
public:
    virtual ~ScanScreen() = default;
    virtual void tickStep() = 0;        // automatic mode: one step on a timer tick
    virtual void manualSpace() = 0;     // manual mode: space released
    virtual void manualEnter() = 0;     // manual mode: enter released
    virtual void automaticChoice() = 0; // automatic mode: space released (timer already on)
    // While true the tick does nothing (a settings panel covers the screen).
    virtual bool ticksPaused() const { return false; }
    // The keys now go to this receiver; a screen with real receiver widgets moves the focus.
    virtual void receiverFocused(Receiver) {}
    // While true the switch keys belong to something else on the screen (a settings panel):
    // the scan ignores them and each release goes to keyForOthers.
    virtual bool keysTakenByOthers() const { return false; }
    virtual void keyForOthers(int /*key*/) {}
    // The highlight is on the first item of the scan (it gets the first-item extra time and
    // counts the loops).
    virtual bool onFirstItem() const { return false; }
    // The automatic scan rests after its loops: the highlight stays, dimmed, until a press.
    virtual void showResting(bool) {}
    // The highlight's word is still being said (SpeakOnHighlight): WaitForSpeech holds the
    // automatic step until it ends.
    virtual bool speaking() const { return false; }
    // The lit item acts only when the choose switch is held for ProtectHoldMs (ProtectExit 1);
    // meanwhile the screen shows the whole seconds left on it, 0 when the hold ends.
    virtual bool choiceNeedsHold() const { return false; }
    virtual void showHoldCountdown(int /*secondsLeft*/) {}
    // Every press acts at once (the first steps' cause and effect): no wait for a first press,
    // no rest, no one-switch style that steps or dwells.
    virtual bool everyPressActs() const { return false; }
};

// The time the engine measures presses and actions by; tests give a fake one.
class ScanClock {
public:
    virtual ~ScanClock() = default;
    virtual qint64 nowMs() const = 0;
};

class ScanEngine : public QObject {
    Q_OBJECT
public:
    explicit ScanEngine(ScanScreen &screen, QObject *parent = nullptr);
    void setClock(const ScanClock &clock) { m_clock = &clock; }

    // Timer1: 100 ms and disabled when the screen loads.
    QTimer &timer() { return m_timer; }
    void setTimerEnabled(bool on);
    bool timerEnabled() const { return m_timer.isActive(); }
    // The automatic step time, ScanSpeed quarter seconds; set only in automatic mode.
    void setAutomaticInterval();
    static int automaticIntervalMs(int scanSpeed);

    // Which receiver holds the keys; only its handlers see them.
    void giveFocus(Receiver r);
    Receiver focus() const { return m_focus; }

    // Whether a key belongs to scanning now (space or enter in a scanning method).
    static bool takesKey(int key);
    // A settings panel over the screen has the switches (mouse switches then click as usual).
    bool switchesTakenByOthers() const { return m_screen.keysTakenByOthers(); }
    // Raw keys from the screen. Repeats of a held key are ignored: one action per press.
    // True when the key belongs to scanning (it must not reach other widgets).
    bool keyPressed(int key, bool autoRepeat);
    bool keyReleased(int key, bool autoRepeat);

    // The handlers of the two receivers and of the timer.
    void PictureScansioneManuale_KeyUp(int key);
    void PictureScansioneAutomatica_KeyDown(int key);
    void PictureScansioneAutomatica_KeyUp(int key);
    void Timer1_Timer();

    // The scanning options (ScanOptions) on top of the handlers above; all of them at their
    // defaults leave the handlers as they are.
    // A screen starts or restarts its scan (StartOnPress waits for a first press).
    void scanStarted();
    // Automatic scan waiting for a first press (StartOnPress, or resting after its loops).
    bool waitingForPress() const { return m_waiting; }
    bool resting() const { return m_resting; }
    // Step and wait: the time without a press that chooses (DwellChoose).
    QTimer &dwellTimer() { return m_dwell; }
    void dwellElapsed();
    // Act on press with AcceptTime: the switch has now been held long enough.
    QTimer &holdTimer() { return m_hold; }
    void holdElapsed();
    // Ctrl+Shift+R: every scanning option to its default, the scan going on with them.
    void resetOptions();
    // IgnoreRepeat as it acts now: below half the automatic step time.
    static int ignoreRepeatMs();

    // WaitForSpeech: while the word is said the step is looked at again this often, and it
    // waits at most SpeechWaitCapMs past its time, so a speech engine that never ends never
    // stops the scan; after that the steps wait for no word until one is seen to end.
    static constexpr int SpeechPollMs = 25;
    static constexpr int SpeechWaitCapMs = 10000;
    bool waitingForSpeech() const { return m_speechHold; }

    // ProtectExit 1: the hold that makes a protected item act, and its countdown's timer.
    static constexpr int ProtectHoldMs = 2000;
    QTimer &protectTimer() { return m_protect; }
    void protectTick();

private:
    struct Press {
        bool down = false;
        qint64 at = 0;
        bool ignored = false;     // came within IgnoreRepeat of the last action
        bool stoppedScan = false; // stopped the automatic scan until the release
    };
    Press &press(int key) { return m_presses[key == KeySpace ? 0 : 1]; }
    qint64 now() const;
    int style() const;
    void act(int key);
    void stepAndWait();
    void inverseRelease(bool accepted);
    void chooseNow();
    void noteAction();
    void afterChoice();
    void wake();
    int nextStepMs() const;
    void applyNextStep();
    bool holdForSpeech();
    void endSpeechHold();
    bool startProtectedHold(int key);
    bool endProtectedHold(int key);

    ScanScreen &m_screen;
    QTimer m_timer;
    Receiver m_focus = Receiver::None;

    const ScanClock *m_clock = nullptr;
    std::array<Press, 2> m_presses{};
    qint64 m_lastAction = 0;
    bool m_acted = false;         // m_lastAction holds an action
    bool m_intervalSet = false;   // the automatic step time is on the timer
    bool m_afterChoice = false;   // the next step gets the first-item extra
    bool m_waiting = false;
    bool m_resting = false;
    bool m_moving = false;        // inverse scanning: the switch is held
    int m_loops = 0;
    int m_holdKey = 0;
    QTimer m_dwell;
    QTimer m_hold;
    bool m_speechHold = false;    // the step waits for the highlight's word
    qint64 m_speechHoldSince = 0;
    bool m_speechNeverEnds = false; // a word ran into the cap and has not ended since
    int m_heldInterval = 0;       // the step time to go back to after the wait
    QTimer m_protect;
    int m_protectKey = 0;         // the switch held on a protected item
    qint64 m_protectSince = 0;
    bool m_protectDone = false;   // the hold was long enough and the item acted
};
