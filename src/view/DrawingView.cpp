/*
 * A widget that shows a Drawing and keeps its last render in an image, so that a change redraws
 * only the area it touches. Every call that changes the drawing (variables, visibility, stroke
 * rings, the pencil following the mouse) ends in refreshChanged. refreshChanged maps the drawing's
 * changed area from stage twips to view pixels, adds it to the stale rectangle and asks Qt to
 * repaint just that part. paintEvent then re-renders the whole image when it is invalid, or only
 * the stale part, and copies the exposed rectangle to the screen. The free functions at the end
 * express the protocol calls through the view's own members.
 */
#include "DrawingView.h"

#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QString pencil = QStringLiteral("matita");
// The drawing's click report: eight characters the host skips, then the region's name.
const QString clickCommand = QStringLiteral("regione_");
} // namespace

// frameValid false forces a full render on the next paint; otherwise only stale is redrawn into
// frame.
struct DrawingView::State {
    Drawing drawing;
    QString movie;
    QString background; // as set; empty until the first setBGColor
    // What the view shows, kept between paints: a change redraws only the area it touches.
    QImage frame;
    QRect stale;      // part of frame to redraw
    bool frameValid = false;

    // A background text that parses wins; otherwise the loaded movie's own background, and white
    // when no movie is loaded.
    QColor backgroundColour() const
    {
        if (auto c = colourFromText(background))
            return QColor(*c);
        return drawing.movie() ? drawing.movie()->background() : QColor(Qt::white);
    }
};

