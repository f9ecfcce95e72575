#include "FormScegli.h"

#include "adddrawing/DrawingsMenu.h"
#include "widgets/AccessibleControls.h"
#include "widgets/ArrowImage.h"
#include "widgets/CornerMessage.h"
#include "state/ProfileLock.h"
#include "state/SharedDrawings.h"
#include "widgets/HighlightRing.h"
#include "widgets/KeyReceiver.h"
#include "widgets/PictureBox.h"
#include "app/ExitSequence.h"
#include "app/Screens.h"
#include "state/Settings.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

#include <QEvent>
#include <QScreen>

namespace {
// Design of the screen, in twips.
constexpr QSize DesignSize(8310, 6555);
constexpr int Columns[3] = {120, 2880, 5640};
constexpr int Rows[2] = {120, 2520};
constexpr QSize CellSize(2550, 2250);
constexpr QRect ViewInCell(150, 150, 2200, 1900);
constexpr QRect ViewInCell2(120, 120, 2205, 1905);
constexpr QRect PreviousCell(1560, 5040, 1815, 1245);
constexpr QRect NextCell(4200, 5040, 1815, 1245);
constexpr QRect ArrowInCell(240, 120, 1335, 945);
} // namespace

FormScegli::FormScegli(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormScegli"));
    setWindowTitle(QStringLiteral("Tingolo"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setMouseTracking(true);
    setDesignSize(this, DesignSize);
    createControls();
    connectMouse();
    setChooserScreen(this);
    Form_Load();
}

FormScegli::~FormScegli() = default;

// Creation order is the stacking order from the bottom: thumbnails, cover, previous-page
// cell, next-page cell, key receivers.
void FormScegli::createControls()
{
    for (int i = 0; i < ThumbnailCount; ++i) {
        auto *cell = new PictureBox(this);
        cell->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        setDesign(cell, QRect(QPoint(Columns[i % 3], Rows[i / 3]), CellSize));
        m_picture1[i] = cell;

        auto *view = new DrawingView(cell);
        view->setObjectName(QStringLiteral("ShockwaveFlash1_%1").arg(i));
        setDesign(view, i == 2 ? ViewInCell2 : ViewInCell);
        m_views[i] = view;
    }

    m_frame1 = new PictureBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    setDesign(m_frame1, QRect(QPoint(0, 0), DesignSize)); // keeps covering the screen
    m_frame1->hide();

    const auto arrowCell = [this](int cell, const QRect &design, ArrowImage::Direction direction) {
        auto *box = new PictureBox(this);
        box->setObjectName(QStringLiteral("Picture1_%1").arg(cell));
        setDesign(box, design);
        m_picture1[cell] = box;
        auto *image = new ArrowImage(direction, box);
        image->setObjectName(QStringLiteral("Image1_%1").arg(cell - PreviousPageCell));
        setDesign(image, ArrowInCell);
        m_image1[cell - PreviousPageCell] = image;
    };
    arrowCell(PreviousPageCell, PreviousCell, ArrowImage::Direction::Left);
    arrowCell(NextPageCell, NextCell, ArrowImage::Direction::Right);
    m_picture1[PreviousPageCell]->hide();
    m_ring = new HighlightRing(this);
    m_ring->setObjectName(QStringLiteral("CellRing"));

    // Placed right of the visible area: they only take the keys.
    m_manual = new KeyReceiver(this);
    m_manual->setObjectName(QStringLiteral("PictureScansioneManuale"));
    setDesign(m_manual, QRect(9480, 1440, 615, 495));
    m_automatic = new KeyReceiver(this);
    m_automatic->setObjectName(QStringLiteral("PictureScansioneAutomatica"));
    setDesign(m_automatic, QRect(9480, 2280, 495, 495));
    createScan();
    addDrawingShortcut(this);
    m_message = new CornerMessage(this, m_frame1);
    describeForReaders();
    connect(&drawingsAdded(), &DrawingsAdded::added, this, &FormScegli::showAddedDrawing);
}

void FormScegli::Form_Load()
{
    m_resize = std::make_unique<clsResize>();
    m_resize->setSourceForm(this);
    m_resize->SizeFormToScreen(75);
    // The exit sequence releases the scaler before the program ends.
    addExitRelease([form = QPointer<FormScegli>(this)] {
        if (form)
            form->m_resize.reset();
    });
}

void FormScegli::Form_Resize()
{
    if (m_resize)
        m_resize->ResizeControls();
}

void FormScegli::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool FormScegli::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        const bool handled = QWidget::event(e);
        Form_Activate();
        return handled;
    }
    if (e->type() == QEvent::WindowDeactivate) {
        const bool handled = QWidget::event(e);
        Form_Deactivate();
        return handled;
    }
    return QWidget::event(e);
}

void FormScegli::Form_Activate()
{
    // 1. The whole display.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    if (!(windowState() & Qt::WindowFullScreen))
        setWindowState(windowState() | Qt::WindowFullScreen);
    // LargeText may have changed on the other screen, without a change of size.
    if (m_resize)
        m_resize->ScaleFonts();

    // 2. The contrast scheme; any other value keeps what was there.
    if (const auto scheme = contrastScheme(Settings.ContrastScheme)) {
        CellBackColor = scheme->panelColour;
        SchemeFillHex = scheme->fill;
        SchemeOutlineHex = scheme->outline;
    }

    // 3. The cover over the whole screen, in the cells' colour.
    m_frame1->setGeometry(rect());
    m_frame1->setBackColor(CellBackColor);

    // 4, 5.
    ScanIndex = 0;
    ApriFileSWF();

    // 6. The scanning timer and the start of a scan.
    startScan();
    lightAddedDrawing();

    // For the helper: a child open on another computer, a shared folder that did not answer.
    QStringList notices{takeProfileNotice(), takeSharedFoldersNotice()};
    notices.removeAll(QString());
    if (!notices.isEmpty())
        m_message->showFor(notices.join(QLatin1Char('\n')), 10000);
}

// A reader sees the drawings as a list of items named after them, the two arrows as buttons;
// the thumbnails, the cover and the highlight are pictures of what those say.
void FormScegli::describeForReaders()
{
    describeControl(this, QAccessible::Window);
    for (int i = 0; i < ThumbnailCount; ++i) {
        describeControl(m_picture1[i], QAccessible::ListItem);
        hideFromReaders(m_views[i]);
    }
    describeControl(m_picture1[PreviousPageCell], QAccessible::PushButton, QStringLiteral("Disegni precedenti"));
    describeControl(m_picture1[NextPageCell], QAccessible::PushButton, QStringLiteral("Disegni successivi"));
    hideFromReaders(m_frame1);
}

bool FormScegli::isCellShown(int cell) const { return !m_picture1[cell]->isHidden(); }
double FormScegli::cellColour(int cell) const { return m_picture1[cell]->BackColor(); }
void FormScegli::paintCell(int cell, double colour)
{
    m_picture1[cell]->setBackColor(colour);
    ringCell(cell, colour);
}

void FormScegli::chooseCell(int cell)
{
    if (cell == PreviousPageCell)
        PaginaPrecedente();
    else if (cell == NextPageCell)
        PaginaSuccessiva();
    else if (cell >= 0 && cell < ThumbnailCount)
        ApriDisegno(cell);
}

FormScegli *formScegli()
{
    static QPointer<FormScegli> form;
    if (!form)
        form = new FormScegli;
    return form;
}
