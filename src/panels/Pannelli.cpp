/*
 * Creates the six settings panels on the screen's inner area and answers questions about them as a
 * group. Open means not hidden, and the panel in front is found from the order of the area's
 * children. tasto() closes that front panel through its own closing handler, so a switch user can
 * always leave. scansionabili() gives the settings scan five of the panels; the information panel
 * is not among them.
 */
#include "Pannelli.h"

#include "FrameBambini.h"
#include "FrameColori.h"
#include "FrameInfo.h"
#include "FrameScansione.h"
#include "FrameSensori.h"
#include "FrameVoce.h"
#include "SchermoColora.h"

#include <QPushButton>
#include <QToolButton>
#include <QWidget>

Pannelli::Pannelli(SchermoColora &schermo)
{
    QWidget *area = schermo.area();
    colori = new FrameColori(schermo, area);
    // Needs colori's Label1, so colori has to be built first.
    scansione = new FrameScansione(schermo, area, colori->Label1);
    voce = new FrameVoce(schermo, area);
    info = new FrameInfo(schermo, area);
    sensori = new FrameSensori(schermo, area);
    bambini = new FrameBambini(schermo, area);
}

bool Pannelli::fermaScansione() const
{
    // The voice panel is not counted here, so the scanning ticks go on while it alone is open;
    // aperto() does count it.
    return !colori->isHidden() || !scansione->isHidden() || !info->isHidden() || !sensori->isHidden()
        || !bambini->isHidden();
}

bool Pannelli::aperto() const { return fermaScansione() || !voce->isHidden(); }

QFrame *Pannelli::davanti() const
{
    // The last shown among the area's children is the one drawn on top.
    const QObjectList &children = colori->parentWidget()->children();
    // All six panels were created on the same area, so colori's parent's children hold them all;
    // the first panel found from the end that is not hidden is returned.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        for (QFrame *panel : {static_cast<QFrame *>(colori), static_cast<QFrame *>(scansione),
                              static_cast<QFrame *>(voce), static_cast<QFrame *>(info),
                              static_cast<QFrame *>(sensori), static_cast<QFrame *>(bambini)}) {
            if (*it == panel && !panel->isHidden())
                return panel;
        }
    }
    return nullptr;
}

void Pannelli::tasto(int key)
{
    // The scan hands over its own codes, 32 for the step switch and 13 for the choose switch.
    constexpr int ScanChooseCode = 13;
    // Qt::Key_Space is 32, so the step code passes with it; 13 differs from Qt's Return and Enter
    // codes and needs its own test. Every other key is ignored.
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter && key != ScanChooseCode)
        return;
    QFrame *front = davanti();
    // Each branch calls the click handler of that panel's closing button, as if the user had
    // pressed it.
    if (front == colori)
        colori->Command1_Click();
    else if (front == scansione)
        scansione->Command2_Click();
    else if (front == voce)
        voce->BottoneEsci_Click();
    else if (front == info)
        info->Command4_Click();
    else if (front == sensori)
        sensori->Chiudi_Click();
    else if (front == bambini)
        bambini->Chiudi_Click();
}

std::vector<Pannelli::Scansionabile> Pannelli::scansionabili() const
{
    // The order of this list is the order in which the scan offers the panels.
    return {
        {QStringLiteral("Colori"), colori, [this] { colori->mnuColori_Click(); }, colori->Command1},
        {QStringLiteral("Input"), scansione, [this] { scansione->mnuScansione_Click(); }, scansione->Command2},
        {QStringLiteral("Suoni e voce"), voce, [this] { voce->mnuvoce_Click(); }, voce->BottoneEsci},
        // Opened by the scan, the panel's switches go back to the scan (no lamps, no capture).
        {QStringLiteral("Sensori e scansione"), sensori,
         [this] {
             sensori->mnuSensori_Click();
             sensori->ascoltaSensori(false);
         },
         sensori->Chiudi},
        {QStringLiteral("Bambini"), bambini, [this] { bambini->mnuBambini_Click(); }, bambini->Chiudi},
    };
}
