#pragma once
// Takes space and enter for a screen's scanning wherever the focus is on that screen, so a
// click on a drawing or a button never takes the switch keys away.

#include <QObject>

#include <functional>

class ScanEngine;

class ScanKeyFilter : public QObject {
    Q_OBJECT
public:
    // ownsKey tells whether a key sent to receiver belongs to the screen that owns engine
    // (the receiver is one of its widgets, not a dialog or another screen in front).
    ScanKeyFilter(ScanEngine &engine, std::function<bool(QObject *receiver)> ownsKey, QObject *parent = nullptr);

    // Qt key code to the key codes of the scanning handlers (32 space, 13 enter), else 0.
    static int scanKeyCode(int qtKey);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScanEngine &m_engine;
    std::function<bool(QObject *)> m_ownsKey;
};
