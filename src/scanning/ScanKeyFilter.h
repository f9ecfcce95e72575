#pragma once
// Takes the switch keys (space and enter unless the scanning options name others) and the
// mouse buttons named as switches for a screen's scanning wherever the focus is on that screen, so a
// click on a drawing or a button never takes the switch keys away.
//
// A held key repeats as release-press pairs under X11, and the toolkit does not always mark
// them as repeats. A release therefore acts only once the key has stayed up for a moment: a
// press of the same key within that moment makes the pair a repeat, and the hold goes on.

#include <QObject>
#include <QTimer>

#include <functional>

class ScanEngine;

class ScanKeyFilter : public QObject {
    Q_OBJECT
public:
    // ownsKey tells whether a key sent to receiver belongs to the screen that owns engine
    // (the receiver is one of its widgets, not a dialog or another screen in front).
    ScanKeyFilter(ScanEngine &engine, std::function<bool(QObject *receiver)> ownsKey, QObject *parent = nullptr);

    // Qt key code to the key codes of the scanning handlers, else 0: the step switch
    // (Switch1, space by default) gives 32, the choose switch (Switch2, enter) 13.
    static int scanKeyCode(int qtKey);
    // The same for a mouse button assigned as a switch.
    static int mouseSwitchCode(Qt::MouseButton button);

    // How long a released key must stay up before its release acts. Tests that send whole
    // key clicks set 0: the release then acts at once.
    static void setReleaseSettleMs(int ms);
    static int releaseSettleMs();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void releaseNow();
    bool mouseSwitch(QObject *watched, QEvent *event);

    ScanEngine &m_engine;
    std::function<bool(QObject *)> m_ownsKey;
    QTimer m_settle;
    int m_pendingKey = 0; // a release waiting to act
};
