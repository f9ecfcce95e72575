#pragma once
// The switches panel, "Sensori e scansione": every key of the scanning file with a control of
// its own (named after the key), the two switches assigned by pressing them, a test area where
// the switches light up, and two presets ("Bambino piccolo", "Predefiniti"). Every change goes
// straight into ScanOptions; the exit command writes the file. The scan stops while the panel
// is open.

#include <QFrame>

#include <array>

class QLabel;
class QPushButton;
class SchermoColora;
class SwitchTest;
class SwitchWatcher;

class FrameSensori : public QFrame {
    Q_OBJECT
public:
    FrameSensori(SchermoColora &schermo, QWidget *area);

    // The control that shows and sets a key of the scanning file ("AcceptTime"); null for
    // the switches, which have the rows below.
    QWidget *controllo(const QString &key) const;

    std::array<QLabel *, 2> NomeSensore{};       // the switch's name, as the file writes it
    std::array<QPushButton *, 2> PremiSensore{}; // "Premi il sensore...": the next press is the switch
    QLabel *Avviso = nullptr;                    // what the assignment waits for or did
    SwitchTest *Prova = nullptr;
    QPushButton *BambinoPiccolo = nullptr;
    QPushButton *Predefiniti = nullptr;
    QPushButton *Chiudi = nullptr;

    void mnuSensori_Click();
    // Index 0 is Switch1, 1 is Switch2.
    void PremiSensore_Click(int Index);
    void BambinoPiccolo_Click();
    void Predefiniti_Click();
    void Chiudi_Click();

    // While the panel is open its test area and the switch assignment take the switches; a
    // scan over the panel's own controls gives them back to the scan with false.
    void ascoltaSensori(bool on);
    // Switch 1 or 2 becomes `code` (a key or a mouse code); the same switch on both swaps them.
    void sensoreScelto(int which, int code);

private:
    void buildOptions();
    void buildSwitches();
    void buildButtons();
    // Every control shows the options as they are now.
    void mostraValori();
    void smettiDiAspettare();

    SchermoColora &m_schermo;
    SwitchWatcher *m_watcher = nullptr;
};
