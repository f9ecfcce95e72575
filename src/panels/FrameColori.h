#pragma once
// The colours panel: how many colours the palette bar offers, each colour with its word and
// its recording, where the bar stands and the contrast scheme of the drawings. Every change
// goes straight into Settings; the bar is rebuilt when the panel closes, a scheme is applied
// at once.

#include <QFrame>

#include <array>

class LineControl;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class RecordingControls;
class SchermoColora;
class SvgImage;

class FrameColori : public QFrame {
    Q_OBJECT
public:
    FrameColori(SchermoColora &schermo, QWidget *area);

    QLabel *Label5 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    std::array<QFrame *, 20> Picture2{};
    LineControl *Line1 = nullptr;
    std::array<SvgImage *, 4> Image2{};
    std::array<QRadioButton *, 4> Option1{};
    QPushButton *Command5 = nullptr;
    QFrame *Picture3 = nullptr;
    std::array<QFrame *, 4> Picture4{};
    std::array<QLabel *, 16> Label6{};
    QPushButton *Command1 = nullptr;
    QLabel *Label1 = nullptr; // hidden: carries the colour picked in the colour dialog
    RecordingControls *registrazione = nullptr; // shown while "Usa files wav" is on

    void mnuColori_Click();
    void HScroll1_Change();
    // Button 1 is the left mouse button, 2 the right one.
    void Picture2_MouseUp(int Index, int Button);
    void Command5_Click();
    void Option1_Click(int Index);
    void Command1_Click();
    // Shows the sample of the scheme in use.
    void ImpostaAnteprimaSchema();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPalette();
    void buildAppearance();
    void mostraCaselle();
    void nominaCasella(int i);
    void mostraPosizioneBarra();
    void coloraAnteprima();
    void scegliCasella(int Index);

    SchermoColora &m_schermo;
};
