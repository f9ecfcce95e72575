/*
 * Builds the "Chi colora?" screen: a title, a grid of PerPage picture cells in Columns columns and
 * two paging arrow cells, all PictureBox widgets indexed 0..Cells-1 so a ChooserScan can light,
 * say and choose them through the ChooserCells overrides. reload() lists the profiles and shows
 * page 0; showPage() fills or hides each cell from m_profiles and reads pictures into m_read,
 * which fitPictures() scales to the labels once the layout has sized them. Mouse clicks act only
 * with InputMode 0; otherwise the scan, started at each window activation, moves ScanIndex over
 * the shown cells, and a choice either pages or hands the profile to the callback.
 */
#include "FormChiColora.h"

#include "drawing/DrawingProtocol.h"
#include "scanning/HighlightLook.h"
#include "scanning/ScanKeyFilter.h"
#include "speech/HighlightSpeech.h"
#include "state/Settings.h"
#include "widgets/AccessibleControls.h"
#include "widgets/ArrowImage.h"
#include "widgets/HighlightRing.h"
#include "widgets/KeyReceiver.h"
#include "widgets/PictureBox.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Cell i sits at row i / Columns, column i % Columns: with twelve a page that is three rows, and
// cell 5 is row 1, column 1.
constexpr int Columns = 4;

// A picture of the profile folder, read without trusting it: anything unreadable shows none.
QPixmap profilePicture(const QString &path, int side)
{
    // Only the header is read before deciding: a missing path, an unreadable size or a side over
    // 8192 gives a null pixmap, which showPage turns into the name's initial; a larger image is
    // scaled while reading, e.g. 1024x512 with side 256 becomes 256x128, and a smaller one is kept
    // as it is.
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > 8192 || size.height() > 8192)
        return {};
    if (size.width() > side || size.height() > side)
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return QPixmap::fromImage(reader.read());
}
} // namespace

// Order matters: the cells exist before the scan, the scan before the key filter that uses its
// engine, and reload() comes last because showPage needs the cells and the ring.
FormChiColora::FormChiColora(std::function<void(const Profile &)> chosen, QWidget *parent)
    : QWidget(parent)
    , m_chosen(std::move(chosen))
{
    setObjectName(QStringLiteral("FormChiColora"));
    setWindowTitle(QStringLiteral("Tingolo - Chi colora?"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    describeControl(this, QAccessible::Window);
    createCells();
    // ScanIndex is passed by reference, so the scan moves this screen's own member and the
    // overrides read the same value.
    m_scan = std::make_unique<ChooserScan>(static_cast<ChooserCells &>(*this), ScanIndex);
    // The filter is installed on the whole application but acts only for widgets inside this
    // window; parented to this form, it is deleted with it.
    qApp->installEventFilter(new ScanKeyFilter(
        m_scan->engine(),
        [this](QObject *receiver) {
            auto *w = qobject_cast<QWidget *>(receiver);
            return w && w->window() == this;
        },
        this));
    auto *reset = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), this);
    connect(reset, &QShortcut::activated, this, [this] { m_scan->engine().resetOptions(); });
    reload();
}

FormChiColora::~FormChiColora() = default;

