#include "RenderingFixtures.h"

#include "drawing/swf/Builder.h"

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

} // namespace

std::vector<NamedFile> renderingFixtures()
{
    return {gradientRamps(), gradientModes(), gradientAlpha()};
}

} // namespace fixtures
