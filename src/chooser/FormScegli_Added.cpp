// A drawing just added with "Aggiungi un disegno...": found at once, on its page and lit, so
// that one click (or one choice of the scan) colours it.
#include "FormScegli.h"

#include "adddrawing/DrawingsMenu.h"
#include "widgets/CornerMessage.h"
#include "widgets/PictureBox.h"
#include "app/Screens.h"
#include "state/Catalogue.h"
#include "state/Settings.h"

void FormScegli::showAddedDrawing(QWidget *owner, const QString &path)
{
    const int index = catalogueIndexOf(path);
    if (owner == this)
        m_message->showFor(addedDrawingMessage(path));
    if (index < 0)
        return;
    ShownPage = int16_t(index / ThumbnailCount);
    m_addedCell = index % ThumbnailCount;
    showPageArrows();
    // Added from here: the page shows now. From the colouring screen it shows when the user
    // comes back, by the activation.
    if (owner == this && isVisible()) {
        ScanIndex = 0;
        ApriFileSWF();
        startScan();
        lightAddedDrawing();
    }
}

// The arrows as paging leaves them on this page; the first page keeps its next arrow.
void FormScegli::showPageArrows()
{
    m_picture1[PreviousPageCell]->setVisible(ShownPage > 0);
    m_picture1[NextPageCell]->setVisible(ShownPage == 0 || (ShownPage + 1) * ThumbnailCount < DrawingCount);
}

void FormScegli::lightAddedDrawing()
{
    const int cell = m_addedCell;
    if (cell < 0 || cell >= ThumbnailCount || !isCellShown(cell))
        return;
    if (Settings.InputMode == 0) {
        // The pointer's highlight, until the pointer moves elsewhere.
        for (int i = 0; i < CellCount; ++i)
            if (i != cell && cellColour(i) != CellBackColor)
                paintCell(i, CellBackColor);
        paintCell(cell, Settings.ScanColor);
        return;
    }
    // The scan starts on it: the next choice opens it.
    if (ScanIndex >= 0 && ScanIndex < CellCount && ScanIndex != cell)
        paintCell(ScanIndex, CellBackColor);
    ScanIndex = int16_t(cell);
    paintCell(cell, Settings.ScanColor);
}
