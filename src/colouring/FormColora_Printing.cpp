// Printing the drawing as coloured so far: the clean copy on white, fitted to the page.
#include "FormColora.h"

#include "widgets/CornerMessage.h"
#include "PictureFile.h"

#include "state/Catalogue.h"
#include "state/Settings.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QPainter>
#include <QTimer>

void FormColora::Stampa()
{
    // 1. and 2. No menus; only the white frame with the clean copy shows.
    TogliMenu();
    Frame1->setGeometry(Client->rect());
    ShockwaveFlash2->setGeometry(Frame1->rect());
    Frame1->show();
    Frame1->raise();
    Frame1->repaint();

    // 3. and 4. The page: the drawing alone on white, drawn at the printer's own resolution.
    // The pencil is the pointer, not part of the child's work: it stays off the page.
    const QString pencil = QStringLiteral("matita");
    const bool pencilShown = ShockwaveFlash2->drawing().isVisible(pencil);
    MostraOggetto(*ShockwaveFlash2, pencil, false);
    // One name for the job, the PDF printer's file and a page kept instead, as the saved
    // pictures are named: "casa 2026-12-13 10-42".
    const QString pageFile = workFileName(ShockwaveFlash2->movie(), pictureClock()(), QStringLiteral("pdf"));
    const QString title = QFileInfo(pageFile).completeBaseName();
    const PagePainter page = [this](QPainter &painter, const QRectF &area) {
        painter.fillRect(area, Qt::white);
        ShockwaveFlash2->paintMovie(painter, area);
    };
    const bool printed = printer().printPage(title, page);
    QString savedAs;
    bool saved = false;
    if (!printed) {
        // Nothing could print: keep the page as a PDF in the user's documents.
        const QString folder = savedPagesFolder();
        savedAs = freeFilePath(folder, pageFile);
        saved = QDir().mkpath(folder) && writePagePdf(savedAs, title, page);
    }
    MostraOggetto(*ShockwaveFlash2, pencil, pencilShown);
    if (printed) {
        // 5. Leave the page on the screen a moment.
        if (!aspetta(2))
            return;
    }

    // 6. to 8. Back to the screen as it was.
    Frame1->hide();
    RimettiMenu();
    if (printed) {
        // Accepted by the system: a word in the corner, no dialog, the scan goes on.
        const QString name = printer().printerName();
        m_message->showFor(name.isEmpty() ? QStringLiteral("Stampato") : QStringLiteral("Stampato su %1").arg(name));
    } else {
        if (saved)
            dialogs().message(this,
                              QStringLiteral("Non è stato possibile stampare: il disegno è stato salvato "
                                             "nel file\n%1")
                                  .arg(QDir::toNativeSeparators(savedAs)),
                              QStringLiteral("Stampa"), MessageIcon::Information);
        else
            dialogs().message(this,
                              QStringLiteral("Non è stato possibile stampare né salvare il disegno nella "
                                             "cartella\n%1")
                                  .arg(QDir::toNativeSeparators(savedPagesFolder())),
                              QStringLiteral("Stampa"), MessageIcon::Warning);
    }
    if (Settings.InputMode > 0)
        Timer1->start();
}
