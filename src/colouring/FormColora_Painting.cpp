// Choosing a colour and painting with the mouse, and the region step of the scan.
#include "FormColora.h"

#include "speech/Sounds.h"
#include "Twips.h"
#include "app/Settings.h"
#include "drawing/DrawingProtocol.h"

#include <QLabel>

QString FormColora::ColoreCella(int i) const
{
    if (i < 0 || size_t(i) >= LabelColori.size())
        return QString();
    return ColoreInEsadecimale(backColour(LabelColori[i]));
}

void FormColora::LabelColori_Click(int Index)
{
    if (Settings.InputMode > 0 || Index < 0 || size_t(Index) >= LabelColori.size())
        return;
    SuonoBip();
    nameChosenColour(Index); // the spoken or the recorded word
    CurrentColorHex = ColoreCella(Index);
    Disegno().paint(QStringLiteral("matita.colore"), CurrentColorHex);
}

void FormColora::ShockwaveFlash1_FSCommand(const QString &command, const QString &)
{
    // A report shorter than its eight ignored characters names no region.
    if (Settings.InputMode > 0 || command.size() < 8)
        return;
    Disegno().paint(regionFromCommand(command) + QStringLiteral(".i"), CurrentColorHex);
    m_coloured = true;
    SuonoColora();
}

void FormColora::Colorac()
{
    SuonoBip();
    leaveRegion(ScanIndex);

    // On to the next one, after the last comes region 1.
    ScanIndex = int16_t(ScanIndex + 1);
    if (ScanIndex > RegionCount)
        ScanIndex = 1;

    const QString object = Settings.FillWholeRegion ? interiorPath(ScanIndex) : contourPath(ScanIndex);
    Disegno().apply({{DrawingCall::Show, object}, {DrawingCall::Paint, object, CurrentColorHex}});
}

void FormColora::leaveRegion(int region)
{
    if (region < 1 || region > RegionCount)
        return; // no such region: nothing is highlighted
    if (Settings.FillWholeRegion)
        Disegno().paint(interiorPath(region), RegionColors.value(region));
    else
        Disegno().show(contourPath(region), false);
}
