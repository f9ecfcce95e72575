/*
 * Builds the information panel and its handlers: two labels filled from fixed credit and terms
 * texts each time the panel opens, two vector pictures and a close button. mnuabout_Click opens
 * the panel over the screen and stops the scan; Command4_Click hides it and restarts the scan only
 * in a scanning input mode. A left click on the first picture, caught in eventFilter, opens a PDF
 * from the program's folder, and the menu's documentation entry opens another the same way.
 */
#include "FrameInfo.h"

#include "PanelControls.h"
#include "SchermoColora.h"
#include "widgets/SvgImage.h"
#include "state/ProgramFolder.h"
#include "state/Settings.h"
#include "view/WidgetColour.h"
#include "platform/Dialogs.h"

#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

constexpr double PanelColour = 12648447; // light yellow, 0x00C0FFFF
constexpr double White = 16777215;

// The pointing hand over the first picture; its fingertip, the hot spot, at (11, 1).
QCursor manina()
{
    // Drawn on a transparent 32 by 32 pixmap; when the picture cannot be loaded the system
    // pointing hand is used instead.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QSvgRenderer picture(picturePath(QStringLiteral("puntatore")));
    if (!picture.isValid())
        return QCursor(Qt::PointingHandCursor);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // render with no target rectangle fills the whole 32 by 32 pixmap, whatever the picture's own
    // size.
    picture.render(&painter);
    return QCursor(pixmap, 11, 1);
}

} // namespace

FrameInfo::FrameInfo(SchermoColora &schermo, QWidget *area)
    : QFrame(area)
    , m_schermo(schermo)
{
    setObjectName(QStringLiteral("FrameInfo"));
    preparaPannello(this, area);
    setBackColour(this, PanelColour);

    Label4 = nuovaEtichetta(this, QStringLiteral("Label4"), {480, 1560, 5055, 1815});
    setBackColour(Label4, PanelColour);
    Label4->setFont(carattere(QStringLiteral("Arial"), 12));
    Label3 = nuovaEtichetta(this, QStringLiteral("Label3"), {480, 3960, 5055, 1575});
    setBackColour(Label3, White);
    Label3->setFont(carattere(QStringLiteral("Arial"), 12));

    Image4 = new SvgImage(QStringLiteral("crediti1"), this, SvgImage::Fit::Stretch);
    posiziona(Image4, QStringLiteral("Image4"), {360, 360, 1575, 615});
    // Only this picture gets the custom pointer and the event filter, which marks it as the one
    // that can be clicked.
    Image4->setCursor(manina());
    Image4->installEventFilter(this);
    Image5 = new SvgImage(QStringLiteral("crediti2"), this, SvgImage::Fit::Stretch);
    posiziona(Image5, QStringLiteral("Image5"), {6000, 600, 1815, 1695});

    Command4 = new QPushButton(QStringLiteral("Chiudi"), this);
    posiziona(Command4, QStringLiteral("Command4"), {5640, 4560, 2655, 975});
    Command4->setFont(carattere(QStringLiteral("Arial"), 14));
    connect(Command4, &QPushButton::clicked, this, &FrameInfo::Command4_Click);
}

QString FrameInfo::testoCrediti()
{
    const QString crlf = QStringLiteral("\r\n");
    // Built fresh on each call; mnuabout_Click sets both texts every time the panel opens.
    return QStringLiteral("Software di") + crlf
        + QStringLiteral(" Chiara Benedetti - chiara.benedetti@velmora.example") + crlf
        + QStringLiteral(" Paolo Velmora - www.velmora.example - info@velmora.example") + crlf
        + QLatin1Char(' ') + QString(47, QLatin1Char('-')) + crlf
        + QStringLiteral(" Molti disegni vengono dal laboratorio di disegno per le scuole di Velmora: "
                         "www.velmora.example/disegni") + crlf;
}

QString FrameInfo::testoCondizioni()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Tingolo è gratuito e può essere copiato e distribuito liberamente.") + crlf
        + QStringLiteral("Non è consentito venderlo né modificarlo senza il permesso degli autori.") + crlf
        + QStringLiteral("Gli autori non rispondono di danni derivanti dall'uso del programma.");
}

void FrameInfo::mnuabout_Click()
{
    // 1. to 4. Over the whole screen, in front, the texts rebuilt; 5. the scan stops.
    apriSopra(this);
    Label4->setText(testoCrediti());
    Label3->setText(testoCondizioni());
    m_schermo.fermaTimer();
}

void FrameInfo::mnudoc_Click()
{
    // mnudoc_Click and Image4_Click differ only in the file name they open from programFolder().
    ApriDocumento(m_schermo.finestra(), programFolder() + QStringLiteral("/tingolo.pdf"));
}

void FrameInfo::Image4_Click()
{
    ApriDocumento(m_schermo.finestra(), programFolder() + QStringLiteral("/documento.pdf"));
}

void FrameInfo::Command4_Click()
{
    hide();
    // InputMode 0 is the mouse, where no scan timer runs.
    if (Settings.InputMode > 0)
        m_schermo.avviaTimer();
}

bool FrameInfo::eventFilter(QObject *watched, QEvent *event)
{
    // A left click on Image4 opens the guide and is consumed; any other event goes on to QFrame.
    if (clicSinistro(Image4, watched, event)) {
        Image4_Click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