void FormChiColora::createCells()
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Chi colora?"), this);
    m_title->setObjectName(QStringLiteral("Titolo"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont big = m_title->font();
    big.setPointSize(28);
    big.setBold(true);
    m_title->setFont(big);
    m_title->setStyleSheet(QStringLiteral("color: white"));
    layout->addWidget(m_title);

    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    QFont nameFont = m_title->font();
    nameFont.setPointSize(18);
    // Each cell stacks a stretching picture label over its name; the Ignored size policy keeps a
    // large pixmap from enlarging the grid, since fitPictures sizes the pixmap to the label and
    // not the reverse.
    for (int i = 0; i < PerPage; ++i) {
        auto *cell = new PictureBox(this);
        cell->setObjectName(QStringLiteral("Bambino_%1").arg(i));
        cell->setCursor(Qt::PointingHandCursor);
        auto *inner = new QVBoxLayout(cell);
        inner->setContentsMargins(10, 10, 10, 10);
        m_pictures[size_t(i)] = new QLabel(cell);
        m_pictures[size_t(i)]->setAlignment(Qt::AlignCenter);
        m_pictures[size_t(i)]->setMinimumSize(64, 64);
        m_pictures[size_t(i)]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_names[size_t(i)] = new QLabel(cell);
        m_names[size_t(i)]->setAlignment(Qt::AlignCenter);
        m_names[size_t(i)]->setFont(nameFont);
        m_names[size_t(i)]->setWordWrap(true);
        inner->addWidget(m_pictures[size_t(i)], 1);
        inner->addWidget(m_names[size_t(i)]);
        // A page with few children keeps every cell's place: two children are not two giant cells.
        QSizePolicy policy = cell->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        cell->setSizePolicy(policy);
        grid->addWidget(cell, i / Columns, i % Columns);
        m_cells[size_t(i)] = cell;
        describeControl(cell, QAccessible::ListItem);
        hideFromReaders(m_pictures[size_t(i)]);
        hideFromReaders(m_names[size_t(i)]); // the card says the name
        // i is the position on the page, not a profile index: chooseCell adds the page offset.
        connect(cell, &PictureBox::Click, this, [this, i] {
            if (Settings.InputMode == 0)
                chooseCell(i);
        });
    }
    layout->addLayout(grid, 1);

    auto *arrows = new QHBoxLayout;
    // The arrow cells follow the picture cells in m_cells, at indices 12 and 13; a stretch before
    // each box and one after the last centre them with equal gaps.
    for (const int index : {PreviousPageCell, NextPageCell}) {
        auto *box = new PictureBox(this);
        box->setObjectName(index == PreviousPageCell ? QStringLiteral("PaginaPrecedente")
                                                     : QStringLiteral("PaginaSuccessiva"));
        box->setFixedSize(160, 110);
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(12, 8, 12, 8);
        auto *arrow = new ArrowImage(index == PreviousPageCell ? ArrowImage::Direction::Left
                                                               : ArrowImage::Direction::Right,
                                     box);
        inner->addWidget(arrow);
        const auto click = [this, index] {
            if (Settings.InputMode == 0)
                chooseCell(index);
        };
        // Both the box and the arrow drawn in it take the click, so a press anywhere on the arrow
        // cell pages.
        connect(box, &PictureBox::Click, this, click);
        connect(arrow, &ArrowImage::Click, this, click);
        m_cells[size_t(index)] = box;
        describeControl(box, QAccessible::PushButton,
                        index == PreviousPageCell ? QStringLiteral("Bambini precedenti") : QStringLiteral("Bambini successivi"));
        arrows->addStretch();
        arrows->addWidget(box);
    }
    arrows->addStretch();
    layout->addLayout(arrows);

    m_ring = new HighlightRing(this);
    m_ring->setObjectName(QStringLiteral("CellRing"));
    // They only take the keys: tucked in a corner, under everything.
    m_manual = new KeyReceiver(this);
    m_manual->setObjectName(QStringLiteral("PictureScansioneManuale"));
    m_automatic = new KeyReceiver(this);
    m_automatic->setObjectName(QStringLiteral("PictureScansioneAutomatica"));
    for (KeyReceiver *r : {m_manual, m_automatic}) {
        // 1x1 at the corner and lowered under the siblings, they stay out of sight while
        // focusReceiver gives one of them the keys.
        r->setGeometry(0, 0, 1, 1);
        r->lower();
    }
}

void FormChiColora::reload()
{
    m_profiles = listProfiles();
    // With no scheme found the cell colour keeps its current value (white at first).
    if (const auto scheme = contrastScheme(Settings.ContrastScheme))
        m_cellColour = scheme->panelColour;
    showPage(0);
}

// Ceiling division: 13 profiles give (13 + 11) / 12 = 2 pages; none gives 0, raised to 1 so page 0
// always exists.
int FormChiColora::pageCount() const { return std::max<int>(1, int((m_profiles.size() + PerPage - 1) / PerPage)); }

void FormChiColora::showPage(int page)
{
    // Out-of-range pages are clamped, so the previous arrow on page 0 stays on page 0.
    m_page = std::clamp(page, 0, pageCount() - 1);
    // Names are black on light cells (lightness above 127) and white on dark ones.
    const QColor text = colourFromNumber(m_cellColour).lightness() > 127 ? Qt::black : Qt::white;
    for (int i = 0; i < PerPage; ++i) {
        // n is the profile for this position, e.g. page 1, cell 3 shows profile 15; past the list
        // the cell is hidden but keeps its place.
        const qsizetype n = qsizetype(m_page) * PerPage + i;
        PictureBox *box = m_cells[size_t(i)];
        box->setBackColor(m_cellColour);
        if (n >= m_profiles.size()) {
            box->hide();
            continue;
        }
        const Profile &profile = m_profiles[n];
        m_names[size_t(i)]->setText(profile.name);
        m_cells[size_t(i)]->setAccessibleName(profile.name);
        QPalette p = m_names[size_t(i)]->palette();
        p.setColor(QPalette::WindowText, text);
        m_names[size_t(i)]->setPalette(p);
        m_read[size_t(i)] = profilePicture(profile.picture, PictureSide);
        // A child without a picture is shown by the first letter of the name, large.
        QLabel *picture = m_pictures[size_t(i)];
        picture->setText(m_read[size_t(i)].isNull() ? profile.name.left(1).toUpper() : QString());
        picture->setPalette(p);
        box->setToolTip(profile.name);
        box->show();
    }
    // Fitted now with the labels' current sizes; each resize queues another fit.
    fitPictures();
    m_cells[PreviousPageCell]->setBackColor(m_cellColour);
    m_cells[NextPageCell]->setBackColor(m_cellColour);
    // An arrow is shown only when a page exists on its side: on one page neither is.
    m_cells[PreviousPageCell]->setVisible(m_page > 0);
    m_cells[NextPageCell]->setVisible(m_page + 1 < pageCount());
    m_ring->hideFrom(m_ring->item());
}

void FormChiColora::fitPictures()
{
    for (int i = 0; i < PerPage; ++i) {
        const QPixmap &read = m_read[size_t(i)];
        QLabel *label = m_pictures[size_t(i)];
        const QSize room = label->size();
        if (read.isNull()) {
            QFont letter = label->font();
            letter.setBold(true);
            // The initial fills three quarters of the label height, at least 12 pixels: a
            // 200-pixel label gets a 150-pixel letter.
            letter.setPixelSize(std::max(12, room.height() * 3 / 4));
            label->setFont(letter);
            continue; // the letter set with the page
        }
        // Before the layout has sized the label the pixmap is shown as read; a larger one is
        // scaled down keeping its proportions; a smaller one is never enlarged.
        if (room.isEmpty())
            label->setPixmap(read);
        else if (read.width() > room.width() || read.height() > room.height())
            label->setPixmap(read.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            label->setPixmap(read);
    }
}

void FormChiColora::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // After the layout has given the cells their sizes.
    QMetaObject::invokeMethod(this, &FormChiColora::fitPictures, Qt::QueuedConnection);
}

bool FormChiColora::isCellShown(int index) const
{
    // isHidden() reflects only an explicit hide, so cells count as shown even while the window
    // itself is not yet visible.
    return index >= 0 && index < Cells && !m_cells[size_t(index)]->isHidden();
}

void FormChiColora::paintCell(int index, double colour)
{
    if (index < 0 || index >= Cells)
        return;
    PictureBox *box = m_cells[size_t(index)];
    box->setBackColor(colour);
    // Painting the back colour, the mouse mode or the plain look takes the ring off; only a scan
    // highlight in another colour draws it.
    if (Settings.InputMode == 0 || highlightAsItWas() || colour == m_cellColour) {
        m_ring->hideFrom(box);
        return;
    }
    const HighlightLook look = highlightLook(10, height(), std::min(box->width(), box->height()));
    m_ring->showOn(box, {look.band, look.ring, look.grow}, colourFromNumber(colour));
}

void FormChiColora::chooseCell(int index)
{
    // Paging restarts the scan from cell 0, with every cell repainted to its back colour by
    // startScan.
    if (index == PreviousPageCell) {
        showPage(m_page - 1);
        ScanIndex = 0;
        startScan();
    } else if (index == NextPageCell) {
        showPage(m_page + 1);
        ScanIndex = 0;
        startScan();
    } else if (index >= 0 && index < PerPage) {
        const qsizetype n = qsizetype(m_page) * PerPage + index;
        if (n < m_profiles.size()) {
            // The timer stops before the callback so the scan does not keep stepping over this
            // screen while the profile is taken up.
            m_scan->engine().setTimerEnabled(false);
            m_chosen(m_profiles[n]);
        }
    }
}

bool FormChiColora::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        // The base handling runs first; then the form takes its screen's full geometry and
        // full-screen state, and the scan starts over at each activation.
        const bool handled = QWidget::event(e);
        if (QScreen *s = screen())
            setGeometry(s->geometry());
        if (!(windowState() & Qt::WindowFullScreen))
            setWindowState(windowState() | Qt::WindowFullScreen);
        startScan();
        return handled;
    }
    if (e->type() == QEvent::WindowDeactivate) {
        const bool handled = QWidget::event(e);
        // The next activation starts the timer again through startScan.
        m_scan->engine().setTimerEnabled(false);
        return handled;
    }
    return QWidget::event(e);
}

