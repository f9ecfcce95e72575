// Loading the chosen drawing into both views and preparing it in the contrast scheme.
#include "FormColora.h"

#include "Twips.h"
#include "state/Catalogue.h"
#include "app/Screens.h"
#include "state/Settings.h"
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

    Picture1->hide();
}
