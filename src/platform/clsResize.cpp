#include "clsResize.h"

#include "state/ScanOptions.h"
#include "widgets/LineControl.h"

#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {
const char *const DesignRect = "designRect";
const char *const DesignLine = "designLine";
const char *const DesignSize = "designSize";
const char *const Tag = "tag";
const char *const DesignFont = "designFont";
const char *const ShownFont = "shownFont";

// The smallest display the screens are laid out for: there the design's point sizes fill
// their controls, so larger captions grow from it.
constexpr double SmallestWidth = 1024.0, SmallestHeight = 768.0;

int32_t roundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
int toPixel(double v) { return static_cast<int>(std::lround(v)); }

// Repainting stays off while the controls move, so the screen is redrawn once afterwards;
// a caller that had already switched it off keeps it off.
class UpdatesSuspended {
public:
    explicit UpdatesSuspended(QWidget *w)
        : m_widget(w)
        , m_wasEnabled(w->updatesEnabled())
    {
        w->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended()
    {
        if (m_widget && m_wasEnabled)
            m_widget->setUpdatesEnabled(true);
    }

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled;
};
} // namespace

// Until the first pass the design geometry is shown as it would be at 15 twips per pixel;
// a control the scaler leaves alone ("@") stays there.
void setDesign(QWidget *control, const QRect &twips, const QString &tag)
{
    control->setProperty(DesignRect, twips);
    control->setProperty(Tag, tag);
    control->setGeometry(toPixel(twips.x() / double(TwipsPerPixel)), toPixel(twips.y() / double(TwipsPerPixel)),
                         toPixel(twips.width() / double(TwipsPerPixel)),
                         toPixel(twips.height() / double(TwipsPerPixel)));
}

void setDesignLine(LineControl *line, const QLine &twips, const QString &tag)
{
    line->setProperty(DesignLine, twips);
    line->setProperty(Tag, tag);
    const double k = 1.0 / TwipsPerPixel;
    line->setLine(QLineF(twips.x1() * k, twips.y1() * k, twips.x2() * k, twips.y2() * k));
}

void setDesignSize(QWidget *screen, const QSize &twips)
{
    screen->setProperty(DesignSize, twips);
    screen->resize(toPixel(twips.width() / double(TwipsPerPixel)), toPixel(twips.height() / double(TwipsPerPixel)));
}

QSize designSize(const QWidget *screen) { return screen->property(DesignSize).toSize(); }

clsResize::~clsResize()
{
    m_records.clear();
    m_form.clear();
}

void clsResize::setSourceForm(QWidget *form) { m_form = form; }

QList<QWidget *> clsResize::controls() const
{
    QList<QWidget *> list;
    if (!m_form)
        return list;
    // findChildren walks depth first, parents before their children: the screen's control order.
    const auto all = m_form->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->property(DesignRect).isValid() || (qobject_cast<LineControl *>(w) && w->property(DesignLine).isValid()))
            list.append(w);
    }
    return list;
}

void clsResize::RegistraControlli()
{
    if (!m_form)
        return;
    // The screen's inner size in twips: its design size, or what it measures now.
    const QSize design = m_form->property(DesignSize).toSize();
    const QSize twips = design.isValid() ? design : m_form->size() * TwipsPerPixel;
    m_recordedWidth = roundHalfEven(twips.width());
    m_recordedHeight = roundHalfEven(twips.height());

    m_records.clear();
    const auto list = controls();
    m_records.reserve(list.size());
    for (QWidget *w : list) {
        Record r;
        r.control = w;
        if (auto *line = qobject_cast<LineControl *>(w); line && w->property(DesignLine).isValid()) {
            const QLine l = w->property(DesignLine).toLine();
            r.line = true;
            r.values[0] = l.x1();
            r.values[1] = l.y1();
            r.values[2] = l.x2();
            r.values[3] = l.y2();
        } else {
            const QRect g = w->property(DesignRect).toRect();
            r.values[0] = g.x();
            r.values[1] = g.y();
            r.values[2] = g.width();
            r.values[3] = g.height();
        }
        m_records.push_back(r);
    }
    m_firstTime = false;
}

void clsResize::ReInitialise()
{
    if (!m_form)
        return;
    // What the screen shows now is stated in twips of its present size and recorded.
    setDesignSize(m_form, m_form->size() * TwipsPerPixel);
    for (QWidget *w : controls()) {
        if (auto *line = qobject_cast<LineControl *>(w); line && w->property(DesignLine).isValid()) {
            const QLineF l = line->line();
            w->setProperty(DesignLine, QLine(roundHalfEven(l.x1() * TwipsPerPixel), roundHalfEven(l.y1() * TwipsPerPixel),
                                             roundHalfEven(l.x2() * TwipsPerPixel), roundHalfEven(l.y2() * TwipsPerPixel)));
        } else {
            const QRect g = w->geometry();
            w->setProperty(DesignRect, QRect(g.topLeft() * TwipsPerPixel, g.size() * TwipsPerPixel));
        }
    }
    RegistraControlli();
}

