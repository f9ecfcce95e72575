/*
 * Paints a movie's stage tree with QPainter. renderMovie fills the target with the background,
 * fits the stage into it at one scale, centred, and hands a Painter the root with an identity
 * colour transform. Painter walks each parent's children in order, clipping them by the masks
 * whose clip depth covers them and by masks set from scripts. It skips nodes outside the cull
 * rectangle and combines colour transforms on the way down. Shapes, static text and edit fields
 * are drawn, while sprites and buttons recurse. Each drawing step sets the painter transform it
 * needs, and m_ring is set only while a ringed shape is drawn.
 */
#include "Renderer.h"

#include "GradientRamp.h"
#include "Movie.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Alpha 0 skips the transform, so an alpha offset never makes an invisible colour show.
QColor toColor(swf::Rgba c, const swf::ColorTransform &cx)
{
    if (c.a != 0) // a fully transparent colour stays so
        c = cx.apply(c);
    return QColor(c.r, c.g, c.b, c.a);
}

// An identity transform returns the image untouched. Otherwise every pixel of a non-premultiplied
// ARGB32 copy goes through the transform, on each draw.
QImage transformedImage(const QImage &image, const swf::ColorTransform &cx)
{
    if (cx.isIdentity())
        return image;
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const swf::Rgba c = cx.apply({uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)), uint8_t(qAlpha(p))});
            line[x] = qRgba(c.r, c.g, c.b, c.a);
        }
    }
    return out;
}

class Painter {
public:
    Painter(QPainter &p, const Movie &movie, const QTransform &toDevice, double fitScale, const QRectF &cullStage)
        : m_p(p), m_movie(movie), m_toDevice(toDevice), m_fitScale(fitScale), m_cull(cullStage)
        , m_pixel(fitScale > 0 ? 20 / fitScale : 20)
    {
    }

    // A mask stays active for siblings up to its clip depth: a mask at depth 1 with clip depth 5
    // clips the children at depths 2..5 and is dropped before depth 6. applyMasks undoes its
    // previous save before making a new one, so saves and restores stay paired, and it intersects
    // every active mask. Inert masks are drawn like other children; nodes flagged masksByScript
    // are not drawn.
    void children(const Node &node, const swf::ColorTransform &cx)
    {
        std::vector<const Node *> masks;
        bool clipped = false;
        auto applyMasks = [&] {
            if (clipped)
                m_p.restore();
            clipped = !masks.empty();
            if (!clipped)
                return;
            m_p.save();
            m_p.setTransform(m_toDevice);
            for (const Node *m : masks)
                m_p.setClipPath(maskAreaOf(*m), Qt::IntersectClip);
        };
        for (const auto &child : node.children) {
            const size_t before = masks.size();
            // Ended masks are dropped before the current child can add itself, so a mask never
            // ends at its own depth.
            std::erase_if(masks, [&](const Node *m) { return m->clipDepth < child->depth; });
            bool changed = masks.size() != before;
            if (child->isMask() && !isInertMask(*child)) {
                masks.push_back(child.get());
                changed = true;
            }
            if (changed)
                applyMasks();
            if ((child->isMask() && !isInertMask(*child)) || child->masksByScript)
                continue;
            // Culling uses world bounds widened by two pixels, as localCull does.
            if (m_cull.isValid() && !m_cull.intersects(child->worldBounds.adjusted(-m_pixel * 2, -m_pixel * 2, m_pixel * 2, m_pixel * 2)))
                continue;
            // A script mask clips in stage space, on top of the timeline masks, for this child
            // only.
            if (child->scriptMask) {
                m_p.save();
                m_p.setTransform(m_toDevice);
                m_p.setClipPath(maskAreaOf(*child->scriptMask), Qt::IntersectClip);
                draw(*child, cx);
                m_p.restore();
            } else {
                draw(*child, cx);
            }
        }
        if (clipped)
            m_p.restore();
    }

private:
    // An invisible node hides its whole subtree; a node without a character draws nothing, not
    // even its background.
    void draw(const Node &node, const swf::ColorTransform &parentCx)
    {
        if (!node.visible)
            return;
        const swf::ColorTransform cx = parentCx.combinedWith(node.ownColorTransform());
        const Character *c = node.character;
        if (!c)
            return;
        if (node.background) { // the box is upright on the stage, whatever the object's turn
            m_p.setTransform(m_toDevice);
            const auto &b = *node.background;
            m_p.fillRect(stageBox(node), QColor(b.r, b.g, b.b));
        }
        switch (c->kind) {
        case Character::Kind::Shape:
            // m_ring is set only for this shape, so its strokes go to ringedStroke.
            m_ring = node.strokeRing ? &*node.strokeRing : nullptr;
            shape(c->shape, node.world * m_toDevice, cx, localCull(node));
            m_ring = nullptr;
            break;
        case Character::Kind::Text: textRuns(c->runs, node.world * m_toDevice, cx); break;
        case Character::Kind::EditText: editText(*c, node.world * m_toDevice, cx); break;
        case Character::Kind::Sprite:
        case Character::Kind::Button: children(node, cx); break;
        }
    }

