#pragma once
// The switches as the switches panel sees them while it is open and in front: a press or
// release of the step or choose switch (a key anywhere on the panel's window, an assigned
// mouse button on the test area) is reported and goes no further, so that a switch tried
// out never clicks a button of the panel nor reaches the scan. On request it takes the next
// key or mouse button pressed as a new switch instead.
// A held key gives one press and one release (HeldKeys).

#include "scanning/HeldKeys.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>

class SwitchWatcher : public QObject {
    Q_OBJECT
public:
    // panel: the open panel; testArea: where an assigned mouse button counts as a switch.
    SwitchWatcher(QWidget *panel, QWidget *testArea);

    // Watching starts and stops with the panel.
    void start();
    void stop();

    // The next key or left or right mouse button pressed becomes switch 1 or 2; 0 stops
    // waiting for one.
    void capture(int which);
    int capturing() const { return m_capturing; }

signals:
    void switchDown(int which);
    void switchUp(int which);
    void captured(int which, int code);
    // While capturing: a key that no switch can be (it has no name in the scanning file).
    void unusableKey();
    // Esc, when it is no switch: it ends the waiting for a switch, or the panel.
    void escape();
    // A shortcut is about to run over the panel (one may change the options: Ctrl+Shift+R).
    void shortcut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onPanel(QObject *watched) const;
    bool key(QEvent *event);
    bool mouse(QObject *watched, QEvent *event);
    bool captureKey(QEvent *event);

    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_testArea;
    int m_capturing = 0;
    int m_swallowKey = 0;                           // the release of the key just captured
    Qt::MouseButton m_swallowButton = Qt::NoButton; // the release of the button just captured
    std::array<bool, 2> m_mouseDown{};              // a mouse switch pressed on the test area
    HeldKeys m_keys; // the key switches, by their number
};
