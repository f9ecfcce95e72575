/*
 * Lays out captions as a grid of labels centred in the parent area, built again on each showItems
 * call. itemRect maps a cell back to the area's coordinates, where the highlight ring is placed.
 */
#include "ScanList.h"

#include "view/WidgetColour.h"
#include "widgets/AccessibleControls.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

ScanList::ScanList(QWidget *area, const QString &name)
    : QFrame(area)
{
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(p);
    setFrameShape(QFrame::Box);
    hide();
}

void ScanList::showItems(const QList<Item> &items)
{
    // Every call deletes the old cells, so a label got from cell() is invalid after the next
    // showItems.
    qDeleteAll(m_cells);
    m_cells.clear();
    QWidget *area = parentWidget();
    const int n = int(items.size());
    // Up to 7 items use one column, 8 to 14 use two and more use three. Items fill each column
    // from the top (col = i / rows). Example: 10 items give 2 columns of 5 rows, with item 7 in
    // column 1, row 2.
    const int columns = n > 14 ? 3 : n > 7 ? 2 : 1;
    const int rows = (n + columns - 1) / columns;
    // Large enough for a child to read, small enough for the longest list to fit.
    const int gap = std::max(4, area->height() / 80);
    // Nine tenths of the area's height is shared among the rows, with each row at least 16 px and
    // at most a sixth of the area. The width is capped at six heights so that short captions stay
    // compact.
    const int cellHeight = std::clamp((area->height() * 9 / 10 - gap) / std::max(rows, 1) - gap, 16, area->height() / 6);
    const int cellWidth = std::min(area->width() * 9 / 10 / columns - gap, cellHeight * 6);
    const QSize whole(columns * (cellWidth + gap) + gap, rows * (cellHeight + gap) + gap);
    setGeometry(QRect(QPoint((area->width() - whole.width()) / 2, (area->height() - whole.height()) / 2), whole));
    QFont font = this->font();
    font.setPixelSize(std::max(10, cellHeight * 2 / 5));
    for (int i = 0; i < n; ++i) {
        auto *cell = new QLabel(items[i].caption, this);
        cell->setObjectName(objectName() + QStringLiteral("_%1").arg(i));
        describeControl(cell, QAccessible::ListItem, items[i].caption);
        cell->setFont(font);
        cell->setAlignment(Qt::AlignCenter);
        cell->setFrameShape(QFrame::Box);
        cell->setAutoFillBackground(true);
        QPalette p = cell->palette();
        const QColor back = items[i].colour.isValid() ? items[i].colour : QColor(Qt::white);
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, textColourOn(back));
        cell->setPalette(p);
        const int col = i / rows, row = i % rows;
        cell->setGeometry(gap + col * (cellWidth + gap), gap + row * (cellHeight + gap), cellWidth, cellHeight);
        cell->show();
        m_cells << cell;
    }
    raise();
    show();
}

QRect ScanList::itemRect(int item) const
{
    const QLabel *c = cell(item);
    return c ? QRect(c->mapTo(parentWidget(), QPoint(0, 0)), c->size()) : QRect();
}