    // The part of the node's own space that needs drawing; null for all of it.
    QRectF localCull(const Node &node) const
    {
        if (!m_cull.isValid())
            return {};
        bool invertible = false;
        // The stage cull is mapped back through the world matrix. A matrix that cannot be inverted
        // turns culling off for the shape.
        const QTransform inverse = node.world.inverted(&invertible);
        // Hairlines are at least a pixel wide whatever the scale: a margin of two pixels.
        return invertible ? inverse.mapRect(m_cull.adjusted(-m_pixel * 2, -m_pixel * 2, m_pixel * 2, m_pixel * 2)) : QRectF();
    }

    // Nothing when the fill cannot be drawn (a bitmap that is missing).
    std::optional<QBrush> brush(const swf::FillStyle &f, const swf::ColorTransform &cx)
    {
        if (f.type == swf::FillStyle::Solid)
            return QBrush(toColor(f.color, cx));
        if (f.isGradient()) {
            const auto &g = f.gradient;
            swf::Gradient transformed = g; // the colour transform goes on each record
            if (transformed.records.empty()) // Flash draws an empty gradient black
                transformed.records.push_back({0, swf::Rgba{0, 0, 0, 255}});
            for (auto &r : transformed.records)
                if (r.color.a != 0) // a fully transparent colour stays so
                    r.color = cx.apply(r.color);
            // Entry i becomes a stop at (i + 0.5)/256: entry 0 at about 0.002, entry 255 at about
            // 0.998.
            const GradientRamp ramp = gradientRamp(transformed);
            QGradientStops stops;
            stops.reserve(int(ramp.size()));
            for (size_t i = 0; i < ramp.size(); ++i) // each entry at the middle of its 256th
                stops.append({(i + 0.5) / 256, QColor(ramp[i].r, ramp[i].g, ramp[i].b, ramp[i].a)});
            QGradient gradient;
            // Gradients are drawn in the 32768-unit gradient square, -16384..16384, which the
            // fill's matrix maps onto the shape. A focal point is an 8.8 fraction of the radius,
            // kept within ±0.98.
            if (f.type == swf::FillStyle::LinearGradient)
                gradient = QLinearGradient(-16384, 0, 16384, 0);
            else
                gradient = QRadialGradient(QPointF(0, 0), 16384,
                    QPointF(f.type == swf::FillStyle::FocalGradient ? std::clamp(g.focalPoint / 256.0, -0.98, 0.98) * 16384 : 0, 0));
            gradient.setStops(stops);
            gradient.setInterpolationMode(QGradient::ComponentInterpolation); // straight alpha
            gradient.setSpread(g.spread == swf::Gradient::Spread::Reflect ? QGradient::ReflectSpread
                               : g.spread == swf::Gradient::Spread::Repeat ? QGradient::RepeatSpread
                                                                           : QGradient::PadSpread);
            QBrush b(gradient);
            b.setTransform(toQt(f.matrix));
            return b;
        }
        // For bitmap fills, the brush tiles the image after the colour transform.
        const QImage *image = m_movie.bitmap(f.bitmapId);
        if (!image)
            return std::nullopt;
        QBrush b(transformedImage(*image, cx));
        b.setTransform(toQt(f.matrix));
        return b;
    }

    // Smoothing is used only for the non-hard bitmap fills, and only from version 8 on.
    bool smooth(const swf::FillStyle &f) const
    {
        return (f.type == swf::FillStyle::RepeatingBitmap || f.type == swf::FillStyle::ClippedBitmap)
            && m_movie.header().version >= 8;
    }

