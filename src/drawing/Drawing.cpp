/*
 * Holds one loaded SWF drawing as a Movie and applies the screens' requests to its nodes, found by
 * path. Every change to a node's look or position adds that node's world bounds to a pending
 * changed area, which takeChangedArea hands over and resets. setVariable stores Flash-style
 * variables, and writing the colour variable also paints. Each load starts from clear(), so a
 * failed load leaves an empty drawing, with any reason in m_problem.
 */
#include "Drawing.h"

#include "HitTest.h"
#include "MovieScripts.h"
#include "Renderer.h"
#include "state/FileAccess.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace {
// Cap on the size of a drawing file read from disk: 64 MiB.
constexpr qint64 maxFileBytes = 64 << 20;
const QString paintTarget = QStringLiteral("QualeOggetto");
const QString paintColour = QStringLiteral("TestoColore.QualeColore");
} // namespace

std::optional<QRgb> colourFromText(const QString &text)
{
    // For example, "FF8000" gives red 255, green 128 and blue 0.
    if (text.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint v = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return qRgb(int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF));
}

Drawing::Drawing() = default;
Drawing::~Drawing() = default;

void Drawing::clear()
{
    m_movie.reset();
    m_variables.clear();
    m_problem.clear();
    m_changed = QRectF();
}

bool Drawing::load(const QString &path)
{
    clear();
    const auto data = readRegularFile(path, maxFileBytes, &m_problem);
    return data && loadData(*data);
}

bool Drawing::loadData(const QByteArray &data)
{
    clear();
    const auto bytes = std::span(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    swf::Limits limits;
    limits.firstFrameOnly = true; // later frames are never shown
    swf::SwfFile file = swf::readSwf(bytes, limits);
    if (file.readable() && hasScripts(file)) {
        // A script may show a later frame: keep the later frames too, but no more than 65,536
        // of their tags, so that a small file of millions of empty frames stays small in memory.
        auto count = [](const std::vector<swf::Tag> &tags, auto &self) -> size_t {
            size_t n = tags.size();
            for (const auto &tag : tags)
                if (const auto *sprite = std::get_if<swf::DefineSprite>(&tag.body))
                    n += self(sprite->tags, self);
            return n;
        };
        const size_t firstFrameTags = count(file.tags, count);
        limits.firstFrameOnly = false;
        // For example, a first frame with 1,000 tags in all allows 66,536 tags, unless maxTags is
        // already lower.
        limits.maxTags = std::min(limits.maxTags, firstFrameTags + 65536);
        file = swf::readSwf(bytes, limits);
    }
    // A readable file may still carry an error: the error is kept in m_problem and the part that
    // was read is still built.
    if (file.error)
        m_problem = QString::fromStdString(file.error->describe());
    if (!file.readable())
        return false;
    m_movie = Movie::build(file);
    return true;
}

Node *Drawing::find(const QString &path) const
{
    return m_movie ? m_movie->find(path) : nullptr;
}

void Drawing::changed(const Node &node)
{
    // A ringed line reaches past the object's own bounds.
    const double m = node.strokeRing ? node.strokeRing->width / 2 + 2 * node.strokeRing->ring : 0;
    m_changed |= node.worldBounds.adjusted(-m, -m, m, m);
}

QRectF Drawing::takeChangedArea()
{
    return std::exchange(m_changed, QRectF());
}

void Drawing::setVariable(const QString &name, const QString &value)
{
    m_variables.insert(name, value);
    // Painting happens only for valid colour text, and it paints the object named by the current
    // QualeOggetto value; changing QualeOggetto afterwards paints nothing.
    if (name == paintColour)
        if (auto colour = colourFromText(value))
            paint(m_variables.value(paintTarget), *colour);
}

QString Drawing::variable(const QString &name) const
{
    // "field.text" reads a text field, as the player's GetVariable does.
    if (name.endsWith(QLatin1String(".text")))
        if (auto t = fieldText(name.chopped(5)))
            return *t;
    return m_variables.value(name);
}

bool Drawing::paint(const QString &path, QRgb colour)
{
    Node *node = find(path);
    if (!node)
        return false;
    // The painted colour is always fully opaque.
    node->paintedColour = swf::Rgba{uint8_t(qRed(colour)), uint8_t(qGreen(colour)), uint8_t(qBlue(colour)), 255};
    changed(*node);
    return true;
}

bool Drawing::setVisible(const QString &path, bool visible)
{
    Node *node = find(path);
    if (!node)
        return false;
    if (node->visible != visible) {
        node->visible = visible;
        changed(*node);
    }
    return true;
}

bool Drawing::setStrokeRing(const QString &path, std::optional<Node::StrokeRing> ring)
{
    Node *node = find(path);
    if (!node)
        return false;
    changed(*node); // the old ring's area, then the new one's
    node->strokeRing = ring;
    changed(*node);
    return true;
}

bool Drawing::moveTo(const QString &path, const QPointF &stagePoint)
{
    Node *node = find(path);
    if (!node)
        return false;
    // The inverse of the parent's world transform takes the stage point into the parent's space,
    // where it becomes the node's new translation.
    const QPointF local = node->parent->world.inverted().map(stagePoint);
    // Already at that point: nothing is marked as changed.
    if (QPointF(node->matrix.dx(), node->matrix.dy()) == local)
        return true;
    changed(*node);
    // Scale and rotation are kept; only the translation is replaced.
    node->matrix.setMatrix(node->matrix.m11(), node->matrix.m12(), 0, node->matrix.m21(), node->matrix.m22(), 0,
                           local.x(), local.y(), 1);
    m_movie->updateWorld(*node);
    // Ancestor bounds only grow, so hit tests and redraws on the ancestors cover the new position
    // as well as the old one.
    for (Node *p = node->parent; p; p = p->parent)
        p->worldBounds |= node->worldBounds;
    changed(*node);
    return true;
}

bool Drawing::isVisible(const QString &path) const
{
    const Node *node = find(path);
    return node && node->visible;
}

QRectF Drawing::bounds(const QString &path) const
{
    const Node *node = find(path);
    return node ? node->worldBounds : QRectF();
}

bool Drawing::exists(const QString &path) const { return find(path) != nullptr; }

std::optional<QString> Drawing::fieldText(const QString &path) const
{
    const Node *node = find(path);
    if (!node || !node->character || node->character->kind != Character::Kind::EditText)
        return std::nullopt;
    return node->character->text;
}

QString Drawing::regionAt(const QPointF &stagePoint) const
{
    if (!m_movie)
        return {};
    // The search from the root is done by the free function ::regionAt.
    const Node *region = ::regionAt(m_movie->root(), stagePoint);
    return region ? region->name : QString();
}

QTransform Drawing::stageToTarget(const QRectF &target) const
{
    return m_movie ? fitTransform(m_movie->stage(), target) : QTransform();
}

void Drawing::render(QPainter &painter, const QRectF &target, const QColor &background, const QRectF &cull) const
{
    if (m_movie) {
        renderMovie(painter, *m_movie, target, background, cull);
    } else {
        // With nothing loaded, only the background is drawn.
        painter.fillRect(target, background);
    }
}
