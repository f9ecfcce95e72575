#include "PanelScanValues.h"

#include "FrameColori.h"
#include "FrameScansione.h"
#include "FrameSensori.h"
#include "PanelControls.h"
#include "PanelWalker.h"
#include "Pannelli.h"
#include "state/DefaultPalette.h"
#include "state/Settings.h"
#include "state/SwitchNames.h"
#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"

#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>

namespace {

// The step times in quarter seconds, as the input panel's bar holds them (1 to 15 s).
constexpr int StepTimes[] = {4, 6, 8, 12, 16, 24, 32, 40, 60};
constexpr int ColourCounts[] = {2, 3, 4, 5, 6, 8, 10, 12, 16, 20};
const char *const BarPlaces[4] = {"In basso", "In alto", "A sinistra", "A destra"};
// Switches a scan can assign: pressing "Premi il sensore..." by the switch would take that
// very switch, so the scan offers the usual switch-box keys and the mouse buttons instead.
const std::pair<const char *, int> SwitchChoices[] = {
    {"Spazio", Qt::Key_Space}, {"Invio", Qt::Key_Return}, {"1", Qt::Key_1}, {"2", Qt::Key_2},
    {"F7", Qt::Key_F7},        {"F8", Qt::Key_F8},        {"Tasto sinistro del mouse", SwitchMouseLeft},
    {"Tasto destro del mouse", SwitchMouseRight}};

QString seconds(int quarters)
{
    return quarters == 4 ? QStringLiteral("1 secondo") : QLocale().toString(quarters / 4.0) + QStringLiteral(" secondi");
}

QList<OfferedValue> defaultColours()
{
    QList<OfferedValue> all;
    for (const DefaultPaletteEntry &e : DefaultPalette)
        all << OfferedValue{QString::fromUtf8(e.word.data(), qsizetype(e.word.size())).trimmed(),
                            colourFromNumber(e.colour)};
    return all;
}

} // namespace

void offriValoriScansione(Pannelli &pannelli)
{
    FrameScansione *input = pannelli.scansione;
    QList<OfferedValue> steps;
    for (int q : StepTimes)
        steps << OfferedValue{seconds(q)};
    offerValues(input->HScroll3, QStringLiteral("Velocità scansione"), steps,
                [input](int k) { input->HScroll3->setValue(StepTimes[k]); });
    offerValues(input->Command3, QStringLiteral("Colore scansione"), defaultColours(), [input](int k) {
        Settings.ScanColor = DefaultPalette[size_t(k)].colour;
        coloraBottone(input->Command3, Settings.ScanColor);
    });
    // A method chosen by the switch itself could leave the child without one.
    for (QRadioButton *method : input->Option4)
        leaveToMouse(method);

    FrameSensori *switches = pannelli.sensori;
    QList<OfferedValue> switchNames;
    for (const auto &[name, code] : SwitchChoices)
        switchNames << OfferedValue{QString::fromUtf8(name)};
    for (int which = 1; which <= 2; ++which)
        offerValues(switches->PremiSensore[size_t(which - 1)], QStringLiteral("Sensore %1").arg(which), switchNames,
                    [switches, which](int k) { switches->sensoreScelto(which, SwitchChoices[k].second); });

    FrameColori *colours = pannelli.colori;
    QList<OfferedValue> counts;
    for (int n : ColourCounts)
        counts << OfferedValue{QString::number(n)};
    offerValues(colours->HScroll1, QStringLiteral("Numero dei colori"), counts,
                [colours](int k) { colours->HScroll1->setValue(ColourCounts[k]); });
    QList<OfferedValue> places;
    for (const char *place : BarPlaces)
        places << OfferedValue{QString::fromUtf8(place)};
    offerValues(colours->Command5, QStringLiteral("Posizione barra"), places, [colours](int k) {
        // The button steps through the four places, as the mouse would press it.
        for (int i = 0; i < 4 && Settings.PaletteBarPosition != k; ++i)
            colours->Command5->click();
    });
    for (int i = 0; i < int(colours->Picture2.size()); ++i) {
        QFrame *box = colours->Picture2[size_t(i)];
        offerValues(box, QStringLiteral("Colore %1").arg(i + 1), defaultColours(), [box, i](int k) {
            const DefaultPaletteEntry &e = DefaultPalette[size_t(k)];
            Settings.PaletteColors[size_t(i)] = e.colour;
            // The word must name the new colour: the prompt for one stays with the mouse.
            Settings.ColorNames[size_t(i)] = QString::fromUtf8(e.word.data(), qsizetype(e.word.size()));
            setBackColour(box, e.colour);
        });
    }
}
