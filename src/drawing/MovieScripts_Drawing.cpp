// The drawing API of movie clips (beginFill, lineStyle, moveTo, lineTo, curveTo, endFill,
// clear, beginGradientFill): what a clip draws becomes a shape of its own, under its children.
#include "MovieScripts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using script::Object;
using script::Value;

namespace {

// Points far off the stage are drawn as if at ±100,000 px: the painter slows down to a crawl
// on coordinates of billions, and nothing that far can show.
int32_t twips(double px) { return int32_t(std::clamp(std::round(px * 20), -2e6, 2e6)); }

// NaN, as from a missing alpha, counts as 100; the value is clamped to 0..100, then scaled and
// rounded to a byte: 50 gives 50*255/100+0.5 = 128.
uint8_t alphaOf(double percent) { return uint8_t(std::clamp(std::isnan(percent) ? 100.0 : percent, 0.0, 100.0) * 255 / 100 + 0.5); }

// The number is cut to 32 bits and read as 0xRRGGBB, higher bits dropped: 0xFF8000 gives red 255,
// green 128, blue 0.
swf::Rgba colourOf(double rgb, double alphaPercent)
{
    const int32_t v = script::toInt32(rgb);
    return {uint8_t(v >> 16 & 0xFF), uint8_t(v >> 8 & 0xFF), uint8_t(v & 0xFF), alphaOf(alphaPercent)};
}

// Over all clips: about as many edges as the richest drawings hold, so that what scripts draw
// costs no more to paint than a large drawing.
constexpr size_t maxRecords = 20000;

} // namespace

