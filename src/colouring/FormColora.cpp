#include "FormColora.h"

#include "PaletteGeometry.h"
#include "Twips.h"
#include "app/Settings.h"
#include "drawing/DrawingView.h"
#include "TemporaryShims.h"
#include "drawing/DrawingProtocol.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "app/Attendi.h"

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

} // namespace

FormColora *formColora() { return current(); }

FormColora *ApriFormColora()
{
    if (FormColora *old = current()) {
        old->hide();
        old->deleteLater();
    }
    auto *form = new FormColora;
    current() = form;
    form->show();
    return form;
}

FormColora::FormColora(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FormColora"));
    setWindowTitle(QStringLiteral("Tingolo"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    buildMenus();
    buildMenuPanel();
    m_drawings = std::make_unique<DrawingPair>(*ShockwaveFlash1, *ShockwaveFlash2);
    Form_Load();
}

FormColora::~FormColora() = default;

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
    // The design client area; the layout scaler takes it from here.
    Client->setMinimumSize(1, 1);
    const QRect design = twipsToPixels(this, {0, 0, DesignWidth, DesignHeight});
    resize(design.size());

    // Receivers of the scanning keys, tucked under everything else.
    PictureScansioneManuale = new QWidget(Client);
    PictureScansioneAutomatica = new QWidget(Client);
    for (QWidget *w : {PictureScansioneManuale, PictureScansioneAutomatica}) {
        placeTwips(w, KeyReceiverRect);
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }
    PictureScansioneManuale->setObjectName(QStringLiteral("PictureScansioneManuale"));
    PictureScansioneAutomatica->setObjectName(QStringLiteral("PictureScansioneAutomatica"));

    for (int i = 0; i < 8; ++i) {
        Shape2[i] = new QWidget(Client);
        Shape2[i]->setObjectName(QStringLiteral("Shape2_%1").arg(i));
        placeTwips(Shape2[i], LayoutRectangles[i]);
        Shape2[i]->hide();
    }

    ShockwaveFlash1 = new DrawingView(Client);
    ShockwaveFlash1->setObjectName(QStringLiteral("ShockwaveFlash1"));
    placeTwips(ShockwaveFlash1, LayoutRectangles[0]);
    connect(ShockwaveFlash1, &DrawingView::FSCommand, this, &FormColora::ShockwaveFlash1_FSCommand);

    Picture1 = new QWidget(Client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    placeTwips(Picture1, LayoutRectangles[0]);
    setBackColour(Picture1, 16777215);

    FrameTavolozza = new QFrame(Client);
    FrameTavolozza->setObjectName(QStringLiteral("FrameTavolozza"));
    placeTwips(FrameTavolozza, LayoutRectangles[1]);
    setBackColour(FrameTavolozza, 0);

    // Cell 0 of the design; the other cells are made by each layout pass.
    const TwipsRect cell0 = paletteCell(0, LayoutRectangles[1].width, LayoutRectangles[1].height, 7, 0);
    auto *label = new QLabel(FrameTavolozza);
    label->setObjectName(QStringLiteral("LabelColori_0"));
    placeTwips(label, cell0);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    LabelColori.push_back(label);

    Image1 = new QLabel(FrameTavolozza);
    Image1->setObjectName(QStringLiteral("Image1"));
    placeTwips(Image1, paletteCell(0, LayoutRectangles[1].width, LayoutRectangles[1].height, 7, 6));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/freccia-menu.svg")));
    Image1->setScaledContents(true);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->installEventFilter(this);

    Shape1 = new QFrame(FrameTavolozza);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeTwips(Shape1, cell0);
    Shape1->hide();

    Frame1 = new QFrame(Client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, PrintFrameRect);
    setBackColour(Frame1, 16777215);
    ShockwaveFlash2 = new DrawingView(Frame1);
    ShockwaveFlash2->setObjectName(QStringLiteral("ShockwaveFlash2"));
    placeTwips(ShockwaveFlash2, PrintFrameRect);
    Frame1->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &FormColora::Timer1_Timer);
}

void FormColora::Form_Load()
{
    // TODO(chooser merge): the layout scaler, SizeFormToScreen(75).
    ImpostaVoce();
}

void FormColora::Form_Resize()
{
    // TODO(chooser merge): ResizeControls of this screen's scaler.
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
    if (Settings.InputMode != 0)
        Timer1->start();
    else
        Timer1->stop();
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
    case QEvent::Resize:
        if (watched == Client)
            Form_Resize();
        break;
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (me->button() != Qt::LeftButton || !w || !w->rect().contains(me->position().toPoint()))
            break;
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
    case QEvent::KeyPress:
        if (watched == PictureScansioneAutomatica) {
            PictureScansioneAutomatica_KeyDown(static_cast<QKeyEvent *>(event)->key());
            return true;
        }
        break;
    case QEvent::KeyRelease: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->isAutoRepeat())
            break;
        if (watched == PictureScansioneManuale) {
            PictureScansioneManuale_KeyUp(ke->key());
            return true;
        }
        if (watched == PictureScansioneAutomatica) {
            PictureScansioneAutomatica_KeyUp(ke->key());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
