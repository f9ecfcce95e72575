#include "FormColora.h"

#include "PaletteGeometry.h"
#include "SettingsScanView.h"
#include "WorkKeeper.h"
#include "assets/Pictures.h"
#include "widgets/AccessibleControls.h"
#include "widgets/SvgImage.h"
#include "Twips.h"
#include "app/Attendi.h"
#include "app/ExitSequence.h"
#include "state/Settings.h"
#include "platform/clsResize.h"
#include "widgets/PressThenRelease.h"
#include "view/DrawingView.h"
#include "speech/Speech.h"
#include "drawing/DrawingProtocol.h"
#include "panels/Pannelli.h"
#include "panels/SchermoColora.h"

#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>


namespace {

QPointer<FormColora> &current()
{
    static QPointer<FormColora> form;
    return form;
}

// Design rectangles (twips) of the controls that have one of their own.
constexpr TwipsRect PrintFrameRect{0, 0, 8895, 6375};
constexpr TwipsRect MenuPanelRect{0, 0, DesignWidth, DesignHeight};
constexpr TwipsRect KeyReceiverRect{0, 0, 15, 15};

// The drawing, its cover and the bar with its cells are placed by the palette layout from the
// layout rectangles; the scaler leaves them alone, so that hiding the menus to print does
// not throw them back to the bottom-bar design.
const QString LaidOutByBar = QStringLiteral("@");

} // namespace

FormColora *formColora() { return current(); }

FormColora::FormColora(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormColora"));
    setWindowTitle(QStringLiteral("Tingolo"));
    setAttribute(Qt::WA_DeleteOnClose);
    initPictures();
    current() = this;
    buildControls();
    buildMenus();
    buildMenuPanel();
    buildPanels();
    buildFirstSteps();
    describeForReaders();
    m_drawings = std::make_unique<DrawingPair>(*ShockwaveFlash1, *ShockwaveFlash2);
    Form_Load();
    // A close or the session's end while colouring ends as the bee does from here.
    setExitCommand([screen = QPointer<FormColora>(this)] {
        if (screen)
            screen->Esci();
        else
            EsciDalProgramma();
    });
}

FormColora::~FormColora()
{
    // The regions are read from this screen's members, gone before its child widgets are.
    describeParts(ShockwaveFlash1, {});
}

void FormColora::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setBackColour(Client, 0);
    layout->addWidget(Client);
    Client->installEventFilter(this);
    setDesignSize(Client, {DesignWidth, DesignHeight});

    // Receivers of the scanning keys, tucked under everything else.
    PictureScansioneManuale = new QWidget(Client);
    PictureScansioneAutomatica = new QWidget(Client);
    for (QWidget *w : {PictureScansioneManuale, PictureScansioneAutomatica}) {
        setDesign(w, toQRect(KeyReceiverRect));
        w->setFocusPolicy(Qt::StrongFocus);
    }
    PictureScansioneManuale->setObjectName(QStringLiteral("PictureScansioneManuale"));
    PictureScansioneAutomatica->setObjectName(QStringLiteral("PictureScansioneAutomatica"));

    for (int i = 0; i < 8; ++i) {
        Shape2[i] = new QWidget(Client);
        Shape2[i]->setObjectName(QStringLiteral("Shape2_%1").arg(i));
        setDesign(Shape2[i], toQRect(LayoutRectangles[i]));
        Shape2[i]->hide();
    }

    ShockwaveFlash1 = new DrawingView(Client);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    setDesign(ShockwaveFlash1, toQRect(LayoutRectangles[0]), LaidOutByBar);
    connect(ShockwaveFlash1, &DrawingView::FSCommand, this, &FormColora::ShockwaveFlash1_FSCommand);

    Picture1 = new QWidget(Client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    setDesign(Picture1, toQRect(LayoutRectangles[0]), LaidOutByBar);
    setBackColour(Picture1, 16777215);

    FrameTavolozza = new QFrame(Client);
    FrameTavolozza->setObjectName(QStringLiteral("FrameTavolozza"));
    setDesign(FrameTavolozza, toQRect(LayoutRectangles[1]), LaidOutByBar);
    setBackColour(FrameTavolozza, 0);

    // Cell 0 of the design; the other cells are made by each layout pass.
    const TwipsRect cell0 = paletteCell(0, LayoutRectangles[1].width, LayoutRectangles[1].height, 7, 0);
    auto *label = new QLabel(FrameTavolozza);
    label->setObjectName(QStringLiteral("LabelColori_0"));
    setDesign(label, toQRect(cell0), LaidOutByBar);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    describeControl(label, QAccessible::ListItem);
    LabelColori.push_back(label);

    Image1 = new SvgImage(QStringLiteral("freccia-menu"), FrameTavolozza);
    Image1->setObjectName(QStringLiteral("Image1"));
    setDesign(Image1, toQRect(paletteCell(0, LayoutRectangles[1].width, LayoutRectangles[1].height, 7, 6)),
              LaidOutByBar);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("menu"));
    Image1->installEventFilter(this);

    Shape1 = new QFrame(FrameTavolozza);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape1->installEventFilter(this);
    setDesign(Shape1, toQRect(cell0), LaidOutByBar);
    Shape1->hide();

    Frame1 = new QFrame(Client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setDesign(Frame1, toQRect(PrintFrameRect));
    setBackColour(Frame1, 16777215);
    ShockwaveFlash2 = new DrawingView(Frame1);
    ShockwaveFlash2->setObjectName(QStringLiteral("ShockwaveFlash2"));
    setDesign(ShockwaveFlash2, toQRect(PrintFrameRect));
    Frame1->hide();

    createScan();
}