// Returns false for any name outside the drawing API. Otherwise it appends records and styles to
// the clip's Pen and marks it dirty for buildDrawings. Every recognised call counts toward
// maxRecords, even one ignored for a point it cannot place.
bool MovieScripts::drawCall(Node &n, const std::string &name, std::vector<Value> &args)
{
    static const char *const known[] = {"beginFill", "beginGradientFill", "lineStyle", "moveTo", "lineTo", "curveTo", "endFill", "clear"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char *k) { return name == k; }) == std::end(known))
        return false;
    // The count is shared by all clips and never reset here: call 20,001 stops the scripts with
    // Stop::Cells.
    if (++m_drawCalls > maxRecords)
        throw script::Interpreter::Stopped{script::Stop::Cells};
    Pen &pen = m_pens[&n];
    auto &records = pen.shape.records;
    auto &styles = pen.shape.styles;
    m_interpreter.chargeCells(1);
    auto number = [&](size_t i) { return i < args.size() ? m_interpreter.number(args[i]) : std::nan(""); };
    // Straight edges are stored relative to the pen; an edge to the point the pen is already at is
    // dropped.
    auto edgeTo = [&](int32_t x, int32_t y) {
        if (x == pen.x && y == pen.y)
            return;
        records.push_back(swf::Edge{false, x - pen.x, y - pen.y, 0, 0});
        pen.x = x;
        pen.y = y;
    };
    // Ending a fill draws a closing edge back to the fill's start and switches to fill 0 (none);
    // with no open fill it does nothing.
    auto endFill = [&] {
        if (!pen.filling)
            return;
        edgeTo(pen.startX, pen.startY); // a fill is always closed
        swf::StyleChange change;
        change.fill1 = 0;
        records.push_back(change);
        pen.filling = false;
    };
    auto startFill = [&](const swf::FillStyle &fill) {
        endFill();
        styles.fills.push_back(fill);
        swf::StyleChange change;
        // Fill indices count from 1: after the push the list's size is the new fill's index, so
        // the first fill is 1.
        change.fill1 = uint32_t(styles.fills.size());
        change.moveTo = std::make_pair(pen.x, pen.y);
        records.push_back(change);
        pen.filling = true;
        pen.startX = pen.x;
        pen.startY = pen.y;
    };
    pen.dirty = true;
    if (name == "clear") {
        // The layer node is kept so that the next build puts the empty shape into it instead of
        // adding a second node.
        Node *layer = pen.layer; // drawn empty from now on
        pen = Pen{};
        pen.layer = layer;
        pen.dirty = true;
    } else if (name == "beginFill") {
        // No colour, null or undefined only ends the open fill.
        if (args.empty() || args[0].isNullish()) {
            endFill();
        } else {
            swf::FillStyle fill;
            fill.color = colourOf(number(0), number(1));
            startFill(fill);
        }
    } else if (name == "beginGradientFill") {
        // (type, colours, alphas, ratios, matrix): matrix either a..ty or a box of x, y, w, h, r.
        const std::string type = args.empty() ? std::string() : m_interpreter.text(args[0]);
        auto list = [&](size_t i) { return i < args.size() && args[i].isObject() ? args[i].o->elements : std::vector<Value>(); };
        const auto colours = list(1), alphas = list(2), ratios = list(3);
        swf::FillStyle fill;
        fill.type = type == "radial" ? swf::FillStyle::RadialGradient : swf::FillStyle::LinearGradient;
        // The stops run to the shortest of the three lists, at most 15: 3 colours, 2 alphas and 3
        // ratios give 2 stops.
        for (size_t i = 0; i < std::min({colours.size(), alphas.size(), ratios.size(), size_t(15)}); ++i)
            fill.gradient.records.push_back(
                {uint8_t(std::clamp(m_interpreter.number(ratios[i]), 0.0, 255.0)),
                 colourOf(m_interpreter.number(colours[i]), m_interpreter.number(alphas[i]))});
        if (args.size() > 4 && args[4].isObject()) {
            auto field = [&](const char *k) { const double d = m_interpreter.number(m_interpreter.get(args[4], k)); return std::isfinite(d) ? d : 0.0; };
            double a, b, c, d, tx, ty;
            if (m_interpreter.text(m_interpreter.get(args[4], "matrixType")) == "box") {
                const double w = field("w"), h = field("h"), r = field("r");
                // The gradient square is 32768 units wide and w is in pixels, that is 20w twips,
                // so a = 20w/32768 = w/1638.4: a 100-pixel box maps the square onto 2000 twips.
                // The box's centre becomes the translation.
                a = std::cos(r) * w / 1638.4;
                b = std::sin(r) * h / 1638.4;
                c = -std::sin(r) * w / 1638.4;
                d = std::cos(r) * h / 1638.4;
                tx = field("x") + w / 2;
                ty = field("y") + h / 2;
            } else {
                a = field("a"), b = field("b"), c = field("c"), d = field("d"), tx = field("tx"), ty = field("ty");
            }
            // 16.16 fixed point clamped into 32 bits: 1.5 becomes 98304.
            auto fixed = [](double v) { return int32_t(std::clamp(v * 65536, -2e9, 2e9)); };
            fill.matrix.a = fixed(a);
            fill.matrix.b = fixed(b);
            fill.matrix.c = fixed(c);
            fill.matrix.d = fixed(d);
            fill.matrix.tx = swf::Twips{twips(tx)};
            fill.matrix.ty = swf::Twips{twips(ty)};
        }
        startFill(fill);
    } else if (name == "lineStyle") {
        swf::StyleChange change;
        // lineStyle with no width, null or undefined turns the line off with line style 0.
        if (args.empty() || args[0].isNullish()) {
            change.line = 0;
        } else {
            swf::LineStyle line;
            // The width is in pixels, NaN read as 0, clamped to 0..255 and turned into twips: 2
            // becomes 40. The colour defaults to black and the alpha to 100.
            line.width = swf::Twips{twips(std::clamp(std::isnan(number(0)) ? 0.0 : number(0), 0.0, 255.0))};
            line.color = colourOf(args.size() > 1 ? number(1) : 0, args.size() > 2 ? number(2) : 100);
            styles.lines.push_back(line);
            change.line = uint32_t(styles.lines.size());
        }
        records.push_back(change);
    } else if (name == "moveTo" || name == "lineTo" || name == "curveTo") {
        // curveTo needs four finite numbers (control point, then anchor); moveTo and lineTo need
        // two.
        for (size_t i = 0; i < (name == "curveTo" ? 4u : 2u); ++i)
            if (!std::isfinite(number(i)))
                return true; // Flash ignores a point it cannot place
        const int32_t x = twips(number(0)), y = twips(number(1));
        // moveTo also resets the fill's start, so endFill closes back to the last moveTo.
        if (name == "moveTo") {
            swf::StyleChange change;
            change.moveTo = std::make_pair(x, y);
            records.push_back(change);
            pen.x = pen.startX = x;
            pen.y = pen.startY = y;
        } else if (name == "lineTo") {
            edgeTo(x, y);
        } else {
            const int32_t ax = twips(number(2)), ay = twips(number(3));
            // The control point is stored relative to the pen and the anchor relative to the
            // control point. Unlike a line, a zero-length curve is still recorded.
            records.push_back(swf::Edge{true, x - pen.x, y - pen.y, ax - x, ay - y});
            pen.x = ax;
            pen.y = ay;
        }
    } else if (name == "endFill") {
        endFill();
    }
    return true;
}

