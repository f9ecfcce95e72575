#pragma once
// The paging arrow picture, stretched to its area: the program's own SVG when it is built
// in, otherwise a plain turquoise arrow on white drawn here.

#include "PressThenRelease.h"

#include <QWidget>

class QSvgRenderer;

class ArrowImage : public QWidget, private PressThenRelease {
    Q_OBJECT
public:
    enum class Direction { Left, Right };
    ArrowImage(Direction direction, QWidget *parent = nullptr);
    ~ArrowImage() override;

    bool hasPicture() const { return m_picture != nullptr; }

signals:
    void Click();
    void MouseMove();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    Direction m_direction;
    QSvgRenderer *m_picture = nullptr;
};
