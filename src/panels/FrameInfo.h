#pragma once
// The information panel: credits, terms of use, two pictures, "Chiudi". The first picture
// opens the teachers' guide; the menu opens the manual.

#include <QFrame>

class QLabel;
class QPushButton;
class SchermoColora;
class SvgImage;

class FrameInfo : public QFrame {
    Q_OBJECT
public:
    FrameInfo(SchermoColora &schermo, QWidget *area);

    QLabel *Label4 = nullptr; // credits
    QLabel *Label3 = nullptr; // terms of use
    SvgImage *Image4 = nullptr;
    SvgImage *Image5 = nullptr;
    QPushButton *Command4 = nullptr;

    void mnuabout_Click();
    void mnudoc_Click();
    void Image4_Click();
    void Command4_Click();

    static QString testoCrediti();
    static QString testoCondizioni();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SchermoColora &m_schermo;
};