    void shape(const ShapeGeometry &g, const QTransform &m, const swf::ColorTransform &cx, const QRectF &cull)
    {
        // Within each layer, fills come before strokes, so a layer's lines lie over its fills and
        // under the next layer.
        for (const auto &layer : g.layers) {
            m_p.setTransform(m);
            for (const auto &f : layer.fills) {
                // A solid or gradient brush is made once per fill style; bitmap fills go path by
                // path through bitmapFill. Paths outside the cull are skipped.
                const auto b = f.style.isBitmap() ? std::nullopt : brush(f.style, cx);
                for (size_t i = 0; i < f.paths.size(); ++i) {
                    if (cull.isValid() && !cull.intersects(f.bounds[i]))
                        continue;
                    if (f.style.isBitmap())
                        bitmapFill(f.style, f.paths[i], m, cx);
                    else if (b)
                        m_p.fillPath(f.paths[i], *b);
                }
            }
            for (const auto &s : layer.strokes)
                stroke(s, m, cx, cull);
        }
    }

    void bitmapFill(const swf::FillStyle &style, const QPainterPath &path, const QTransform &m, const swf::ColorTransform &cx)
    {
        const QImage *image = m_movie.bitmap(style.bitmapId);
        if (!image)
            return; // a missing bitmap leaves the fill out
        m_p.setRenderHint(QPainter::SmoothPixmapTransform, smooth(style));
        // Repeating fills tile through a brush. Clipped ones draw the image once, clipped to the
        // path and placed by the bitmap matrix, with save and restore undoing the clip.
        if (style.type == swf::FillStyle::RepeatingBitmap || style.type == swf::FillStyle::RepeatingBitmapHard) {
            if (auto b = brush(style, cx))
                m_p.fillPath(path, *b);
            return;
        }
        m_p.save();
        m_p.setClipPath(path, Qt::IntersectClip);
        m_p.setTransform(toQt(style.matrix) * m);
        m_p.drawImage(QPointF(0, 0), transformedImage(*image, cx));
        m_p.restore();
    }

    void stroke(const StrokePart &s, const QTransform &m, const swf::ColorTransform &cx, const QRectF &cull)
    {
        const auto &st = s.style;
        // Width in device pixels as Flash computes it, never under one pixel (hairlines).
        const double sx = std::abs(m.m11() + m.m21()), sy = std::abs(m.m12() + m.m22());
        double factor = std::sqrt((sx * sx + sy * sy) / 2);
        if (st.noHScale && st.noVScale)
            factor = m_fitScale / 20;
        else if (st.noHScale)
            factor = sy;
        else if (st.noVScale)
            factor = sx;
        double width = std::max(1.0, st.width.value * factor);
        if (m_ring) {
            // The ring's widths are in stage twips; dividing by m_pixel turns them into device
            // pixels.
            ringedStroke(s, m, cx, cull, std::max(width, m_ring->width / m_pixel), m_ring->ring / m_pixel);
            return;
        }

        // A scaling line is stroked in its shape's own space and then transformed with it, as the
        // reference player does: a 7:1 stretch widens the lines across it sevenfold, a skew keeps
        // widths along the axes. Only the one-pixel minimum uses the width factor above. Lines
        // that keep their width on one or both axes are stroked on the device.
        const bool inShapeSpace = !st.noHScale && !st.noVScale && factor > 0;

        QPen pen;
        if (st.fill) {
            auto b = brush(*st.fill, cx);
            if (!b)
                return;
            // The path is mapped into device space below, so the brush needs m as well.
            if (!inShapeSpace)
                b->setTransform(b->transform() * m);
            pen.setBrush(*b);
        } else {
            pen.setColor(toColor(st.color, cx));
        }
        pen.setCapStyle(st.startCap == swf::LineStyle::NoCap ? Qt::FlatCap
                        : st.startCap == swf::LineStyle::SquareCap ? Qt::SquareCap
                                                                   : Qt::RoundCap);
        pen.setJoinStyle(st.join == swf::LineStyle::BevelJoin ? Qt::BevelJoin
                         : st.join == swf::LineStyle::MiterJoin ? Qt::MiterJoin
                                                                : Qt::RoundJoin);
        // The miter limit is 8.8 fixed point: 768 gives 3, and it is never below 1.
        pen.setMiterLimit(std::max(1.0, st.miterLimit / 256.0));
        if (inShapeSpace) {
            // The pen is set in shape units so the transform brings it back to the right width: 2
            // pixels at factor 0.05 is a 40-unit pen.
            pen.setWidthF(width / factor);
            m_p.setTransform(m);
            for (size_t i = 0; i < s.paths.size(); ++i)
                if (!cull.isValid() || cull.intersects(s.bounds[i]))
                    m_p.strokePath(s.paths[i], pen);
        } else {
            pen.setWidthF(width);
            m_p.setTransform(QTransform());
            for (size_t i = 0; i < s.paths.size(); ++i)
                if (!cull.isValid() || cull.intersects(s.bounds[i]))
                    m_p.strokePath(m.map(s.paths[i]), pen);
            // The painter is left at m for what is drawn next with this shape.
            m_p.setTransform(m);
        }
    }

