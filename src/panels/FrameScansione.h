#pragma once
// The input panel: mouse, manual or automatic scanning, and for scanning the step time, the
// highlight colour and whether a region being offered is shown filled whole. A new method
// takes effect as soon as it is chosen; every change goes straight into Settings.

#include <QFrame>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class SchermoColora;

class FrameScansione : public QFrame {
    Q_OBJECT
public:
    // carrier: the hidden label that receives the colour of the colour dialog.
    FrameScansione(SchermoColora &schermo, QWidget *area, QLabel *carrier);

    std::array<QRadioButton *, 3> Option4{};
    QLabel *Label7 = nullptr;
    QScrollBar *HScroll3 = nullptr;
    QPushButton *Command3 = nullptr;
    QCheckBox *Check2 = nullptr;
    QPushButton *Command2 = nullptr;

    void mnuScansione_Click();
    void Option4_Click(int Index);
    void HScroll3_Change();
    void Command3_Click();
    void Check2_Click();
    void Command2_Click();

    // "Velocità scansione: 1,25 secondi": the step time of a ScanSpeed in quarter seconds,
    // with the decimal separator of the locale.
    static QString testoVelocita(int scanSpeed);

private:
    // The controls that belong to the input method in use.
    void mostraControlliMetodo();

    SchermoColora &m_schermo;
    QLabel *m_carrier;
};
