#pragma once
// A short message in the bottom right corner of a screen that goes away by itself: nothing to
// dismiss, no focus taken, so a scan goes on underneath.

#include <QLabel>

class QTimer;

class CornerMessage : public QLabel {
    Q_OBJECT
public:
    explicit CornerMessage(QWidget *parent);
    // Shows the text for the given time, replacing any message still shown.
    void showFor(const QString &text, int milliseconds = 3000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QTimer *m_timer;
};