void FormChiColora::startScan()
{
    // Every cell gets its back colour first, so no highlight lingers from before;
    // startForInputMode then runs no scan with the mouse.
    for (int i = 0; i < Cells; ++i)
        paintCell(i, m_cellColour);
    m_scan->startForInputMode();
}

void FormChiColora::focusReceiver(Receiver r)
{
    if (r == Receiver::Manual)
        m_manual->setFocus();
    else if (r == Receiver::Automatic)
        m_automatic->setFocus();
}

void FormChiColora::showResting(bool on)
{
    if (ScanIndex < 0 || ScanIndex >= Cells)
        return;
    if (!on) {
        // Resting off: the cell gets the full scan colour back.
        paintCell(ScanIndex, Settings.ScanColor);
        return;
    }
    const QColor lit = colourFromNumber(Settings.ScanColor);
    const QColor back = colourFromNumber(m_cellColour);
    // The dimmed highlight is the per-channel midpoint, packed as red + green*256 + blue*65536:
    // red scan colour on white gives (255, 127, 127).
    const int r = (lit.red() + back.red()) / 2, g = (lit.green() + back.green()) / 2, b = (lit.blue() + back.blue()) / 2;
    paintCell(ScanIndex, r + g * 256.0 + b * 65536.0);
}

void FormChiColora::sayCell(int index)
{
    // Arrow cells are in range too, so a screen reader follows every step of the scan.
    if (index >= 0 && size_t(index) < m_cells.size())
        focusAccessible(m_cells[size_t(index)]); // a reader follows the scan
    if (index == PreviousPageCell)
        sayHighlightedText(QStringLiteral("pagina precedente"));
    else if (index == NextPageCell)
        sayHighlightedText(QStringLiteral("pagina successiva"));
    else if (index >= 0 && index < PerPage && qsizetype(m_page) * PerPage + index < m_profiles.size())
        sayHighlightedText(m_profiles[qsizetype(m_page) * PerPage + index].name);
}

bool FormChiColora::speaking() const { return highlightSpeechGoing(); }
