#pragma once
// A switch key's presses and releases with the keyboard's repeat taken out: one press when the
// key goes down, one release when it comes up for good, however long it is held.
//
// A held key repeats in one of three ways: presses the toolkit marks as repeats; presses with
// no release between them (X11 with detectable auto-repeat, which the program asks for); or,
// on an X server that refuses it, release-press pairs the toolkit does not always mark. For
// the last, a release is reported only once the key has stayed up a moment (settleMs); a
// press of the same key within that moment makes the pair a repeat.

#include <QObject>
#include <QSet>
#include <QTimer>

class HeldKeys : public QObject {
    Q_OBJECT
public:
    explicit HeldKeys(QObject *parent = nullptr);

    // A switch (whatever number its owner gives it) went down: true for a new press, false
    // when it is only the key repeating.
    bool press(int key, bool markedRepeat);
    // The switch came up: released() follows, at once or after the settle.
    void release(int key, bool markedRepeat);
    // The key came up in another window: it is up, and nothing is reported.
    void forget(int key);
    // A release waiting out the settle is reported now.
    void flush();
    // Everything forgotten, a waiting release too.
    void reset();

    // How long a release waits for a repeat's press: 0 where the window system tells repeats
    // apart, 40 ms on an X server without detectable auto-repeat. Tests set it; a negative
    // value asks the window system again.
    static int settleMs();
    static void setSettleMs(int ms);

signals:
    void released(int key);

private:
    QSet<int> m_down;
    QTimer m_settle;
    int m_pending = 0; // a release waiting out the settle
};
