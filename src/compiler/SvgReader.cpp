/*
 * Turns an SVG source into a drawing of numbered regions, line art and decoration.
 * scanSvgStructure first sorts the elements and returns a prepared copy of the source in which
 * every item has an id. A QSvgRenderer built from that copy then renders each item on its own onto
 * a PathRecorder, which collects the painted paths. makeRegion merges a region's paths into one
 * closed area, and appendPaint joins fill-then-stroke pairs for line art and decoration. The first
 * broken rule ends the whole read with an error that names the element.
 */
#include "SvgReader.h"

#include "PathRecorder.h"
#include "SvgStructure.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Distance under which a subpath's last point counts as its first: authoring tools often
// end an outline on its start point instead of closing it.
constexpr qreal kCloseTolerance = 0.01;

// Every element the renderer draws, with the transforms of its groups applied.
QList<RecordedPath> renderElement(QSvgRenderer &renderer, const QString &id)
{
    // An id the renderer does not know, or an element with empty bounds, gives no paths. An empty
    // region or an empty line art is then reported by its caller.
    const QRectF bounds = renderer.boundsOnElement(id);
    if (!renderer.elementExists(id) || bounds.isEmpty())
        return {};
    PathRecorder recorder;
    recorder.setOuterTransform(renderer.transformForElement(id));
    QPainter painter(&recorder);
    // Rendering onto the element's own bounds keeps its coordinates unscaled.
    renderer.render(&painter, id, bounds);
    // The painter is ended before takePaths, so no drawing call is still pending on the recorder.
    painter.end();
    return recorder.takePaths();
}

bool subpathsClosed(const QPainterPath &path)
{
    QPointF start, end;
    int elements = 0;
    auto closed = [&] { return elements < 2 || QLineF(start, end).length() <= kCloseTolerance; };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!closed())
                return false;
            start = end = e;
            elements = 1;
        } else {
            end = e;
            ++elements;
        }
    }
    return closed();
}

// Every recorded path must be closed. The first valid fill becomes the region's colour, and the
// area is the union of its distinct paths.
std::variant<SvgRegion, SvgReadError> makeRegion(const SvgItem &item, const QList<RecordedPath> &paths)
{
    SvgRegion region;
    region.number = item.number;
    region.element = item.element;
    QPainterPath previous;
    for (const RecordedPath &recorded : paths) {
        if (!recorded.closed || !subpathsClosed(recorded.paint.path))
            return SvgReadError{item.element, QStringLiteral("la regione non è chiusa: ogni suo contorno deve "
                                                             "tornare al punto di partenza (Z alla fine del path)")};
        if (!region.fill.isValid())
            region.fill = recorded.paint.fill;
        // The renderer fills and strokes a shape in two calls with the same path.
        if (region.area.isEmpty())
            region.area = recorded.paint.path;
        else if (recorded.paint.path != previous)
            region.area = region.area.united(recorded.paint.path);
        // Only a path that repeats the one just before it is skipped; a later repeat is united
        // again, which does not grow the area.
        previous = recorded.paint.path;
    }
    // A degenerate shape, such as a rect of zero height, has a path that is not empty but an empty
    // bounding rect, so it is rejected too.
    if (region.area.isEmpty() || region.area.boundingRect().isEmpty())
        return SvgReadError{item.element, QStringLiteral("la regione è vuota: non racchiude nessuna area")};
    return region;
}

// The renderer fills a shape, then strokes it in a second call: keep them as one painted path.
// Calls that paint nothing are dropped.
void appendPaint(QList<SvgPaintedPath> &list, const SvgPaintedPath &paint)
{
    if (!paint.fill.isValid() && paint.pen.style() == Qt::NoPen)
        return;
    if (!list.isEmpty()) {
        SvgPaintedPath &last = list.last();
        // The entries merge only when the last one has no pen, the new one has no fill, and both
        // trace the same path. Two fills of one path stay two entries.
        if (last.pen.style() == Qt::NoPen && !paint.fill.isValid() && last.path == paint.path) {
            last.pen = paint.pen;
            return;
        }
    }
    list.append(paint);
}

} // namespace

SvgReadResult readSvgDrawing(const QByteArray &source)
{
    auto scanned = scanSvgStructure(source);
    if (auto *error = std::get_if<SvgReadError>(&scanned))
        return *error;
    const SvgStructure &structure = std::get<SvgStructure>(scanned);

    // The renderer reads preparedSvg, so decoration without an id of its own is found by its
    // generated id.
    QSvgRenderer renderer(structure.preparedSvg);
    if (!renderer.isValid())
        return SvgReadError{QString(), QStringLiteral("il file non è un SVG valido")};

    SvgDrawing drawing;
    drawing.viewBox = renderer.viewBoxF();
    drawing.size = QSizeF(renderer.defaultSize());
    // The scan has already checked that every number from 1 to regionCount is present, so each
    // slot gets filled, indexed by number minus one.
    drawing.regions.resize(structure.regionCount);
    for (qsizetype order = 0; order < structure.items.size(); ++order) {
        const SvgItem &item = structure.items[order];
        const QList<RecordedPath> paths = renderElement(renderer, item.renderId);
        switch (item.kind) {
        case SvgItem::Region: {
            auto region = makeRegion(item, paths);
            if (auto *error = std::get_if<SvgReadError>(&region))
                return *error;
            drawing.regions[item.number - 1] = std::get<SvgRegion>(std::move(region));
            drawing.regions[item.number - 1].paintOrder = int(order);
            break;
        }
        case SvgItem::LineArt:
            for (const RecordedPath &recorded : paths)
                appendPaint(drawing.lineArt, recorded.paint);
            // Ids are unique, so there is at most one line-art item; an empty list here means
            // "profilo" painted nothing.
            if (drawing.lineArt.isEmpty())
                return SvgReadError{item.element, QStringLiteral("il gruppo \"profilo\" non disegna nessuna linea")};
            break;
        case SvgItem::Decoration: {
            QList<SvgPaintedPath> painted;
            for (const RecordedPath &recorded : paths)
                appendPaint(painted, recorded.paint);
            for (const SvgPaintedPath &paint : painted)
                drawing.decoration.append({paint, int(order)});
            break;
        }
        }
    }
    return drawing;
}

SvgReadResult readSvgDrawingFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return SvgReadError{fileName, QStringLiteral("impossibile aprire il file: %1").arg(file.errorString())};
    return readSvgDrawing(file.readAll());
}
