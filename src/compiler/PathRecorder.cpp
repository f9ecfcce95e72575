/*
 * RecordingPaintEngine receives the painter's path and polygon calls. It stores each one as a
 * RecordedPath, mapped by the painter's transform and then the outer one, with its fill and pen
 * reduced to single colours. PathRecorder owns the engine and reports fixed metrics of a
 * 10000-pixel square at 96 dpi. takePaths hands back what was collected and empties the list. Set
 * the outer transform before painting, because it applies to every later record.
 */
#include "PathRecorder.h"

#include <QPaintEngine>
#include <QPainter>

#include <climits>
#include <cmath>

namespace {

// The colour a brush paints with, as one colour: gradients give the mean of their stops.
QColor brushColour(const QBrush &brush, qreal opacity)
{
    // Example: stops of opaque red and opaque blue give (0.5, 0, 0.5, 1). An opacity of 0.5 then
    // halves the alpha to 0.5.
    QColor colour = brush.color();
    if (const QGradient *gradient = brush.gradient(); gradient && !gradient->stops().isEmpty()) {
        qreal r = 0, g = 0, b = 0, a = 0;
        for (const QGradientStop &stop : gradient->stops()) {
            r += stop.second.redF();
            g += stop.second.greenF();
            b += stop.second.blueF();
            a += stop.second.alphaF();
        }
        const qreal n = gradient->stops().size();
        colour = QColor::fromRgbF(float(r / n), float(g / n), float(b / n), float(a / n));
    }
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

} // namespace

class RecordingPaintEngine : public QPaintEngine {
public:
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // Begin and end always succeed. State updates are ignored because record reads the painter's
    // state directly at each draw.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return User; }
    // Raster pictures have no place in a line drawing: they are left out.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}

    void drawPath(const QPainterPath &path) override { record(path, true); }

    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override
    {
        // An empty polygon is skipped, since points[0] would not exist.
        if (pointCount < 1)
            return;
        QPainterPath path;
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        path.moveTo(points[0]);
        for (int i = 1; i < pointCount; ++i)
            path.lineTo(points[i]);
        // A polyline stays open and is recorded as not closed, so it never gets a fill.
        const bool closed = mode != PolylineMode;
        if (closed)
            path.closeSubpath();
        record(path, closed);
    }

    QTransform outer;
    QList<RecordedPath> paths;

private:
    void record(const QPainterPath &path, bool closed)
    {
        const QPainter *p = painter();
        // The painter's own transform is applied first, then the enclosing groups' outer
        // transform.
        const QTransform transform = p->combinedTransform() * outer;
        RecordedPath recorded;
        recorded.closed = closed;
        recorded.paint.path = transform.map(path);
        // The source path's fill rule is set on the mapped path, so it is filled as the painter's
        // path was.
        recorded.paint.path.setFillRule(path.fillRule());
        // Only closed paths painted with a brush get a fill colour.
        if (closed && p->brush().style() != Qt::NoBrush)
            recorded.paint.fill = brushColour(p->brush(), p->opacity());
        QPen pen = p->pen();
        if (pen.style() != Qt::NoPen && pen.brush().style() != Qt::NoBrush) {
            // A width of 2 under a transform that scales by 3 becomes 6. A zero width counts as 1.
            // Cosmetic pens are not scaled. Afterwards the pen is marked non-cosmetic because its
            // width is now in stage units.
            const qreal scale = pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(transform.determinant()));
            pen.setColor(brushColour(pen.brush(), p->opacity()));
            pen.setWidthF((pen.widthF() > 0 ? pen.widthF() : 1.0) * scale);
            pen.setCosmetic(false);
            recorded.paint.pen = pen;
        }
        paths.append(recorded);
    }
};

PathRecorder::PathRecorder() : m_engine(std::make_unique<RecordingPaintEngine>()) {}

PathRecorder::~PathRecorder() = default;

void PathRecorder::setOuterTransform(const QTransform &transform)
{
    m_engine->outer = transform;
}

QList<RecordedPath> PathRecorder::takePaths()
{
    // The engine's list is left empty, so the next element's paths start fresh.
    return std::exchange(m_engine->paths, {});
}

QPaintEngine *PathRecorder::paintEngine() const
{
    return m_engine.get();
}

int PathRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        // 10000 pixels at 96 dpi is about 104.2 inches, or 2645.8 mm, which is why 2646 mm is
        // reported below.
        return 10000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 2646;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    // Any other metric reports 0.
    return 0;
}