    // Glyphs of static text and of fields with embedded fonts.
    void textRuns(const std::vector<TextRun> &runs, const QTransform &m, const swf::ColorTransform &cx)
    {
        m_p.setTransform(m);
        for (const auto &run : runs)
            m_p.fillPath(run.path, toColor(run.color, cx));
    }

    // A highlighted line: black widest, white, then the line's colour, each round-joined and
    // in device space, so the rings are as wide everywhere.
    void ringedStroke(const StrokePart &s, const QTransform &m, const swf::ColorTransform &cx, const QRectF &cull,
                      double width, double ring)
    {
        // A line filled by a gradient or bitmap gets a black core. Width 2 with ring 1 gives
        // passes of 6, 4 and 2 pixels, leaving one pixel of black and one of white on each side.
        const QColor colour = s.style.fill ? QColor(Qt::black) : toColor(s.style.color, cx);
        m_p.setTransform(QTransform());
        const std::pair<QColor, double> passes[] = {
            {Qt::black, width + 4 * ring}, {Qt::white, width + 2 * ring}, {colour, width}};
        for (const auto &[c, w] : passes) {
            const QPen pen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            for (size_t i = 0; i < s.paths.size(); ++i)
                if (!cull.isValid() || cull.intersects(s.bounds[i]))
                    m_p.strokePath(m.map(s.paths[i]), pen);
        }
        m_p.setTransform(m);
    }

    void editText(const Character &c, const QTransform &m, const swf::ColorTransform &cx)
    {
        const auto &t = c.editText;
        const bool deviceFont = !(t.flags & swf::DefineEditText::UseOutlines);
        // Upright means axis-aligned with both scales positive: no turn, slant or mirror.
        const bool upright = m.m12() == 0 && m.m21() == 0 && m.m11() > 0 && m.m22() > 0;
        // A device font cannot turn, slant or mirror: Flash leaves such a field out entirely.
        if (deviceFont && !upright)
            return;
        if (c.boxFilled || c.boxBordered)
            fieldBox(c, m, upright, cx);
        if (c.outlines) {
            m_p.save();
            m_p.setTransform(m);
            m_p.setClipRect(c.bounds, Qt::IntersectClip); // the reference player lets text into the gutter
            textRuns(c.runs, m, cx);
            m_p.restore();
            return;
        }
        if (c.text.isEmpty())
            return;
        QFont font;
        // The painter maps twips, so the pixel size is the height in twips: the default 240 is 12
        // pixels, and the least is 20, one pixel.
        font.setPixelSize(std::max(20, int(t.height.value_or(240))));
        m_p.setTransform(m);
        m_p.setFont(font);
        m_p.setPen(toColor(t.color.value_or(swf::Rgba{0, 0, 0, 255}), cx));
        int flags = Qt::AlignTop;
        // Align codes are 1 right, 2 centre and 3 justified; anything else is left.
        switch (t.layout ? t.layout->align : 0) {
        case 1: flags |= Qt::AlignRight; break;
        case 2: flags |= Qt::AlignHCenter; break;
        case 3: flags |= Qt::AlignJustify; break;
        default: flags |= Qt::AlignLeft; break;
        }
        if (t.flags & swf::DefineEditText::WordWrap)
            flags |= Qt::TextWordWrap;
        QString text = c.text;
        // A password field shows one asterisk per character.
        if (t.flags & swf::DefineEditText::Password)
            text.fill(QLatin1Char('*'));
        // Flash keeps a 2-pixel gutter inside the field.
        m_p.drawText(c.bounds.adjusted(40, 40, -40, -40), flags, text);
    }

