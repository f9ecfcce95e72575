/*
 * Shows a title, a lamp for each switch and a note on AcceptTime, and moves each lamp between off,
 * held and lit as pressed and released are called. Each lamp has its own single-shot timer that
 * lights a held lamp once AcceptTime milliseconds pass; a release or clear stops it and turns the
 * lamp off. refresh re-reads the switch codes and AcceptTime from ScanOptions without changing any
 * lamp's state.
 */
#include "SwitchTest.h"

#include "PanelControls.h"
#include "state/ScanOptions.h"
#include "state/SwitchNames.h"

#include <QLabel>
#include <QLocale>

namespace {

// Indexed by int(Lamp), so the order must stay Off, Held, Lit.
const char *const LampStyles[3] = {
    "background: #d8d8d8; color: #404040; border: 2px solid #808080;", // off
    "background: #ffd24d; color: black; border: 2px solid #a07000;",   // held, not yet counted
    "background: #2fd23a; color: black; border: 2px solid #106010;",   // lit
};

} // namespace

SwitchTest::SwitchTest(QWidget *parent, const QRect &twips)
    : QFrame(parent)
{
    posiziona(this, QStringLiteral("Prova"), twips);
    setFrameShape(QFrame::Box);
    const QFont font = carattere(QStringLiteral("Arial"), 12);

    Titolo = nuovaEtichetta(this, QStringLiteral("Titolo"), {120, 60, twips.width() - 240, 330},
                            QStringLiteral("Prova: premi i sensori"));
    Titolo->setFont(font);

    // Margins of 120 twips to the left, between and to the right take 360. For a width of 3000,
    // each lamp is 1320 wide and the second starts at 1560.
    const int lampWidth = (twips.width() - 360) / 2;
    for (size_t i = 0; i < 2; ++i) {
        QLabel *lamp = nuovaEtichetta(this, QStringLiteral("Lampada_%1").arg(i + 1),
                                      {120 + int(i) * (lampWidth + 120), 420, lampWidth, 540});
        lamp->setAlignment(Qt::AlignCenter);
        lamp->setFont(font);
        Lampada[i] = lamp;
        m_accept[i].setSingleShot(true);
        m_accept[i].setTimerType(Qt::PreciseTimer);
        // i is captured by value, so each timer lights only its own lamp.
        connect(&m_accept[i], &QTimer::timeout, this, [this, i] { setLamp(i, Lamp::Lit); });
        setLamp(i, Lamp::Off);
    }

    NotaAccettazione = nuovaEtichetta(this, QStringLiteral("NotaAccettazione"), {120, 990, twips.width() - 240, 300});
    NotaAccettazione->setFont(font);
    refresh();
}

void SwitchTest::pressed(int which)
{
    const size_t i = index(which);
    // A further press while held or lit neither restarts the timer nor dims the lamp.
    if (m_lamps[i] != Lamp::Off)
        return;
    // An AcceptTime of 0 or below lights the lamp at once, with no held stage.
    if (ScanOptions.AcceptTime <= 0) {
        setLamp(i, Lamp::Lit);
        return;
    }
    setLamp(i, Lamp::Held);
    m_accept[i].start(ScanOptions.AcceptTime);
}

void SwitchTest::released(int which)
{
    const size_t i = index(which);
    // Stopping the timer first means a release before AcceptTime never lets the lamp turn lit.
    m_accept[i].stop();
    setLamp(i, Lamp::Off);
}

void SwitchTest::clear()
{
    for (size_t i = 0; i < 2; ++i) {
        m_accept[i].stop();
        setLamp(i, Lamp::Off);
    }
}

void SwitchTest::setLamp(size_t i, Lamp lamp)
{
    m_lamps[i] = lamp;
    QLabel *label = Lampada[i];
    label->setStyleSheet(QString::fromLatin1(LampStyles[int(lamp)]));
    // Lamp 0 names Switch1, lamp 1 names Switch2.
    const int code = i == 0 ? ScanOptions.Switch1 : ScanOptions.Switch2;
    const QString name = QString::fromLatin1(switchName(code));
    const QString state = lamp == Lamp::Held ? QStringLiteral(" (premuto)") : QString();
    // %2 takes the held marker and %3 the name, giving for instance "Sensore 1 (premuto)" above
    // the switch's name.
    label->setText(QStringLiteral("Sensore %1%2\n%3").arg(i + 1).arg(state, name));
    label->setAccessibleName(label->text());
}

void SwitchTest::refresh()
{
    for (size_t i = 0; i < 2; ++i)
        setLamp(i, m_lamps[i]);
    // Milliseconds become seconds with two decimals in the user's locale: 1500 shows as 1.50 or
    // 1,50.
    NotaAccettazione->setText(QStringLiteral("Il sensore conta dopo ") + QLocale().toString(ScanOptions.AcceptTime / 1000.0, 'f', 2)
                              + QStringLiteral(" s premuto"));
    NotaAccettazione->setVisible(ScanOptions.AcceptTime != 0);
}
