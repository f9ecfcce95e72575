#pragma once
// The switches panel's test area ("Prova"): a lamp for each switch, lit while the switch is
// held. With AcceptTime a press lights its lamp only once it has been held that long, as the
// scan counts it; until then the lamp shows the press as held, not yet counted, so a helper
// sees at once whether a switch works and whether AcceptTime hides its presses.

#include <QFrame>
#include <QTimer>

#include <array>

class QLabel;

class SwitchTest : public QFrame {
    Q_OBJECT
public:
    SwitchTest(QWidget *parent, const QRect &twips);

    enum class Lamp { Off, Held, Lit };

    QLabel *Titolo = nullptr;
    std::array<QLabel *, 2> Lampada{};
    QLabel *NotaAccettazione = nullptr; // AcceptTime, shown whenever it is not 0

    // which: 1 the step switch, 2 the choose switch.
    void pressed(int which);
    void released(int which);
    Lamp lamp(int which) const { return m_lamps[index(which)]; }
    // Every lamp off, the timers stopped.
    void clear();
    // The switches' names and the AcceptTime note as the options now are.
    void refresh();

private:
    static size_t index(int which) { return which == 2 ? 1 : 0; }
    void setLamp(size_t i, Lamp lamp);

    std::array<Lamp, 2> m_lamps{Lamp::Off, Lamp::Off};
    std::array<QTimer, 2> m_accept;
};