    // A 1-pixel black border on a white background. Upright, the box sits on whole device
    // pixels, unsmoothed, and leaves out its bottom-right corner pixel.
    void fieldBox(const Character &c, const QTransform &m, bool upright, const swf::ColorTransform &cx)
    {
        const QRectF &bounds = c.bounds;
        const QColor fill = c.boxFilled ? toColor(c.boxFill, cx) : QColor(Qt::transparent);
        const QColor border = c.boxBordered ? toColor(c.boxBorder, cx) : QColor(Qt::transparent);
        // Turned or mirrored boxes are outlined with a cosmetic pen and filled in the field's own
        // space.
        if (!upright) {
            m_p.setTransform(m);
            QPen pen(border, 0); // cosmetic: one pixel whatever the scale
            m_p.setPen(c.boxBordered ? pen : QPen(Qt::NoPen));
            m_p.setBrush(c.boxFilled ? QBrush(fill) : QBrush(Qt::NoBrush));
            m_p.drawRect(bounds);
            m_p.setBrush(Qt::NoBrush);
            return;
        }
        // Corner and size each rounded (halves to even), the border on the box's outer lines.
        const QRectF device = m.mapRect(bounds);
        // nearbyint rounds halves to even under the default rounding mode: a left edge of 10.5
        // gives 10.
        const int x = int(std::nearbyint(device.left())), y = int(std::nearbyint(device.top()));
        const int w = int(std::nearbyint(device.width())), h = int(std::nearbyint(device.height()));
        if (w <= 0 || h <= 0)
            return;
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setTransform(QTransform());
        // The fill covers x..x+w-1, and the border lines lie at x, y, x+w and y+h, so the box
        // takes w+1 by h+1 pixels. The bottom and right lines stop short, leaving pixel (x+w, y+h)
        // out.
        m_p.fillRect(QRect(x, y, w, h), fill);
        m_p.fillRect(QRect(x, y, w, 1), border);     // top
        m_p.fillRect(QRect(x, y, 1, h), border);     // left
        m_p.fillRect(QRect(x, y + h, w, 1), border); // bottom, up to the corner
        m_p.fillRect(QRect(x + w, y, 1, h), border); // right, up to the corner
        m_p.restore();
    }

    QPainter &m_p;
    const Movie &m_movie;
    QTransform m_toDevice;
    double m_fitScale;
    QRectF m_cull;
    double m_pixel; // one device pixel in stage twips
    const Node::StrokeRing *m_ring = nullptr; // the shape being drawn is a ringed line
};

} // namespace

// One scale serves both axes, the smaller of the two ratios, and the stage is centred. An 11000 by
// 8000 twip stage in an 800 by 400 target gives s 0.05 and dx 125. A degenerate stage or target
// gives a zero scale.
QTransform fitTransform(const QRectF &stage, const QRectF &target)
{
    if (stage.width() <= 0 || stage.height() <= 0 || target.isEmpty())
        return QTransform::fromScale(0, 0);
    const double s = std::min(target.width() / stage.width(), target.height() / stage.height());
    const double dx = target.x() + (target.width() - stage.width() * s) / 2 - stage.x() * s;
    const double dy = target.y() + (target.height() - stage.height() * s) / 2 - stage.y() * s;
    return QTransform(s, 0, 0, s, dx, dy);
}

// The save and restore around everything keep the clip and render hints from reaching the caller.
void renderMovie(QPainter &p, const Movie &movie, const QRectF &target, const QColor &background, const QRectF &cull)
{
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    p.fillRect(target, background);
    const QTransform fit = fitTransform(movie.stage(), target);
    // A zero scale from fitTransform leaves only the background.
    if (fit.m11() > 0) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        // This is composed with the painter's own transform, so a caller's transform applies to
        // the movie too.
        const QTransform toDevice = fit * p.worldTransform();
        // The cull rectangle is given in target coordinates and turned into stage twips.
        const QRectF cullStage = cull.isValid() ? fit.inverted().mapRect(cull) : QRectF();
        // fitScale is device pixels per stage pixel: s 0.05 gives 1, and one device pixel is then
        // 20 twips.
        Painter(p, movie, toDevice, fit.m11() * 20, cullStage).children(movie.root(), swf::ColorTransform{});
    }
    p.restore();
}
