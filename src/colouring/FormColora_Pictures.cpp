// The "Disegni" menu and keeping the child's work: the drawing as coloured so far saved as a
// picture on Ctrl+S, and on leaving it when the scanning options ask for it.
#include "FormColora.h"

#include "widgets/CornerMessage.h"
#include "PictureFile.h"
#include "platform/Dialogs.h"
#include "adddrawing/DrawingsMenu.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "drawing/Movie.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

void FormColora::buildDrawingsMenu()
{
    // "Aggiungi un disegno..." first, then saving the child's work beside it.
    mnuDisegni = addDrawingsMenu(MenuBar, mnuImposta ? mnuImposta->menuAction() : nullptr, this);
    mnuSalva = mnuDisegni->addAction(QStringLiteral("Salva l'immagine"), QKeySequence(Qt::CTRL | Qt::Key_S), this,
                                     &FormColora::SalvaImmagine);
    mnuRicomincia = mnuDisegni->addAction(QStringLiteral("Ricomincia"), this, &FormColora::mnuRicomincia_Click);
    m_message = new CornerMessage(Client, ShockwaveFlash1);
    // The chooser opens on a drawing added from here; the corner names it at once.
    connect(&drawingsAdded(), &DrawingsAdded::added, this, [this](QWidget *owner, const QString &path) {
        if (owner == this)
            m_message->showFor(addedDrawingMessage(path));
    });
}

void FormColora::mnuRicomincia_Click()
{
    // A helper's command: one slip of the mouse must not wipe a child's sittings.
    if (dialogs().confirm(this, QStringLiteral("Ricominciare il disegno da capo? I colori dati finora si perdono."),
                          QStringLiteral("Ricomincia")))
        RicominciaDisegno();
}

void FormColora::SalvaImmagine()
{
    // The clean copy as on the printed page: the pencil is the pointer and the scan's
    // highlight on a region a question, neither is the child's work.
    const ColouringScan &scan = *m_scan;
    const int region = scan.ScanIndex;
    const bool highlighted = Settings.InputMode > 0 && scan.ScanPhase == ColouringScan::RegionPhase && region >= 1
        && region <= RegionCount;
    if (highlighted)
        clearRegionHighlight(region, Settings.FillWholeRegion);
    DrawingView &copy = *ShockwaveFlash2;
    const QString pencil = QStringLiteral("matita");
    const bool pencilShown = copy.drawing().isVisible(pencil);
    MostraOggetto(copy, pencil, false);
    const Movie *movie = copy.drawing().movie();
    const QImage picture = renderPicture(movie ? movie->stage().size() : QSizeF(),
                                         [&copy](QPainter &painter, const QRectF &area) { copy.paintMovie(painter, area); });
    MostraOggetto(copy, pencil, pencilShown);
    if (highlighted)
        showRegionHighlight(region, scan.CurrentColorHex, Settings.FillWholeRegion);

    // A child's pictures go to a folder of their own.
    QString folder = savedPicturesFolder();
    if (const auto profile = currentProfile()) {
        const QString own = profileFolderName(profile->name);
        folder += QLatin1Char('/') + (own.isEmpty() ? profile->folder : own);
    }
    const PictureSaveResult saved = savePicture(folder, copy.movie(), pictureClock()(), picture);
    if (saved.ok)
        m_message->showFor(QStringLiteral("Disegno salvato in %1").arg(QDir::toNativeSeparators(saved.path)));
    else
        m_message->showFor(QStringLiteral("Non è stato possibile salvare il disegno: %1").arg(saved.error));
}

void FormColora::salvaUscendo()
{
    if (ScanOptions.SaveOnLeave == 1 && m_coloured)
        SalvaImmagine();
}

std::function<QDateTime()> &FormColora::pictureClock()
{
    static std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
    return clock;
}
