#pragma once
// A key receiver of switch scanning: a focusable spot, right of the visible area, where the
// keyboard focus rests while scanning. The scan takes space and enter before any widget sees
// them; other keys stop here, so they reach no cell or arrow.

#include <QWidget>

class KeyReceiver : public QWidget {
    Q_OBJECT
public:
    explicit KeyReceiver(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
