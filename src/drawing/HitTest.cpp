/*
 * Finds which numbered region lies under a stage point, and whether a subtree's drawing covers
 * that point. Both searches go through topmostFirst, which first works out which children masks
 * leave out and then offers the rest from the top of the stacking order down. regionAt descends
 * until a child named by digits has a part 'i' that covers the point. coversPoint tests a node's
 * own content and then its children. Both use the world transforms and bounds that
 * Movie::updateWorld sets.
 */
#include "HitTest.h"

#include "Movie.h"

#include <cmath>

namespace {

bool isRegionName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Visits node's children topmost first, skipping those hidden, those that are masks, and
// those whose masks leave the point out; stops when visit returns something.
template <class Visit>
const Node *topmostFirst(const Node &node, const QPointF &point, Visit visit)
{
    // Masks in force for each child, found walking forward.
    std::vector<bool> maskedOut(node.children.size(), false);
    std::vector<const Node *> masks;
    for (size_t i = 0; i < node.children.size(); ++i) {
        const Node &child = *node.children[i];
        // A mask covers the following siblings up to its clip depth: a mask at depth 1 with clip
        // depth 3 reaches depths 2 and 3. Since children come in depth order, a mask is dropped
        // once a deeper sibling appears.
        std::erase_if(masks, [&](const Node *m) { return m->clipDepth < child.depth; });
        if (child.isMask() && !isInertMask(child)) {
            masks.push_back(&child);
            // A mask is itself never offered to visit.
            maskedOut[i] = true;
            continue;
        }
        for (const Node *m : masks)
            if (!maskAreaOf(*m).contains(point)) {
                maskedOut[i] = true;
                break;
            }
    }
    // Later children draw above earlier ones, so the offers run backwards.
    for (size_t i = node.children.size(); i-- > 0;) {
        const Node &child = *node.children[i];
        if (maskedOut[i] || !child.visible)
            continue;
        if (const Node *found = visit(child))
            return found;
    }
    return nullptr;
}

bool contentCovers(const Node &node, const QPointF &point)
{
    const Character *c = node.character;
    // The bounds test allows 40 twips of slack on each side, room for the widened stroke test
    // below, before the transform is inverted.
    if (!c || !node.worldBounds.adjusted(-40, -40, 40, 40).contains(point))
        return false;
    bool invertible = false;
    const QTransform inverse = node.world.inverted(&invertible);
    // A transform squashed flat (scale 0) covers nothing.
    if (!invertible)
        return false;
    const QPointF local = inverse.map(point);
    switch (c->kind) {
    case Character::Kind::Shape: {
        // Strokes count at least one stage pixel wide.
        const double scale = std::sqrt(std::abs(node.world.determinant()));
        // At a world scale of 0.5 the tolerance is 40 local twips, which is still 20 twips on the
        // stage.
        return c->shape.fillContains(local) || c->shape.strokeContains(local, scale > 0 ? 20 / scale : 20);
    }
    case Character::Kind::Text:
        for (const auto &run : c->runs)
            if (run.path.contains(local))
                return true;
        return false;
    // An edit text field counts as a hit anywhere in its box, whether or not text is there.
    case Character::Kind::EditText: return c->bounds.contains(local);
    default: return false;
    }
}

} // namespace

bool coversPoint(const Node &node, const QPointF &point)
{
    if (!node.visible)
        return false;
    if (contentCovers(node, point))
        return true;
    // Visibility is checked here because topmostFirst filters only children. The node's own
    // content is tried before its children.
    return topmostFirst(node, point, [&](const Node &child) { return coversPoint(child, point) ? &child : nullptr; });
}

const Node *regionAt(const Node &root, const QPointF &point)
{
    return topmostFirst(root, point, [&](const Node &child) -> const Node * {
        // Subtrees whose bounds miss the point are skipped whole.
        if (!child.worldBounds.contains(point))
            return nullptr;
        // The interior is judged as drawn inside its region, so masks there count too.
        if (isRegionName(child.name) && topmostFirst(child, point, [&](const Node &part) {
                return part.name == QLatin1String("i") && coversPoint(part, point) ? &part : nullptr;
            }))
            return &child;
        // A child that is not a region, or a region whose interior misses the point, is searched
        // inside, so regions nested in clips are still found.
        return regionAt(child, point);
    });
}
