// The settings panels open from the menus; each is a frame of this screen, which they see
// through the narrow view below.
#include "FormColora.h"

#include "Twips.h"
#include "state/Settings.h"
#include "view/DrawingView.h"
#include "panels/FrameBambini.h"
#include "panels/FrameColori.h"
#include "panels/FrameInfo.h"
#include "panels/FrameScansione.h"
#include "panels/FrameSensori.h"
#include "panels/FrameVoce.h"
#include "panels/Pannelli.h"
#include "panels/SchermoColora.h"

#include <QTimer>

namespace {

// Adapts the form to the panels' SchermoColora interface: each call goes straight to the matching
// member of the form, so the panels reach the screen only through this narrow set.
class SchermoDiFormColora final : public SchermoColora {
public:
    explicit SchermoDiFormColora(FormColora &form) : m_form(form) {}

    QWidget *finestra() override { return &m_form; }
    QWidget *area() override { return m_form.Client; }
    void fermaTimer() override { m_form.Timer1->stop(); }
    void avviaTimer() override { m_form.Timer1->start(); }
    // Only input mode 2 takes the speed here; other modes leave the timer's interval alone.
    // Example: ScanSpeed 4 gives 4 × 250 = 1000 ms.
    void applicaVelocitaScansione() override
    {
        if (Settings.InputMode == 2)
            m_form.Timer1->setInterval(Settings.ScanSpeed * 250);
    }
    void scansioneSuUnaCella() override { m_form.scan().keepOnACell(); }
    void ImpostaColoriDisegno() override { m_form.ImpostaColoriDisegno(); }
    void ImpostaColori() override { m_form.ImpostaColori(); }
    void SistemaShape() override { m_form.SistemaShape(); }
    void ImpostaInput() override { m_form.ImpostaInput(); }
    void adattaScritte() override { m_form.adattaScritte(); }
    void coloraMatita() override { m_form.Disegno().paint(QStringLiteral("matita.colore"), m_form.scan().CurrentColorHex); }
    double coloreCopertura() const override { return backColour(m_form.Picture1); }
    void ricominciaDisegno() override { m_form.RicominciaDisegno(); }

private:
    // Held by reference: the form owns this object through m_schermo, so the form outlives it.
    FormColora &m_form;
};

} // namespace

void FormColora::buildPanels()
{
    // The screen view is made first because Pannelli is built on a reference to it.
    m_schermo = std::make_unique<SchermoDiFormColora>(*this);
    m_pannelli = std::make_unique<Pannelli>(*m_schermo);
    buildSettingsScan();
}

// These menu handlers use m_pannelli unchecked, so they need buildPanels to have run.
void FormColora::mnuColori_Click() { m_pannelli->colori->mnuColori_Click(); }
void FormColora::mnuScansione_Click() { m_pannelli->scansione->mnuScansione_Click(); }
void FormColora::mnuvoce_Click() { m_pannelli->voce->mnuvoce_Click(); }
void FormColora::mnuSensori_Click() { m_pannelli->sensori->mnuSensori_Click(); }
void FormColora::mnuBambini_Click() { m_pannelli->bambini->mnuBambini_Click(); }
void FormColora::mnudoc_Click() { m_pannelli->info->mnudoc_Click(); }
void FormColora::mnuabout_Click() { m_pannelli->info->mnuabout_Click(); }

// Before buildPanels, m_pannelli is null: this and the calls below do nothing or report false.
void FormColora::ImpostaAnteprimaSchema()
{
    if (m_pannelli)
        m_pannelli->colori->ImpostaAnteprimaSchema();
}

bool FormColora::PannelloFermaScansione() const { return m_pannelli && m_pannelli->fermaScansione(); }
bool FormColora::PannelloAperto() const { return m_pannelli && m_pannelli->aperto(); }

void FormColora::TastoNelPannello(int key)
{
    if (m_pannelli)
        m_pannelli->tasto(key);
}
