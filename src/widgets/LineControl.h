#pragma once
// A line drawn between two end points, the one control whose geometry is not a rectangle.
// The end points are in pixels of the parent; the widget keeps itself just large enough
// to hold the line and lets the mouse through.

#include <QColor>
#include <QLineF>
#include <QWidget>

class LineControl : public QWidget {
    Q_OBJECT
public:
    explicit LineControl(QWidget *parent = nullptr);

    QLineF line() const { return m_line; }
    void setLine(const QLineF &line);
    void setX1(double x);
    void setY1(double y);
    void setX2(double x);
    void setY2(double y);

    void setColor(const QColor &colour);
    void setLineWidth(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLineF m_line;
    QColor m_colour = Qt::black;
    int m_width = 1;
};