DrawingView::DrawingView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<State>())
{
    // Move events then arrive without a pressed button, so the pencil can follow a hovering
    // pointer.
    setMouseTracking(true);
    // paintEvent covers every pixel from the frame image, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DrawingView::~DrawingView() = default;

bool DrawingView::setMovie(const QString &path)
{
    // Kept even when loading fails, so movie() reports the path that was asked for.
    d->movie = path;
    const bool ok = d->drawing.load(path);
    // A new movie invalidates the whole frame; followPointer places the pencil at once if the new
    // movie shows it.
    d->frameValid = false;
    followPointer();
    update();
    return ok;
}

QString DrawingView::movie() const { return d->movie; }

void DrawingView::setBGColor(const QString &rrggbb)
{
    // Text that colourFromText rejects leaves the background unchanged; accepted text is stored
    // upper-cased, e.g. "ff8000" as "FF8000".
    if (!colourFromText(rrggbb))
        return;
    d->background = rrggbb.toUpper();
    d->frameValid = false;
    update();
}

QString DrawingView::bgColor() const
{
    if (!d->background.isEmpty())
        return d->background;
    return backgroundText(d->backgroundColour());
}

QString DrawingView::backgroundText(const QColor &c)
{
    // name(HexRgb) gives "#rrggbb"; dropping the '#' and upper-casing turns red into "FF0000".
    return c.name(QColor::HexRgb).mid(1).toUpper();
}

void DrawingView::SetVariable(const QString &name, const QString &value)
{
    d->drawing.setVariable(name, value);
    refreshChanged();
}

void DrawingView::setStrokeRing(const QString &path, double widthPx, double ringPx)
{
    const double pixel = d->drawing.stageToTarget(QRectF(rect())).m11(); // view pixels per twip
    // Widths are turned into twips by dividing by the scale, e.g. at 0.05 pixels per twip a 2 px
    // width becomes 40 twips; a non-positive width or scale clears the ring.
    if (widthPx <= 0 || pixel <= 0)
        d->drawing.setStrokeRing(path, std::nullopt);
    else
        d->drawing.setStrokeRing(path, Node::StrokeRing{widthPx / pixel, ringPx / pixel});
    refreshChanged();
}

QString DrawingView::GetVariable(const QString &name) const { return d->drawing.variable(name); }

void DrawingView::TSetProperty(const QString &target, int property, const QString &value)
{
    // Any other property is ignored. Any number other than zero shows the target, zero hides it,
    // and text that is not a number changes nothing.
    if (property != 7)
        return;
    bool ok = false;
    const double v = value.trimmed().toDouble(&ok);
    if (!ok)
        return;
    d->drawing.setVisible(target, v != 0);
    // Showing or hiding the pencil also swaps the system cursor.
    if (target == pencil)
        followPointer();
    refreshChanged();
}

void DrawingView::paintMovie(QPainter &painter, const QRectF &target) const
{
    d->drawing.render(painter, target, d->backgroundColour());
}

Drawing &DrawingView::drawing() { return d->drawing; }
const Drawing &DrawingView::drawing() const { return d->drawing; }

QPointF DrawingView::stagePoint(const QPointF &viewPoint) const
{
    return d->drawing.stageToTarget(QRectF(rect())).inverted().map(viewPoint);
}

void DrawingView::refreshChanged()
{
    const QRectF area = d->drawing.takeChangedArea();
    // With no changed area, or no valid frame yet to patch, a full repaint is asked for instead.
    if (area.isNull() || !d->frameValid)
        return update();
    // Antialiasing and one-pixel hairlines reach a little past the exact bounds.
    const QRect r = d->drawing.stageToTarget(QRectF(rect())).mapRect(area).toAlignedRect().adjusted(-3, -3, 3, 3) & rect();
    // Pending changes merge into one bounding rectangle until the next paint, e.g. two small
    // changes in opposite corners make stale span both.
    d->stale |= r;
    update(r);
}

void DrawingView::followPointer()
{
    // Shown and under the pointer: the pencil moves there and the cursor is blanked. Hidden: the
    // normal cursor returns. Shown but with the pointer outside, the cursor is left as it is.
    const bool shown = d->drawing.isVisible(pencil);
    if (shown && underMouse()) {
        d->drawing.moveTo(pencil, stagePoint(mapFromGlobal(QCursor::pos())));
        setCursor(Qt::BlankCursor);
    } else if (!shown) {
        unsetCursor();
    }
}

void DrawingView::paintEvent(QPaintEvent *event)
{
    const qreal dpr = devicePixelRatioF();
    // The image is in device pixels: a 400x300 view at ratio 2 gets an 800x600 image, and its
    // device pixel ratio lets painting use view coordinates.
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (d->frame.size() != pixels) {
        d->frame = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        d->frame.setDevicePixelRatio(dpr);
        d->frameValid = false;
    }
    // Whatever is pending is covered below, by the full render or by stale, which refreshChanged
    // already widened.
    d->drawing.takeChangedArea(); // anything pending is drawn now
    if (!d->frameValid) {
        QPainter p(&d->frame);
        d->drawing.render(p, QRectF(rect()), d->backgroundColour());
        d->frameValid = true;
        d->stale = QRect();
    } else if (!d->stale.isEmpty()) {
        QPainter p(&d->frame);
        p.setClipRect(d->stale);
        // The clip and the last argument limit the render to stale; the rest of the frame keeps
        // earlier paints.
        d->drawing.render(p, QRectF(rect()), d->backgroundColour(), QRectF(d->stale));
        d->stale = QRect();
    }
    QPainter p(this);
    // The source is the event rectangle scaled to image pixels, e.g. (10,10,50,20) at ratio 2
    // reads (20,20,100,40).
    p.drawImage(event->rect(), d->frame, QRectF(QPointF(event->rect().topLeft()) * dpr, QSizeF(event->rect().size()) * dpr));
}

void DrawingView::mouseMoveEvent(QMouseEvent *event)
{
    if (d->drawing.isVisible(pencil)) {
        d->drawing.moveTo(pencil, stagePoint(event->position()));
        setCursor(Qt::BlankCursor);
        refreshChanged();
    }
    QWidget::mouseMoveEvent(event);
}

void DrawingView::enterEvent(QEnterEvent *event)
{
    followPointer();
    refreshChanged();
    QWidget::enterEvent(event);
}

void DrawingView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Only a left-button release inside a named region emits, e.g. region "3" gives the
        // command "regione_3".
        const QString region = d->drawing.regionAt(stagePoint(event->position()));
        if (!region.isEmpty())
            emit FSCommand(clickCommand + region, QString());
    }
    QWidget::mouseReleaseEvent(event);
}

int16_t ContaRegioni(DrawingView &view)
{
    // The count is the text of that field, converted by regionCountFromText.
    return regionCountFromText(view.GetVariable(QStringLiteral("QuanteIstanze.text")));
}

void ColoraOggetto(DrawingView &view, const QString &path, const QString &colourText)
{
    // Set first: writing the colour paints whichever object "QualeOggetto" names at that moment.
    view.SetVariable(QStringLiteral("QualeOggetto"), path);
    view.SetVariable(QStringLiteral("TestoColore.QualeColore"), colourText);
}

void MostraOggetto(DrawingView &view, const QString &path, bool visible)
{
    view.TSetProperty(path, 7, visible ? QStringLiteral("1") : QStringLiteral("0"));
}
