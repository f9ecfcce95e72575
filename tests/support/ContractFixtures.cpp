/*
 * Builds the four contract movies and the benchmark grid with swf::MovieBuilder, returning each
 * movie as bytes from finish(), zlib-compressed where asked. Each region is placed as a named
 * object at its own depth, named by its number as a string. One more object named "profilo" holds
 * line art traced over copies of the same outlines, moved by the offsets the regions were placed
 * at. Last, each movie passes its region count, or none, and a text position to
 * swf::addContractObjects.
 */
#include "ContractFixtures.h"

#include "swf/Builder.h"

#include <cmath>
#include <numbers>

namespace fixtures {

namespace {

using swf::addRegion;
using swf::PointPx;
using swf::Stroke;
using swf::MovieBuilder;

const swf::Rgba white{255, 255, 255, 255};
const swf::Rgba black{0, 0, 0, 255};

// Corners run clockwise on screen from the top left, e.g. rect(0, 0, 110, 160) gives (0,0),
// (110,0), (110,160), (0,160).
std::vector<PointPx> rect(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

// Takes the points by value, so the caller's outline is left unchanged and can be reused for the
// region itself.
std::vector<PointPx> moved(std::vector<PointPx> points, double dx, double dy)
{
    for (auto &p : points)
        p = {p.x + dx, p.y + dy};
    return points;
}

// Fixes the first argument at 20 and puts the second point 300 pixels right of and 10 pixels above
// the text position.
void addContractObjects(MovieBuilder &b, std::optional<int> count, double textX, double textY)
{
    swf::addContractObjects(b, 20, {textX + 300, textY - 10}, count, {textX, textY});
}

NamedFile threeRegions()
{
    MovieBuilder b(400, 300, white);
    const auto r1 = rect(0, 0, 110, 160);
    const auto r3 = std::vector<PointPx>{{0, 160}, {110, 160}, {55, 0}};
    b.add(MovieBuilder::place(1, addRegion(b, r1, {255, 240, 240, 255}, 1), "1", MovieBuilder::at(20, 40)));

    const uint16_t disc = b.circle(60, swf::Rgba{240, 255, 240, 255}, std::nullopt, 2);
    const uint16_t ring = b.circle(60, std::nullopt, Stroke{6, {230, 0, 0, 255}}, 3);
    const uint16_t region2 = b.sprite({MovieBuilder::place(1, disc, "i"), MovieBuilder::place(2, ring, "c")});
    b.add(MovieBuilder::place(2, region2, "2", MovieBuilder::at(200, 120)));

    b.add(MovieBuilder::place(3, addRegion(b, r3, {240, 240, 255, 255}, 4), "3", MovieBuilder::at(270, 40)));

    // These offsets match the at(20, 40) and at(270, 40) placements of regions 1 and 3, and
    // circleLine is placed at region 2's (200, 120), so the art lines up with the regions.
    const uint16_t lines = b.outlines({moved(r1, 20, 40), moved(r3, 270, 40)}, Stroke{3, black});
    const uint16_t circleLine = b.circle(60, std::nullopt, Stroke{3, black}, 4);
    const uint16_t art = b.sprite({MovieBuilder::place(1, lines), MovieBuilder::place(2, circleLine, {}, MovieBuilder::at(200, 120))});
    b.add(MovieBuilder::place(10, art, "profilo"));
    addContractObjects(b, 3, 10, 272);
    return {"regions3.swf", b.finish()};
}

NamedFile twelveRegions()
{
    MovieBuilder b(480, 380, white);
    std::vector<std::vector<PointPx>> outlines;
    for (int k = 1; k <= 12; ++k) {
        // Four columns 120 pixels apart, e.g. k = 5 gives x = 0 * 120 + 10 = 10 and y = 1 * 120 +
        // 10 = 130, the first cell of the second row.
        const double x = (k - 1) % 4 * 120 + 10, y = (k - 1) / 4 * 120 + 10;
        const auto shape = rect(0, 0, 100, 100);
        // At most k = 12 takes 60 off, so the shade stays between 250 and 195 with no wrap.
        const uint8_t shade = uint8_t(255 - k * 5);
        b.add(MovieBuilder::place(uint16_t(k), addRegion(b, shape, {255, shade, shade, 255}), std::to_string(k), MovieBuilder::at(x, y)));
        outlines.push_back(moved(shape, x, y));
    }
    // Depth 40 lies above depths 1 to 12 of the regions.
    b.add(MovieBuilder::place(40, b.outlines(outlines, Stroke{2, black}), "profilo"));
    addContractObjects(b, 12, 10, 356);
    return {"regions12.swf", b.finish(swf::Compression::Zlib)};
}

NamedFile withoutCount()
{
    MovieBuilder b(200, 100, white);
    const auto shape = rect(0, 0, 80, 80);
    b.add(MovieBuilder::place(1, addRegion(b, shape, {255, 255, 200, 255}), "1", MovieBuilder::at(10, 10)));
    b.add(MovieBuilder::place(2, addRegion(b, shape, {200, 255, 255, 255}), "2", MovieBuilder::at(110, 10)));
    b.add(MovieBuilder::place(10, b.outlines({moved(shape, 10, 10), moved(shape, 110, 10)}, Stroke{2, black}), "profilo"));
    addContractObjects(b, std::nullopt, 10, 95);
    return {"nocount.swf", b.finish()};
}

NamedFile maskedAndNested()
{
    MovieBuilder b(400, 300, white);
    // Depth 1 masks depths 2 and 3: only the left half of region 1 shows.
    auto mask = MovieBuilder::place(1, b.polygon(rect(0, 0, 200, 300), swf::Rgba{0, 0, 255, 255}, std::nullopt));
    // Region 2 sits at depth 5, beyond clip depth 3, so the mask does not cut it.
    mask.clipDepth = 3;
    b.add(mask);
    b.add(MovieBuilder::place(2, addRegion(b, rect(0, 0, 200, 100), {255, 220, 220, 255}), "1", MovieBuilder::at(100, 50)));

    // Region 2: turned 45 degrees, its parts scaled twice inside it: an 80-pixel diamond.
    const uint16_t square = b.polygon(rect(-20, -20, 40, 40), swf::Rgba{220, 220, 255, 255}, std::nullopt);
    const uint16_t edge = b.polygon(rect(-20, -20, 40, 40), std::nullopt, Stroke{3, {230, 0, 0, 255}});
    const auto twice = swf::Matrix::scaleRotate(2, 2, 0, swf::Twips(0), swf::Twips(0));
    const uint16_t region2 = b.sprite({MovieBuilder::place(1, square, "i", twice), MovieBuilder::place(2, edge, "c", twice)});
    b.add(MovieBuilder::place(5, region2, "2",
                            swf::Matrix::scaleRotate(1, 1, 45, swf::Twips::fromPixels(300), swf::Twips::fromPixels(220))));
    addContractObjects(b, 2, 10, 272);
    return {"masked.swf", b.finish()};
}

} // namespace

std::vector<NamedFile> contractFixtures()
{
    return {threeRegions(), twelveRegions(), withoutCount(), maskedAndNested()};
}

swf::Bytes regionGrid(int regions, int edgesPerRegion, double widthPx, double heightPx, swf::Compression compression)
{
    MovieBuilder b(widthPx, heightPx, white);
    // Picks columns so cells come out near square, e.g. 12 regions on 800x600: sqrt(12 * 800 /
    // 600) = 4 columns, (12 + 3) / 4 = 3 rows, cells 200 wide and (600 - 30) / 3 = 190 high. The
    // 30 pixels kept free at the bottom hold the contract objects.
    const int columns = int(std::ceil(std::sqrt(double(regions) * widthPx / heightPx)));
    const int rows = (regions + columns - 1) / columns;
    const double cw = widthPx / columns, ch = (heightPx - 30) / rows;
    // The outline is drawn three times, so e.g. 30 edges per region gives 10 sides; the minimum of
    // 3 keeps a closed polygon.
    const int sides = std::max(3, edgesPerRegion / 3); // interior, contour and line art each
    std::vector<std::vector<PointPx>> art;
    for (int k = 1; k <= regions; ++k) {
        const double cx = (k - 1) % columns * cw + cw / 2, cy = (k - 1) / columns * ch + ch / 2;
        std::vector<PointPx> outline;
        for (int i = 0; i < sides; ++i) { // a wavy ring, so that edges are not collinear
            const double a = 2 * std::numbers::pi * i / sides;
            // sin(7a) runs from -1 to 1, so the radius stays between 0.8 and 1.0 of half the
            // smaller cell side less 4 pixels, inside its cell.
            const double r = (std::min(cw, ch) / 2 - 4) * (0.9 + 0.1 * std::sin(7 * a));
            outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        b.add(MovieBuilder::place(uint16_t(k), addRegion(b, outline, {250, 250, 250, 255}), std::to_string(k), MovieBuilder::at(cx, cy)));
        art.push_back(moved(outline, cx, cy));
    }
    // Depth regions + 10 stays above every region's depth 1 to regions.
    b.add(MovieBuilder::place(uint16_t(regions + 10), b.outlines(art, Stroke{2, black}), "profilo"));
    addContractObjects(b, regions, 10, heightPx - 25);
    return b.finish(compression);
}

} // namespace fixtures
