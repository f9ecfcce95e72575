// Choosing a colour and painting with the mouse; the region step belongs to the scan.
#include "FormColora.h"

#include "speech/Sounds.h"
#include "Twips.h"
#include "state/Settings.h"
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
    // While a finished drawing celebrates the mouse waits too.
    if (Settings.InputMode > 0 || Index < 0 || size_t(Index) >= LabelColori.size() || m_celebrating)
        return;
    SuonoBip();
    nameChosenColour(Index); // the spoken or the recorded word
    announceChosenColour(Index, true);
    m_scan->CurrentColorHex = ColoreCella(Index);
    Disegno().paint(QStringLiteral("matita.colore"), m_scan->CurrentColorHex);
}

void FormColora::ShockwaveFlash1_FSCommand(const QString &command, const QString &)
{
    // A report shorter than its eight ignored characters names no region.
    if (Settings.InputMode > 0 || command.size() < 8 || m_celebrating)
        return;
    const QString region = regionFromCommand(command);
    Disegno().paint(region + QStringLiteral(".i"), m_scan->CurrentColorHex);
    SuonoColora();
    bool isNumber = false;
    const int n = region.toInt(&isNumber);
    // RegionColors is the scan's record and the mouse leaves it alone; the child's work is kept.
    if (isNumber) {
        keepColour(n, m_scan->CurrentColorHex);
        recordColouring(n, m_scan->CurrentColorHex);
    } else {
        m_coloured = true;
    }
}

void FormColora::Colorac() { m_scan->Colorac(); }