// Turns each dirty Pen into a shape character kept by the movie. The shape is shown by a layer
// node that is made on the first build and reused after that.
void MovieScripts::buildDrawings()
{
    for (auto &[owner, pen] : m_pens) {
        if (!pen.dirty)
            continue;
        // The fill is closed through drawCall, so it counts toward maxRecords and can stop the
        // scripts like any other call.
        if (pen.filling) { // Flash closes an open fill when it draws
            pen.dirty = false;
            std::vector<Value> none;
            drawCall(*owner, "endFill", none);
        }
        // Bounds over every point and control point, widened by the widest line.
        swf::Shape &shape = pen.shape;
        shape.version = 3;
        // The bounds start inverted, so x0 <= x1 only once an edge has been seen; a moveTo alone
        // does not grow them.
        int64_t x = 0, y = 0, x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        auto grow = [&](int64_t px, int64_t py) {
            x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
        };
        for (const auto &r : shape.records) {
            if (const auto *c = std::get_if<swf::StyleChange>(&r)) {
                if (c->moveTo)
                    x = c->moveTo->first, y = c->moveTo->second;
            } else {
                const auto &e = std::get<swf::Edge>(r);
                grow(x, y);
                x += e.dx, y += e.dy;
                grow(x, y);
                if (e.curved) {
                    x += e.ax, y += e.ay;
                    grow(x, y);
                }
            }
        }
        int32_t widest = 0;
        for (const auto &l : shape.styles.lines)
            widest = std::max(widest, l.width.value);
        // Edges over 0..2000 twips with a 40-twip line give bounds of -20..2020; a drawing with no
        // edge gives empty bounds.
        if (x0 <= x1) {
            auto clampTwips = [](int64_t v) { return swf::Twips{int32_t(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2))}; };
            shape.bounds = {clampTwips(x0 - widest / 2), clampTwips(x1 + widest / 2), clampTwips(y0 - widest / 2), clampTwips(y1 + widest / 2)};
        } else {
            shape.bounds = {};
        }
        Character *drawn = m_movie.keep(Movie::shapeCharacter(shape));
        m_movie.m_edges += drawn->shape.edgeCount;
        // The layer sits at depth 0, first among the children, so it is painted under everything
        // the clip holds. It is added to m_made like other nodes that scripts make.
        if (!pen.layer) {
            auto layer = std::make_unique<Node>();
            layer->parent = owner;
            layer->depth = 0;
            pen.layer = layer.get();
            m_made.insert(layer.get());
            ++m_movie.m_nodes;
            owner->children.insert(owner->children.begin(), std::move(layer)); // under everything the clip holds
        }
        // Later builds only swap the layer's character; the movie's edge count grows with each
        // build.
        pen.layer->character = drawn;
        pen.dirty = false;
    }
}
