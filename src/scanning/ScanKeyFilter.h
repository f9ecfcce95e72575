#pragma once
// Takes the switch keys (space and enter unless the scanning options name others) and the
// mouse buttons named as switches for a screen's scanning wherever the focus is on that screen, so a
// click on a drawing or a button never takes the switch keys away. A held key gives one
// press and one release (HeldKeys).

#include "HeldKeys.h"

#include <QObject>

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mouseSwitch(QObject *watched, QEvent *event);

    ScanEngine &m_engine;
    std::function<bool(QObject *)> m_ownsKey;
    HeldKeys m_keys;
};