void clsResize::SizeFormToScreen(uint8_t percentage)
{
    if (!m_form)
        return;
    if (m_firstTime)
        RegistraControlli();

    QScreen *screen = m_form->screen();
    if (!screen)
        return;
    const QRect display = screen->geometry();
    const double displayWidth = double(display.width()) * TwipsPerPixel;
    const double displayHeight = double(display.height()) * TwipsPerPixel;
    const double newHeight = std::floor(percentage / 100.0 * displayHeight);
    const double newWidth = std::floor(percentage / 100.0 * displayWidth);
    const double top = (displayHeight - newHeight) / 2.0;
    const double left = (displayWidth - newWidth) / 2.0;
    // One geometry change instead of four: the resize handler rescales from the recorded
    // values anyway, so the result is the same.
    m_form->setGeometry(display.x() + toPixel(left / TwipsPerPixel), display.y() + toPixel(top / TwipsPerPixel),
                        toPixel(newWidth / TwipsPerPixel), toPixel(newHeight / TwipsPerPixel));
    ResizeControls();
}

double clsResize::widthRatio() const
{
    return (m_form && m_recordedWidth > 0) ? double(m_form->width()) / m_recordedWidth : 0.0;
}

double clsResize::heightRatio() const
{
    return (m_form && m_recordedHeight > 0) ? double(m_form->height()) / m_recordedHeight : 0.0;
}

QRect clsResize::toPixels(const QRect &twips) const
{
    const double wr = widthRatio(), hr = heightRatio();
    return QRect(toPixel(twips.x() * wr), toPixel(twips.y() * hr), toPixel(twips.width() * wr),
                 toPixel(twips.height() * hr));
}

void clsResize::ResizeControls()
{
    if (!m_form || m_form->isMinimized() || controls().isEmpty())
        return;
    if (m_firstTime) {
        RegistraControlli();
        ScaleFonts();
        return;
    }
    const UpdatesSuspended suspended(m_form);
    const double wr = widthRatio();
    const double hr = heightRatio();

    for (const Record &r : m_records) {
        QWidget *w = r.control;
        if (!w) // destroyed since the recording
            continue;
        QString tag = w->property(Tag).toString().toUpper();
        if (!tag.startsWith(QLatin1Char('@')))
            tag = QStringLiteral("@L,T,W,H");
        const bool l = tag.contains(QLatin1Char('L')), t = tag.contains(QLatin1Char('T'));
        const bool wd = tag.contains(QLatin1Char('W')), h = tag.contains(QLatin1Char('H'));

        if (r.line) {
            auto *line = static_cast<LineControl *>(w);
            QLineF p = line->line();
            if (l) p.setP1(QPointF(r.values[0] * wr, p.y1()));
            if (t) p.setP1(QPointF(p.x1(), r.values[1] * hr));
            if (wd) p.setP2(QPointF(r.values[2] * wr, p.y2()));
            if (h) p.setP2(QPointF(p.x2(), r.values[3] * hr));
            line->setLine(p);
            continue;
        }
        // Each of the four steps is independent; a size the control holds fixed cannot be set.
        QRect g = w->geometry();
        if (l) g.moveLeft(toPixel(r.values[0] * wr));
        if (t) g.moveTop(toPixel(r.values[1] * hr));
        if (wd && w->minimumWidth() != w->maximumWidth()) g.setWidth(toPixel(r.values[2] * wr));
        if (h && w->minimumHeight() != w->maximumHeight()) g.setHeight(toPixel(r.values[3] * hr));
        w->setGeometry(g);
    }
    ScaleFonts();
}

double clsResize::fontFactor() const
{
    if (!m_form || ScanOptions.LargeText != 1)
        return 1.0;
    return std::max(1.0, std::min(m_form->width() / SmallestWidth, m_form->height() / SmallestHeight));
}

void clsResize::ScaleFonts()
{
    if (!m_form)
        return;
    const double k = fontFactor();
    QList<QWidget *> all = m_form->findChildren<QWidget *>();
    all.prepend(m_form);
    for (QWidget *outside : std::as_const(m_fontsOutside))
        if (outside)
            all << outside << outside->findChildren<QWidget *>();
    // Every design font is read before any is changed: a widget that inherits its font
    // would otherwise take its parent's grown one for its design.
    QList<QWidget *> scaled;
    for (QWidget *w : all) {
        // The menu bar and its menus take the style's menu font, not their parent's: they grow
        // on their own. Other windows (dialogs) are not part of the screen.
        const QWidget *owner = w;
        while (qobject_cast<const QMenu *>(owner) && owner->parentWidget())
            owner = owner->parentWidget(); // a menu is a window of its own, shown for its owner
        if (owner->window() != m_form->window())
            continue;
        const bool menu = qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w);
        const QVariant shown = w->property(ShownFont);
        // A font set by the widget's own code since the last pass is its new design.
        if (!shown.isValid() || shown.value<QFont>() != w->font()) {
            if (w != m_form && !w->testAttribute(Qt::WA_SetFont) && !menu)
                continue; // inherits: grows with its parent
            if (w->font().pointSizeF() <= 0)
                continue; // in pixels
            w->setProperty(DesignFont, w->font());
        }
        scaled.append(w);
    }
    for (QWidget *w : scaled) {
        QFont font = w->property(DesignFont).value<QFont>();
        if (k != 1.0)
            font.setPointSizeF(font.pointSizeF() * k);
        if (w->font() != font)
            w->setFont(font);
        w->setProperty(ShownFont, w->font());
    }
}
