// Page loading, recolouring, paging and opening the chosen drawing.
#include "FormScegli.h"

#include "widgets/PictureBox.h"
#include "app/Attendi.h"
#include "state/Catalogue.h"
#include "state/DrawingTitle.h"
#include "state/KeptWork.h"
#include "state/ScanOptions.h"
#include "app/Screens.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

#include <QEvent>
#include <QTimer>

void FormScegli::ApriFileSWF()
{
    const QPointer<FormScegli> alive(this);
    m_frame1->show();
    for (int s = 0; s < ThumbnailCount; ++s) {
        m_picture1[s]->setBackColor(CellBackColor);
        const int n = ShownPage * 6 + s;
        // Entries past the catalogue's last index count as empty.
        const QString name = (n >= 0 && n < MaxDrawings) ? DrawingFiles[n] : QString();
        MoviePath = catalogueEntryPath(n);
        if (!name.trimmed().isEmpty()) {
            // A missing or broken file leaves the view empty with no regions; paging goes on.
            m_views[s]->setMovie(MoviePath);
            m_picture1[s]->setAccessibleName(spokenDrawingName(name));
            ThumbRegionCounts[s] = ContaRegioni(*m_views[s]);
            m_picture1[s]->show();
        } else {
            m_picture1[s]->hide();
        }
    }
    // Events go on during the settle time: clicks, keys and ticks may run in here.
    Attendi(0.5);
    if (!alive)
        return;
    ImpostaColoriDisegno();
    m_frame1->hide();
    update();
}

void FormScegli::ImpostaColoriDisegno()
{
    for (int s = 0; s < ThumbnailCount; ++s) {
        if (m_picture1[s]->isHidden())
            continue;
        DrawingView &view = *m_views[s];
        for (int k = 1; k <= ThumbRegionCounts[s]; ++k) {
            ColoraOggetto(view, interiorPath(k), SchemeFillHex);
            MostraOggetto(view, contourPath(k), false);
        }
        view.setBGColor(SchemeFillHex);
        ColoraOggetto(view, QStringLiteral("profilo"), SchemeOutlineHex);
        MostraOggetto(view, QStringLiteral("matita"), false);
        showKeptWork(s);
    }
}

// The child's colours on the thumbnail: the chooser is the child's gallery.
void FormScegli::showKeptWork(int slot)
{
    const int n = ShownPage * 6 + slot;
    if (ScanOptions.KeepWork != 1 || n < 0 || n >= DrawingCount)
        return;
    const RegionColours kept = readKeptWork(catalogueEntryPath(n), keptWorkPathOf(n));
    for (auto it = kept.cbegin(); it != kept.cend() && it.key() <= ThumbRegionCounts[slot]; ++it)
        ColoraOggetto(*m_views[slot], interiorPath(it.key()), ColoreInEsadecimale(it.value().number()));
}

void FormScegli::PaginaPrecedente()
{
    m_addedCell = -1;
    --ShownPage;
    m_picture1[NextPageCell]->show();
    if (ShownPage == 0)
        m_picture1[PreviousPageCell]->hide();
    ApriFileSWF();
}

void FormScegli::PaginaSuccessiva()
{
    m_addedCell = -1;
    ++ShownPage;
    m_picture1[PreviousPageCell]->show();
    if ((ShownPage + 1) * 6 >= DrawingCount)
        m_picture1[NextPageCell]->hide();
    ApriFileSWF();
}

void FormScegli::ApriDisegno(int slot)
{
    m_addedCell = -1;
    SelectedDrawing = int16_t(ShownPage * 6 + slot);
    if (!m_colouring) {
        const auto factory = colouringScreenFactory();
        if (!factory)
            return;
        m_colouring = factory();
        if (!m_colouring)
            return;
        watchColouringScreen(m_colouring);
    }
    // Over the chooser, not modal; the chooser stays loaded underneath.
    m_colouring->show();
    m_colouring->raise();
    m_colouring->activateWindow();
}

// When the colouring screen goes away the chooser takes the focus back, so that its
// activation reloads the page even where the window system does not hand it over.
void FormScegli::watchColouringScreen(QWidget *screen)
{
    screen->installEventFilter(this);
    connect(screen, &QObject::destroyed, this, &FormScegli::takeBackTheFocus, Qt::QueuedConnection);
}

void FormScegli::takeBackTheFocus()
{
    if (m_colouring && m_colouring->isVisible())
        return;
    if (!isVisible())
        return;
    raise();
    activateWindow();
}
