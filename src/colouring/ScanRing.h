#pragma once
// The scanning highlight round any rectangle of the screen (a panel's control, an item of a
// scanned list): a frame in the scan colour, of the width and style the scanning options give
// (scanning/HighlightLook), drawn outside the rectangle so the control stays seen.

#include <QWidget>

class ScanRing : public QWidget {
public:
    explicit ScanRing(QWidget *area);
    // target in the area's coordinates; hidden for an empty one.
    void placeRound(const QRect &target);
    int band() const { return m_band; }
    int ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_band = 0;
    int m_ring = 0;
};
