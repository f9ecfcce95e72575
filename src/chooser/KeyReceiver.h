#pragma once
// A key receiver of switch scanning: takes the keyboard focus and reports key codes.
// Held keys repeat their key-down; the key-up comes once, when the key is released.

#include <QWidget>

class KeyReceiver : public QWidget {
    Q_OBJECT
public:
    explicit KeyReceiver(QWidget *parent = nullptr);

signals:
    void KeyDown(int keyCode);
    void KeyUp(int keyCode);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
