#pragma once
// A short list the settings by scanning show over the screen (the panels, the values of a
// control): large captions in a grid, a swatch where an item is a colour. The switches
// choose in it; the highlight is a ScanRing round an item.

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

class QLabel;

class ScanList : public QFrame {
public:
    struct Item {
        QString caption;
        QColor colour = {};
    };
    ScanList(QWidget *area, const QString &name);

    // Shown over everything in the area, in the middle.
    void showItems(const QList<Item> &items);
    int count() const { return int(m_cells.size()); }
    QLabel *cell(int item) const { return m_cells.value(item); }
    // The item's rectangle in the area's coordinates.
    QRect itemRect(int item) const;

private:
    QList<QLabel *> m_cells;
};
