#pragma once
// A helper's way into settings the school hid (Pannelli=0): Ctrl+Shift+F12 held down for a
// while, 3 s on the screen. Watches the whole application's keys, so the focus may be anywhere,
// and takes none of them.

#include <QObject>
#include <QTimer>

class HelperHold : public QObject {
    Q_OBJECT

public:
    explicit HelperHold(QObject *parent, int holdMs = 3000);
    ~HelperHold() override;

signals:
    void held(); // once per hold, when it has lasted long enough

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer m_timer;
};
