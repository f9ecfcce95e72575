#pragma once
// The sounds and voice panel: effect sounds on or off, colours named by the voice, by the
// user's recordings or not at all, the voice and its speed. The voice and the recordings are
// never on together: turning one on turns the other off.

#include <QFrame>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;
class SchermoColora;
class SvgImage;

class FrameVoce : public QFrame {
    Q_OBJECT
public:
    FrameVoce(SchermoColora &schermo, QWidget *area);

    QCheckBox *Check3 = nullptr; // "Attiva suoni"
    QCheckBox *Check1 = nullptr; // "Attiva voce"
    QCheckBox *Check4 = nullptr; // "Usa files wav"
    QLabel *Label2 = nullptr;    // the speed
    QScrollBar *HScroll2 = nullptr;
    QComboBox *Combo1 = nullptr; // the voices
    SvgImage *Bocca = nullptr;   // the voice's face: a click plays the sample sentence
    QLabel *Label8 = nullptr;    // the recordings note
    QToolButton *BottoneEsci = nullptr;

    void mnuvoce_Click();
    void Check1_Click();
    void Check3_Click();
    void Check4_Click();
    void Combo1_Click();
    void HScroll2_Change();
    void Bocca_Click();
    void BottoneEsci_Click();

    static QString testoVelocita(int voiceSpeed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraControlliVoce(bool visible);

    SchermoColora &m_schermo;
};
