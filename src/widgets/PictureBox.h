#pragma once
// A picture box of the chooser: a plain area with a background colour number that reports
// clicks and pointer moves, also those its children let through.

#include "PressThenRelease.h"

#include <QFrame>

class PictureBox : public QFrame, private PressThenRelease {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Colour number 0x00BBGGRR.
    double BackColor() const { return m_backColor; }
    void setBackColor(double colourNumber);

signals:
    void Click();
    void MouseMove();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    double m_backColor = 0;
};

// The platform's face colour of controls as a colour number.
double faceColourNumber();
