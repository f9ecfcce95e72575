#pragma once
// A picture of the program (an SVG of the resources) drawn at whatever size its control has,
// sharp at full screen: its proportions kept, or stretched over the whole control.

#include <QWidget>

class QSvgRenderer;

class SvgImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { KeepProportions, Stretch };
    SvgImage(const QString &name, QWidget *parent, Fit fit = Fit::KeepProportions);
    bool hasPicture() const { return m_picture != nullptr; }
    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSvgRenderer *m_picture = nullptr;
    QString m_name;
};

// A picture of the program's resources by name: ":/pictures/<name>.svg".
QString picturePath(const QString &name);
