#include "RenderingFixtures.h"

#include "BlockFont.h"

#include "swf/Actions.h"
#include "swf/Builder.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace fixtures {

namespace {

using swf::MovieBuilder;
using swf::PointPx;
using swf::Rgba;

const Rgba white{255, 255, 255, 255};
const Rgba black{0, 0, 0, 255};
const Rgba red{255, 0, 0, 255};
const Rgba green{0, 160, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba yellow{255, 220, 0, 255};

std::vector<PointPx> rect(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// A gradient whose square (32768 twips) is laid over the rectangle x, y, w, h.
swf::FillStyle gradientOver(uint8_t type, std::vector<swf::GradientRecord> records, double x, double y, double w, double h,
                            uint8_t interpolation = 0)
{
    swf::FillStyle f;
    f.type = type;
    f.matrix = swf::Matrix::scaleRotate(w * 20 / 32768, h * 20 / 32768, 0, swf::Twips::fromPixels(x + w / 2),
                                        swf::Twips::fromPixels(y + h / 2));
    f.gradient.records = std::move(records);
    f.gradient.interpolation = interpolation;
    return f;
}

// Bars 200 pixels wide, one below the other, each its own gradient.
NamedFile gradientBars(const std::string &name, const std::vector<std::pair<swf::FillStyle, uint8_t>> &bars,
                       std::optional<Rgba> behind = std::nullopt)
{
    const double h = 150.0 / double(bars.size());
    MovieBuilder b(200, 150, white);
    uint16_t depth = 1;
    if (behind) // stripes that show what a transparent colour lets through
        for (int i = 0; i < 10; ++i)
            b.add(MovieBuilder::place(depth++, b.polygon(rect(i * 20, 0, 10, 150), behind, std::nullopt)));
    for (size_t i = 0; i < bars.size(); ++i) {
        auto fill = bars[i].first;
        const double y = double(i) * h;
        fill.matrix = gradientOver(fill.type, {}, 0, y, 200, h).matrix;
        b.add(MovieBuilder::place(depth++, b.polygonWithFill(rect(0, y, 200, h), fill, bars[i].second)));
    }
    return {name, b.finish()};
}

swf::FillStyle linear(std::vector<swf::GradientRecord> records, uint8_t interpolation = 0)
{
    return gradientOver(swf::FillStyle::LinearGradient, std::move(records), 0, 0, 1, 1, interpolation);
}

NamedFile gradientRamps()
{
    return gradientBars("gradient-ramps.swf", {
        {linear({{0, red}, {128, green}, {128, blue}, {255, white}}), 3},    // equal ratios
        {linear({{0, red}, {200, green}, {100, blue}, {255, yellow}}), 3},  // a lower ratio
        {linear({{0, red}, {255, green}, {10, blue}}), 3},                  // blue out of reach
        {linear({{64, red}, {192, blue}}), 3},                              // padded both ends
        {linear({{0, blue}, {1, red}, {2, green}, {3, yellow}, {4, black}, {5, red}, {6, green}, {7, blue}}), 3},
    });
}

// Records sharing a ratio at the end and in the middle: the walk has to reach the last record.
// Radial gradients in linear light (DefineShape4), the same pair of pairs in both modes, and a
// linear gradient of fifteen records in four runs of equal ratios.
NamedFile gradientSharedRatios()
{
    const Rgba cyan{0, 255, 255, 255}, rose{230, 82, 88, 255}, blue2{2, 128, 205, 255}, red2{252, 77, 77, 255},
        darkBlue{0, 82, 155, 255}, magenta{255, 0, 255, 255}, grey{128, 128, 128, 255}, orange{255, 140, 0, 255};
    MovieBuilder b(300, 200, white);
    uint16_t depth = 1;
    auto box = [&](const std::vector<swf::GradientRecord> &records, uint8_t type, uint8_t interpolation, uint8_t version,
                   double x, double y, double w, double h) {
        const auto fill = gradientOver(type, records, x, y, w, h, interpolation);
        b.add(MovieBuilder::place(depth++, b.polygonWithFill(rect(x, y, w, h), fill, version)));
    };
    using F = swf::FillStyle;
    box({{31, red}, {80, green}, {100, cyan}, {100, red}, {100, blue}, {100, black}, {100, yellow}}, F::RadialGradient, 1, 4,
        0, 0, 100, 100);
    const std::vector<swf::GradientRecord> pairs{{70, rose}, {70, blue2}, {140, red2}, {140, darkBlue}};
    box(pairs, F::RadialGradient, 0, 1, 100, 0, 100, 100);
    box(pairs, F::RadialGradient, 1, 4, 200, 0, 100, 100);
    box({{6, red}, {6, green}, {6, blue}, {6, yellow},
         {150, cyan}, {150, magenta}, {150, black}, {150, grey}, {150, rose}, {150, orange}, {150, blue2},
         {200, red2}, {250, darkBlue}, {250, green}, {250, magenta}},
        F::LinearGradient, 0, 4, 0, 100, 300, 100);
    return {"gradient-shared-ratios.swf", b.finish()};
}

NamedFile gradientModes()
{
    const Rgba magenta{255, 0, 255, 255};
    return gradientBars("gradient-modes.swf", {
        {linear({{0, red}, {255, blue}}, 0), 3},
        {linear({{0, red}, {255, blue}}, 1), 3},
        {linear({{0, green}, {255, magenta}}, 1), 2},
        {linear({{0, yellow}, {128, blue}, {255, white}}, 1), 4},
        {linear({{0, black}, {255, white}}, 1), 1},
    });
}

NamedFile gradientAlpha()
{
    return gradientBars("gradient-alpha.swf", {
        {linear({{0, red}, {255, {0, 0, 0, 0}}}), 3},
        {linear({{0, blue}, {255, {255, 255, 255, 0}}}), 3},
        {linear({{0, {0, 160, 0, 0}}, {255, green}}), 3},
        {linear({{0, red}, {255, {0, 0, 255, 0}}}, 1), 4},
    }, Rgba{0, 128, 128, 255});
}

// Clip depth 0 with its flag set is an ordinary object, not a mask.
NamedFile clipDepthZero()
{
    MovieBuilder b(200, 150, white);
    auto under = MovieBuilder::place(1, b.polygon(rect(20, 20, 100, 100), red, std::nullopt));
    under.clipDepth = 0;
    b.add(under);
    b.add(MovieBuilder::place(2, b.polygon(rect(70, 40, 110, 60), blue, std::nullopt)));
    auto third = MovieBuilder::place(3, b.circle(20, green, std::nullopt), {}, MovieBuilder::at(150, 120));
    third.version = 3;
    third.clipDepth = 0;
    b.add(third);
    b.add(MovieBuilder::place(4, b.polygon(rect(140, 110, 50, 30), yellow, std::nullopt)));
    return {"clip-depth-zero.swf", b.finish()};
}

// Filters that change nothing on screen, so only their skipping is seen: a blur of 0 pixels, a
// transparent drop shadow and the identity colour matrix.
swf::Bytes invisibleFilters()
{
    swf::Bytes f{3};
    f.insert(f.end(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 1 << 3});
    f.push_back(0);
    f.insert(f.end(), 22, 0);
    f.push_back(0x21); // composite the source, one pass
    f.push_back(6);
    for (int i = 0; i < 20; ++i) {
        const float v = (i % 6 == 0) ? 1.0f : 0.0f;
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int k = 0; k < 4; ++k)
            f.push_back(uint8_t(bits >> (8 * k)));
    }
    return f;
}

// The fields after the clip depth: filters, blend mode, cache as bitmap, visible, background.
NamedFile placeObject3(uint8_t version)
{
    MovieBuilder b(200, 150, white, version);
    const swf::Stroke thick{8, black};
    auto place3 = [&](uint16_t depth, uint16_t id, swf::Matrix m) {
        auto p = MovieBuilder::place(depth, id, {}, m);
        p.version = 3;
        return p;
    };
    auto ring = place3(1, b.circle(25, green, thick), MovieBuilder::at(40, 40));
    ring.filters = invisibleFilters();
    ring.blendMode = 1;
    ring.cacheAsBitmap = 1;
    ring.backgroundColor = Rgba{255, 160, 0, 255};
    b.add(ring);
    auto hidden = place3(2, b.polygon(rect(0, 0, 50, 50), red, std::nullopt), MovieBuilder::at(110, 15));
    hidden.visible = 0;
    b.add(hidden);
    auto turned = place3(3, b.polygon({{0, -30}, {30, 25}, {-30, 25}}, blue, thick),
                         swf::Matrix::scaleRotate(1, 1, 30, swf::Twips::fromPixels(60), swf::Twips::fromPixels(110)));
    turned.backgroundColor = Rgba{0, 200, 200, 100}; // drawn opaque all the same
    turned.visible = 1;
    b.add(turned);
    auto clear = place3(4, b.polygon(rect(0, 0, 40, 40), yellow, thick), MovieBuilder::at(140, 90));
    clear.backgroundColor = Rgba{255, 0, 0, 0};
    b.add(clear);
    const uint16_t pair = b.sprite({MovieBuilder::place(1, b.circle(10, red, std::nullopt), {}, MovieBuilder::at(0, 0)),
                                    MovieBuilder::place(2, b.circle(10, blue, std::nullopt), {}, MovieBuilder::at(30, 20))});
    auto group = place3(5, pair, MovieBuilder::at(150, 30));
    group.backgroundColor = Rgba{200, 200, 255, 255};
    b.add(group);
    return {version >= 11 ? "placeobject3.swf" : "placeobject3-v10.swf", b.finish()};
}

swf::DefineEditText field(MovieBuilder &b, double x0, double y0, double x1, double y1, const std::string &text)
{
    swf::DefineEditText t;
    t.id = b.newId();
    t.bounds = {swf::Twips::fromPixels(x0), swf::Twips::fromPixels(x1), swf::Twips::fromPixels(y0), swf::Twips::fromPixels(y1)};
    t.flags = swf::DefineEditText::ReadOnly | swf::DefineEditText::NoSelect | swf::DefineEditText::Border;
    t.color = black;
    t.initialText = text;
    return t;
}

// Bordered device-font fields: empty, at bounds that do not start at 0,0, turned and mirrored
// (not drawn at all), and under a colour transform.
NamedFile textBoxes()
{
    MovieBuilder b(200, 150, Rgba{200, 230, 200, 255});
    auto add = [&](uint16_t depth, const swf::DefineEditText &t, swf::Matrix m, std::optional<swf::ColorTransform> cx = {}) {
        b.add({t});
        auto p = MovieBuilder::place(depth, t.id, {}, m);
        p.colorTransform = cx;
        b.add(p);
    };
    add(1, field(b, 13.35, 7.6, 93.8, 37.45, ""), MovieBuilder::at(0, 0));
    add(2, field(b, -20.5, -10.25, 40.7, 15.3, ""), MovieBuilder::at(140.3, 20.6));
    add(3, field(b, 0, 0, 60, 30, "Ciao"), swf::Matrix::scaleRotate(1, 1, 20, swf::Twips::fromPixels(20), swf::Twips::fromPixels(60)));
    add(4, field(b, 0, 0, 60, 30, "Ciao"), swf::Matrix::scaleRotate(-1, 1, 0, swf::Twips::fromPixels(180), swf::Twips::fromPixels(60)));
    swf::ColorTransform tint;
    tint.rMul = 128;
    tint.bAdd = 100;
    tint.gAdd = 40;
    add(5, field(b, 0, 0, 70.5, 25.5, ""), MovieBuilder::at(20.5, 110.25), tint);
    add(6, field(b, 0.5, 0.5, 50.25, 20.75, ""), swf::Matrix::scaleRotate(1.5, 1.25, 0, swf::Twips::fromPixels(110), swf::Twips::fromPixels(105)));
    return {"text-boxes.swf", b.finish()};
}

int32_t tw(double px) { return swf::Twips::fromPixels(px).value; }

// A square of side 60 around the origin that turns into a diamond of curved sides.
void squareToDiamond(swf::DefineMorphShape &m)
{
    swf::StyleChange start;
    start.moveTo = std::pair{tw(-30), tw(-30)};
    start.fill1 = 1;
    start.line = 1;
    m.startRecords = {start, swf::Edge{false, tw(60), 0, 0, 0}, swf::Edge{false, 0, tw(60), 0, 0},
                      swf::Edge{false, tw(-60), 0, 0, 0}, swf::Edge{false, 0, tw(-60), 0, 0}};
    swf::StyleChange end;
    end.moveTo = std::pair{0, tw(-40)};
    m.endRecords = {end, swf::Edge{true, tw(10), tw(20), tw(30), tw(20)}, swf::Edge{true, tw(-10), tw(20), tw(-30), tw(20)},
                    swf::Edge{true, tw(-10), tw(-20), tw(-30), tw(-20)}, swf::Edge{true, tw(10), tw(-20), tw(30), tw(-20)}};
    m.startBounds = {swf::Twips(tw(-35)), swf::Twips(tw(35)), swf::Twips(tw(-35)), swf::Twips(tw(35))};
    m.endBounds = {swf::Twips(tw(-45)), swf::Twips(tw(45)), swf::Twips(tw(-45)), swf::Twips(tw(45))};
    m.startEdgeBounds = m.startBounds;
    m.endEdgeBounds = m.endBounds;
}

// Two morphs, each placed without a ratio, at the middle and at the end: a solid square with
// a thin black line to a blue diamond with a thick green one (DefineMorphShape), and a gradient
// whose ratios, colours and matrix move (DefineMorphShape2).
NamedFile morphShapes()
{
    MovieBuilder b(300, 200, white);
    swf::DefineMorphShape solid;
    solid.id = b.newId();
    squareToDiamond(solid);
    swf::FillStyle f;
    f.color = red;
    solid.startStyles.fills = {f};
    f.color = Rgba{0, 0, 255, 128};
    solid.endStyles.fills = {f};
    swf::LineStyle l;
    l.width = swf::Twips(tw(2));
    l.color = black;
    solid.startStyles.lines = {l};
    l.width = swf::Twips(tw(10));
    l.color = green;
    solid.endStyles.lines = {l};
    b.add({solid});

    swf::DefineMorphShape shaded = solid;
    shaded.id = b.newId();
    shaded.version = 2;
    shaded.startStyles.fills = {gradientOver(swf::FillStyle::LinearGradient, {{0, red}, {255, yellow}}, -30, -30, 60, 60)};
    shaded.endStyles.fills = {gradientOver(swf::FillStyle::LinearGradient, {{128, blue}, {200, white}}, -40, -10, 80, 20)};
    for (auto *styles : {&shaded.startStyles, &shaded.endStyles})
        for (auto &line : styles->lines)
            line.extended = true;
    b.add({shaded});

    uint16_t depth = 1;
    for (uint16_t id : {solid.id, shaded.id}) {
        const double y = id == solid.id ? 50 : 150;
        b.add(MovieBuilder::place(depth++, id, {}, MovieBuilder::at(50, y)));
        for (uint16_t ratio : {uint16_t(32768), uint16_t(65535)}) {
            auto p = MovieBuilder::place(depth++, id, {}, MovieBuilder::at(ratio == 65535 ? 250 : 150, y));
            p.ratio = ratio;
            b.add(p);
        }
    }
    return {"morph-shapes.swf", b.finish()};
}

// A field drawn with embedded outlines, placed at x, y.
swf::DefineEditText outlineField(MovieBuilder &b, uint16_t font, double w, double h, double sizePx, const std::string &text,
                                 uint16_t flags, std::optional<swf::DefineEditText::Layout> layout = std::nullopt)
{
    swf::DefineEditText t;
    t.id = b.newId();
    t.bounds = {swf::Twips(0), swf::Twips::fromPixels(w), swf::Twips(0), swf::Twips::fromPixels(h)};
    t.flags = uint16_t(flags | swf::DefineEditText::UseOutlines | swf::DefineEditText::ReadOnly | swf::DefineEditText::NoSelect);
    t.fontId = font;
    t.height = uint16_t(sizePx * 20);
    t.color = black;
    t.layout = layout;
    t.initialText = text;
    return t;
}

// Four faces of one family in DefineFont3 picked by <b> and <i>, <font size> and <font color>,
// several paragraphs, a justified paragraph with leading, and a field that cuts its text off.
NamedFile embeddedFonts()
{
    MovieBuilder b(300, 200, white);
    const uint16_t regular = b.newId(), bold = b.newId(), italic = b.newId(), both = b.newId();
    b.add({blockFont(regular, "Blocchi", 3)});
    b.add({blockFont(bold, "Blocchi", 3, true)});
    b.add({blockFont(italic, "Blocchi", 3, false, true)});
    b.add({blockFont(both, "Blocchi", 3, true, true)});
    using T = swf::DefineEditText;
    const uint16_t html = T::Html | T::Multiline | T::WordWrap;
    uint16_t depth = 1;
    auto place = [&](const T &t, double x, double y) {
        b.add({t});
        b.add(MovieBuilder::place(depth++, t.id, {}, MovieBuilder::at(x, y)));
    };
    place(outlineField(b, regular, 280, 70, 14,
                       "<p>Il gatto <b>colora</b> la <i>casa</i> e <b><i>tutto</i></b></p>"
                       "<p><font size=\"22\" color=\"#CC0000\">Rosso</font> <font size=\"10\" color=\"#0000CC\">blu piccolo</font> "
                       "<font color=\"#008000\">verde</font></p>",
                       html | T::Border),
          10, 8);
    T::Layout justify;
    justify.align = 3;
    justify.leading = 4 * 20;
    place(outlineField(b, regular, 180, 80, 12,
                       "Una casa con un gatto e un cane che colorano le porte. Fine.<br>Poi la nuova riga",
                       html, justify),
          10, 85);
    place(outlineField(b, bold, 90, 40, 20, "Molto lungo e tagliato qui sotto", T::Multiline | T::WordWrap | T::Border), 200, 85);
    place(outlineField(b, italic, 90, 30, 14, "Senza a capo troppo lungo", T::Border), 200, 150);
    return {"embedded-fonts.swf", b.finish()};
}

// Faces that hold only the glyphs of their own runs, as authoring tools embed them, so a run
// shows only if it is looked up in the face its tags ask for, after every opening and closing.
NamedFile htmlFaces()
{
    MovieBuilder b(300, 200, white);
    const std::string lines[] = {"<b>Bold</b> and <i>Italic</i> and <b><i>Both</i></b> and Regular",
                                 "<i>Italic</i> then <b><i>Both</i></b> then <b>Bold</b> Regular",
                                 "Regular <b><i>Both</i> Bold</b> <i>Italic</i> end",
                                 "<i>Italic <b>Both</b> Italic</i> Regular <b>Bold</b>"};
    // Each face gets the letters of its runs; the regular face the letters outside every tag.
    std::string regular, bold, italic, both;
    for (const auto &line : lines) {
        bool b1 = false, i1 = false;
        for (size_t k = 0; k < line.size(); ++k) {
            if (line[k] == '<') {
                const size_t end = line.find('>', k);
                const std::string tag = line.substr(k + 1, end - k - 1);
                if (tag == "b" || tag == "/b")
                    b1 = tag == "b";
                if (tag == "i" || tag == "/i")
                    i1 = tag == "i";
                k = end;
                continue;
            }
            (b1 ? (i1 ? both : bold) : (i1 ? italic : regular)) += line[k];
        }
    }
    const uint16_t regularId = b.newId(), boldId = b.newId(), italicId = b.newId(), bothId = b.newId();
    b.add({blockFont(regularId, "Parti", 3, false, false, regular)});
    b.add({blockFont(boldId, "Parti", 3, true, false, bold)});
    b.add({blockFont(italicId, "Parti", 3, false, true, italic)});
    b.add({blockFont(bothId, "Parti", 3, true, true, both)});
    using T = swf::DefineEditText;
    uint16_t depth = 1;
    double y = 4;
    // The field's own font is the face of its first run, as authoring tools set it.
    const uint16_t fieldFont[] = {boldId, italicId, regularId, italicId};
    const char *wrap[] = {"<P ALIGN=\"LEFT\"><FONT FACE=\"Parti\" SIZE=\"13\">%</FONT></P>", "<p>%</p>", "<p><font face=\"Parti\">%</font></p>", "<P>%</P>"};
    for (size_t k = 0; k < std::size(lines); ++k) {
        std::string text = wrap[k];
        text.replace(text.find('%'), 1, lines[k]);
        const auto t = outlineField(b, fieldFont[k], 290, 44, 13, text, T::Html | T::Multiline | T::WordWrap);
        b.add({t});
        b.add(MovieBuilder::place(depth++, t.id, {}, MovieBuilder::at(5, y)));
        y += 48;
    }
    return {"html-faces.swf", b.finish()};
}

// DefineFont2 (1024 units to the em), plain multi-line text with margins, an indent and each
// alignment.
NamedFile embeddedFont2()
{
    MovieBuilder b(300, 200, Rgba{240, 240, 220, 255});
    const uint16_t font = b.newId();
    b.add({blockFont(font, "Quadri", 2)});
    using T = swf::DefineEditText;
    uint16_t depth = 1;
    const uint8_t aligns[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        T::Layout l;
        l.align = aligns[i];
        l.leftMargin = 6 * 20;
        l.rightMargin = 4 * 20;
        l.indent = i == 0 ? 15 * 20 : 0;
        l.leading = int16_t(i == 2 ? -2 * 20 : 2 * 20);
        auto t = outlineField(b, font, 140, 90, 11 + 2 * i, "Prima riga di testo lunga\nSeconda", T::Multiline | T::WordWrap, l);
        t.color = Rgba{uint8_t(60 * i), 0, uint8_t(200 - 60 * i), 255};
        b.add({t});
        b.add(MovieBuilder::place(depth++, t.id, {}, MovieBuilder::at(i == 1 ? 155 : 5, i == 2 ? 105 : 5)));
    }
    return {"embedded-font2.swf", b.finish()};
}

// Square outlines (8 px) under transforms that do not keep their shape, one row per width:
// 0 and 1 twip (hairlines), 1 px and 3 px; columns: none, a skew of 0.25, half size, turned
// 30 degrees after a 3:1 stretch, 7:1 and 1:7 stretches.
NamedFile strokeTransforms()
{
    MovieBuilder b(400, 300, white);
    auto matrix = [](double a, double bb, double c, double d, double x, double y) {
        swf::Matrix m = MovieBuilder::at(x, y);
        m.a = swf::Matrix::fixed(a);
        m.b = swf::Matrix::fixed(bb);
        m.c = swf::Matrix::fixed(c);
        m.d = swf::Matrix::fixed(d);
        return m;
    };
    const double turn = 30 * 3.14159265358979 / 180;
    const struct {
        double a, b, c, d, x;
    } columns[] = {{1, 0, 0, 1, 30},
                   {1, 0, 0.25, 1, 70},
                   {0.5, 0, 0, 0.5, 105},
                   {3 * std::cos(turn), 3 * std::sin(turn), -std::sin(turn), std::cos(turn), 150},
                   {7, 0, 0, 1, 230},
                   {1, 0, 0, 7, 310}};
    const double widths[] = {0, 0.05, 1, 3};
    uint16_t depth = 1;
    for (size_t row = 0; row < std::size(widths); ++row) {
        const uint16_t square = b.polygon(rect(-4, -4, 8, 8), std::nullopt, swf::Stroke{widths[row], black});
        for (const auto &col : columns)
            b.add(MovieBuilder::place(depth++, square, {}, matrix(col.a, col.b, col.c, col.d, col.x, 38 + 74 * double(row))));
    }
    return {"stroke-transforms.swf", b.finish()};
}

using swf::ActionCode;
using swf::ActionWriter;

// Pushes a + variable · b.
ActionWriter &linear(ActionWriter &w, double a, const std::string &variable, double b)
{
    return w.pushNumber(a).pushString(variable).op(ActionCode::GetVariable).pushNumber(b).op(ActionCode::Multiply).op(ActionCode::Add2);
}

// object.method(args) as a statement.
ActionWriter &statement(ActionWriter &w, const std::string &object, const std::string &method, const std::vector<ActionWriter::Arg> &args)
{
    return w.callMethod(object, method, args).op(ActionCode::Pop);
}

// A frame-one script that draws: the drawing API (fills with straight and curved edges, a
// line), clips made by a function in a loop, Color.setRGB, _alpha, _visible, _rotation, a
// text field given a background and a border, and stop().
NamedFile scriptDrawing()
{
    MovieBuilder b(300, 200, white);
    const uint16_t shape = b.polygon(rect(0, 0, 40, 40), red, std::nullopt);
    const char *names[] = {"r", "r2", "r3", "r4"};
    for (uint16_t i = 0; i < 4; ++i)
        b.add(MovieBuilder::place(uint16_t(2 + i), b.sprite({MovieBuilder::place(1, shape)}), names[i], MovieBuilder::at(20 + 60 * i, 140)));
    swf::DefineEditText t;
    t.id = b.newId();
    t.bounds = {swf::Twips(0), swf::Twips::fromPixels(80), swf::Twips(0), swf::Twips::fromPixels(30)};
    t.flags = swf::DefineEditText::ReadOnly | swf::DefineEditText::NoSelect;
    t.color = black;
    b.add({t});
    b.add(MovieBuilder::place(10, t.id, "t", MovieBuilder::at(200.25, 20.5)));

    ActionWriter w;
    w.op(ActionCode::Stop);
    statement(w, "_root", "createEmptyMovieClip", {std::string("d"), 1.0});
    statement(w, "d", "beginFill", {double(0x3366CC), 100.0});
    statement(w, "d", "moveTo", {10.0, 10.0});
    statement(w, "d", "lineTo", {110.0, 10.0});
    statement(w, "d", "curveTo", {110.0, 90.0, 10.0, 90.0});
    statement(w, "d", "endFill", {});
    statement(w, "d", "lineStyle", {4.0, double(0xCC0000), 100.0});
    statement(w, "d", "moveTo", {120.0, 10.0});
    statement(w, "d", "curveTo", {150.0, 90.0, 180.0, 10.0});
    // function box(n) { var mc = _root.createEmptyMovieClip("c" + n, 10 + n); mc.beginFill(0x0000FF + n * 0x330000, 100); ... }
    ActionWriter box;
    box.pushString("mc");
    linear(box, 10, "n", 1);
    box.pushString("c").pushString("n").op(ActionCode::GetVariable).op(ActionCode::Add2).pushNumber(2)
        .pushString("_root").op(ActionCode::GetVariable).pushString("createEmptyMovieClip").op(ActionCode::CallMethod)
        .op(ActionCode::DefineLocal);
    box.pushNumber(100);
    linear(box, 0x0000FF, "n", 0x330000);
    box.pushNumber(2).pushString("mc").op(ActionCode::GetVariable).pushString("beginFill").op(ActionCode::CallMethod).op(ActionCode::Pop);
    const double corners[][2] = {{10, 100}, {35, 100}, {35, 125}, {10, 125}};
    for (int k = 0; k < 4; ++k) {
        box.pushNumber(corners[k][1]);
        linear(box, corners[k][0], "n", 30);
        box.pushNumber(2).pushString("mc").op(ActionCode::GetVariable).pushString(k == 0 ? "moveTo" : "lineTo")
            .op(ActionCode::CallMethod).op(ActionCode::Pop);
    }
    box.pushNumber(0).pushString("mc").op(ActionCode::GetVariable).pushString("endFill").op(ActionCode::CallMethod).op(ActionCode::Pop);
    w.defineFunction("box", {"n"}, box, 2);
    w.setVariable("i", 0);
    const size_t loop = w.here();
    w.pushString("i").op(ActionCode::GetVariable).pushNumber(5).op(ActionCode::Less2).op(ActionCode::Not);
    const size_t done = w.jumpForward(ActionCode::If);
    w.pushString("i").op(ActionCode::GetVariable).pushNumber(1).pushString("box").op(ActionCode::CallFunction).op(ActionCode::Pop);
    w.pushString("i").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Increment).op(ActionCode::SetVariable);
    w.jump(ActionCode::Jump, loop);
    w.land(done);
    // new Color(r).setRGB(0x00AA00)
    w.pushString("r").op(ActionCode::GetVariable).pushNumber(1).pushString("Color").op(ActionCode::NewObject)
        .pushString("col").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    statement(w, "col", "setRGB", {double(0x00AA00)});
    w.setMember("r2", "_alpha", 50).setMember("r3", "_visible", 0).setMember("r4", "_rotation", 30);
    w.setMember("t", "background", 1).setMember("t", "backgroundColor", double(0xFFCC00));
    w.setMember("t", "border", 1).setMember("t", "borderColor", double(0x0000FF));
    b.add(swf::Tag{swf::DoAction{w.finished()}});
    return {"script-drawing.swf", b.finish()};
}

// gotoAndStop(3) on frame 1: frame 3 is shown, and its own script moves its square; a sprite
// sends itself to its second frame.
NamedFile scriptGoto()
{
    MovieBuilder b(200, 150, white);
    const uint16_t redSquare = b.polygon(rect(0, 0, 40, 40), red, std::nullopt);
    const uint16_t blueSquare = b.polygon(rect(0, 0, 40, 40), blue, std::nullopt);
    const uint16_t greenSquare = b.polygon(rect(0, 0, 40, 40), green, std::nullopt);
    const uint16_t yellowSquare = b.polygon(rect(0, 0, 30, 30), yellow, std::nullopt);
    swf::DefineSprite s;
    s.id = b.newId();
    s.frameCount = 2;
    s.tags = {{MovieBuilder::place(1, redSquare)}, {swf::DoAction{ActionWriter().gotoFrame(1).finished()}}, {swf::ShowFrame{}},
              {swf::RemoveObject{2, std::nullopt, 1}}, {MovieBuilder::place(1, yellowSquare)}, {swf::ShowFrame{}}};
    b.add(swf::Tag{s});
    b.add(MovieBuilder::place(1, s.id, "clip", MovieBuilder::at(140, 90)));
    b.add(MovieBuilder::place(2, redSquare, "one", MovieBuilder::at(10, 10)));
    b.add(swf::Tag{swf::DoAction{ActionWriter().gotoFrame(2).finished()}});
    b.add(swf::Tag{swf::ShowFrame{}});
    b.add(swf::Tag{swf::RemoveObject{2, std::nullopt, 2}});
    b.add(MovieBuilder::place(3, blueSquare, "two", MovieBuilder::at(60, 10)));
    b.add(swf::Tag{swf::ShowFrame{}});
    b.add(swf::Tag{swf::RemoveObject{2, std::nullopt, 3}});
    auto sprite = MovieBuilder::place(4, b.sprite({MovieBuilder::place(1, greenSquare)}), "three", MovieBuilder::at(10, 60));
    b.add(sprite);
    b.add(swf::Tag{swf::DoAction{ActionWriter().op(ActionCode::Stop).setMember("three", "_x", 70).finished()}});
    return {"script-goto.swf", b.finish()};
}

} // namespace

std::vector<NamedFile> renderingFixtures()
{
    return {gradientRamps(), gradientSharedRatios(), gradientModes(), gradientAlpha(), clipDepthZero(), placeObject3(11), placeObject3(10), textBoxes(), morphShapes(),
            embeddedFonts(), htmlFaces(), embeddedFont2(), strokeTransforms(), scriptDrawing(), scriptGoto()};
}

} // namespace fixtures