void FormColora::Form_Load()
{
    // The scaler measures the inner area below the menu bar, as the controls live there.
    m_resize = std::make_unique<clsResize>();
    m_resize->setSourceForm(Client);
    m_resize->alsoScaleFonts(MenuBar);
    m_resize->ResizeControls(); // records the design
    addExitRelease([form = QPointer<FormColora>(this)] {
        if (form)
            form->m_resize.reset();
    });
    sizeToScreen(75);
    ImpostaVoce();
}

void FormColora::sizeToScreen(int percentage)
{
    // As the scaler sizes a screen, but the window includes the menu bar around the inner area.
    QScreen *s = screen();
    if (!s)
        return;
    const QRect display = s->geometry();
    const double w = std::floor(percentage / 100.0 * display.width() * TwipsPerPixel);
    const double h = std::floor(percentage / 100.0 * display.height() * TwipsPerPixel);
    const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
    setGeometry(display.x() + px((display.width() * TwipsPerPixel - w) / 2.0),
                display.y() + px((display.height() * TwipsPerPixel - h) / 2.0), px(w), px(h));
    if (layout())
        layout()->activate();
    Form_Resize();
}

void FormColora::Form_Resize()
{
    if (m_resize)
        m_resize->ResizeControls();
}

void FormColora::adattaScritte()
{
    if (m_resize)
        m_resize->ScaleFonts();
}

void FormColora::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Activation runs once per opening, after the window is up. Focus coming back from a
    // dialog must not reload the drawing and wipe the child's colouring.
    if (!m_activated) {
        m_activated = true;
        QMetaObject::invokeMethod(this, &FormColora::Form_Activate, Qt::QueuedConnection);
    }
}

void FormColora::Form_Activate()
{
    m_activated = true;
    // 1. The whole display.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    if (layout())
        layout()->activate();
    Form_Resize();

    // 2. to 4. The cover in the scheme's panel colour, the bar, the drawing.
    const auto scheme = contrastScheme(Settings.ContrastScheme);
    setBackColour(Picture1, scheme ? scheme->panelColour : 16777215);
    ImpostaColori();
    QPointer<FormColora> self(this);
    ApriFileSWF();
    if (!self || !aspetta(1))
        return;

    // 6. Colour 0 current in mouse mode; 7. the scanning clock.
    LabelColori_Click(0);
    m_scan->engine().setTimerEnabled(Settings.InputMode != 0);
}

bool FormColora::aspetta(double seconds)
{
    QPointer<FormColora> self(this);
    Attendi(seconds);
    return !self.isNull();
}

bool FormColora::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == Shape1 || std::find(LabelColori.begin(), LabelColori.end(), watched) != LabelColori.end())
            paintSwatchEdge(static_cast<QWidget *>(watched));
        break;
    case QEvent::Resize:
        if (watched == Client)
            Form_Resize();
        break;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !PressThenRelease::isReleaseInside(*w, *me))
            break;
        if (firstStepsClick(watched))
            return true;
        // Handled here and stopped, so a click on a button's picture is not also a click on
        // the button under it.
        for (size_t i = 0; i < LabelColori.size(); ++i) {
            if (watched == LabelColori[i]) {
                LabelColori_Click(int(i));
                return true;
            }
        }
        if (watched == Image1) {
            Image1_Click();
            return true;
        }
        for (int i = 0; i < 4; ++i) {
            if (watched == Image3[i]) {
                Image3_Click(i);
                return true;
            }
            if (watched == Picture6[i]) {
                Picture6_Click(i);
                return true;
            }
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
