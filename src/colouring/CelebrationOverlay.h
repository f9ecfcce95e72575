#pragma once
// The celebration shown over the drawing view: a still picture of the finished drawing with
// the stars and confetti of Celebration drawn on it, about 60 frames a second for 3 s. The
// picture is taken once at the start, so a frame never repaints the drawing below (the child's
// switches are ignored meanwhile and nothing changes in it). It follows the view's size, and
// ends on time even while the window is hidden.

#include "Celebration.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class CelebrationOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CelebrationOverlay(QWidget *view);

    void start(const QList<QColor> &colours);
    bool running() const { return m_started.has_value(); }
    // Ms since the start; the celebration ends at Celebration::DurationMs.
    int elapsedMs() const;
    // The time the celebration runs by; tests give a fake one.
    static std::function<qint64()> &clock();
    // One frame: repaints, or ends the celebration once its time is over.
    void frame();

signals:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finish();

    QWidget *m_view;
    QTimer m_timer;
    QPixmap m_still;
    Celebration m_celebration;
    std::optional<qint64> m_started;
};
