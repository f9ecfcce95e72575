#pragma once
// A picture of the program (an SVG of the resources) drawn at whatever size its control has,
// sharp at full screen, its proportions kept.

#include <QWidget>

class QSvgRenderer;

class SvgImage : public QWidget {
    Q_OBJECT
public:
    SvgImage(const QString &name, QWidget *parent);
    bool hasPicture() const { return m_picture != nullptr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_picture = nullptr;
};
