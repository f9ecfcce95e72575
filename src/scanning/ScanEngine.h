#pragma once
// Switch scanning shared by both screens: the input methods, which keys act and when, the
// two key receivers, the scanning timer and its interval. A screen plugs in its own step and
// choice through ScanScreen; the engine knows nothing of widgets.

#include <QObject>
#include <QTimer>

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
};

class ScanEngine : public QObject {
    Q_OBJECT
public:
    explicit ScanEngine(ScanScreen &screen, QObject *parent = nullptr);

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
    // Raw keys from the screen. Repeats of a held key are ignored: one action per press.
    // True when the key belongs to scanning (it must not reach other widgets).
    bool keyPressed(int key, bool autoRepeat);
    bool keyReleased(int key, bool autoRepeat);

    // The handlers of the two receivers and of the timer.
    void PictureScansioneManuale_KeyUp(int key);
    void PictureScansioneAutomatica_KeyDown(int key);
    void PictureScansioneAutomatica_KeyUp(int key);
    void Timer1_Timer();

private:
    ScanScreen &m_screen;
    QTimer m_timer;
    Receiver m_focus = Receiver::None;
};
