// Loading the chosen drawing into both views and preparing it in the contrast scheme.
#include "FormColora.h"

#include "Twips.h"
#include "WorkKeeper.h"
#include "state/KeptWork.h"
#include "state/ScanOptions.h"
#include "state/Catalogue.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

#include <QPointer>

#include <algorithm>

namespace {

// The scheme in use; an edited settings file may hold a number without one.
ContrastSchemeColours schemeColours()
{
    return contrastScheme(Settings.ContrastScheme).value_or(*contrastScheme(0));
}

// Regions 1 to 50 always have a slot; a drawing with more regions gets one per region.
constexpr int MinRegionSlots = 51;

} // namespace

void FormColora::ApriFileSWF()
{
    // 1. and 2. The cover in the panel colour, over the drawing while it loads.
    const ContrastSchemeColours scheme = schemeColours();
    setBackColour(Picture1, scheme.panelColour);
    Picture1->show();
    Picture1->raise();

    // 3. and 4. Both views load the chosen drawing.
    const int chosen = SelectedDrawing;
    const QString moviePath = chosen >= 0 && chosen < MaxDrawings ? catalogueEntryPath(chosen) : QString();
    Disegno().load(moviePath);
    nameDrawingForReaders(moviePath);
    const QString keptPath = moviePath.isEmpty() ? QString() : keptWorkPathOf(chosen);
    m_keeper = std::make_unique<WorkKeeper>(moviePath, keptPath, ScanOptions.KeepWork == 1 && !moviePath.isEmpty());

    // 5. and 6. Count the regions at once, hide their contours, record the fill.
    RegionCount = ContaRegioni(*ShockwaveFlash1);
    const int regions = std::max<int>(0, RegionCount);
    RegionColors = QList<QString>(std::max(MinRegionSlots, regions + 1));
    for (int n = 1; n <= regions; ++n) {
        Disegno().show(contourPath(n), false);
        RegionColors[n] = scheme.fill;
    }
    m_record.reset(regions, scheme.fill);
    m_scan->regionsChanged();

    // 7. to 9. Input set-up, let the movie settle, then the scheme.
    QPointer<FormColora> self(this);
    ImpostaInput();
    if (!self || !aspetta(0.5))
        return;
    ImpostaColoriDisegno();
}

void FormColora::ImpostaColoriDisegno()
{
    ImpostaAnteprimaSchema();
    const ContrastSchemeColours scheme = schemeColours();
    setBackColour(Picture1, scheme.panelColour);

    for (int n = 1; n <= RegionCount; ++n)
        Disegno().paint(interiorPath(n), scheme.fill);

    // The outline and the backgrounds: black behind the shown drawing, white on the page.
    Disegno().paintWithBackgrounds(QStringLiteral("profilo"), scheme.outline, QStringLiteral("000000"),
                                   QStringLiteral("FFFFFF"));
    applyKeptWork();

    Picture1->hide();
}

void FormColora::applyKeptWork()
{
    if (!m_keeper)
        return;
    const RegionColours &kept = m_keeper->colours();
    for (auto it = kept.cbegin(); it != kept.cend() && it.key() <= RegionCount; ++it) {
        const QString colour = ColoreInEsadecimale(it.value().number());
        Disegno().paint(interiorPath(it.key()), colour);
        RegionColors[it.key()] = colour;
        m_record.restore(it.key(), colour);
    }
}

void FormColora::keepColour(int region, const QString &colour)
{
    if (!m_keeper || region < 1 || region > RegionCount)
        return;
    if (const auto rgb = colourFromText(colour))
        m_keeper->coloured(region, ColourNumber::fromRgb(*rgb));
}

void FormColora::RicominciaDisegno()
{
    const QString fill = schemeColours().fill;
    for (int n = 1; n <= RegionCount; ++n) {
        Disegno().paint(interiorPath(n), fill);
        RegionColors[n] = fill;
    }
    m_coloured = false;
    if (m_keeper)
        m_keeper->startAgain();
}
