#pragma once
// A scanning highlight drawn over an item of a screen (a chooser cell, a menu button): a band
// of the scan colour, ringed black outside and white inside when asked, and the item shown a
// little larger when it grows. It sits beside the item, above it, and never takes the mouse.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class HighlightRing : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int band = 0;      // the scan colour's thickness, pixels
        int ring = 0;      // each of the black and white rings; 0 none
        double grow = 1.0; // the item's scale while lit
    };

    explicit HighlightRing(QWidget *parent = nullptr);

    // Lights item (a child of this ring's parent) in colour; the item is grabbed as it is now
    // when it grows. The ring follows the item when the layout moves or scales it.
    void showOn(QWidget *item, const Look &look, const QColor &colour);
    void hideFrom(QWidget *item);
    QWidget *item() const { return m_item; }
    const Look &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_item;
    Look m_look;
    QColor m_colour;
    QPixmap m_grown;
};
