#pragma once
// A short message in the top right corner of a widget (the drawing: never over the palette,
// wherever its bar is) that goes away by itself: nothing to dismiss, no focus or click
// taken, so a scan goes on underneath.

#include <QLabel>

class QTimer;

class CornerMessage : public QLabel {
    Q_OBJECT
public:
    // Lives in parent, placed over the corner of over (a child of parent).
    CornerMessage(QWidget *parent, QWidget *over);
    // Shows the text for the given time, replacing any message still shown.
    void showFor(const QString &text, int milliseconds = 3000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    QWidget *m_over;
    QTimer *m_timer;
};
