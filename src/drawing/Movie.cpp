/*
 * Builds the drawable tree of a movie's first frame from its parsed tags, and keeps the characters
 * that tree is made of. build runs in a fixed order. collect turns definition tags into characters
 * and reads bitmaps and fonts; frameOne replays the main timeline up to its first ShowFrame;
 * instantiate turns the placements into Nodes under the root. Scripts then run when the file has
 * any, and updateWorld sets the world transforms and bounds that hit testing and mask areas use.
 * Nodes hold raw pointers into m_characters and m_morphsAtRatio, so those maps must outlive the
 * tree.
 */
#include "Movie.h"

#include "Bitmaps.h"
#include "MovieScripts.h"

#include "swf/Morph.h"

#include <QTextDocumentFragment>

#include <map>

QTransform toQt(const swf::Matrix &m)
{
    // Scale and skew terms are 16.16 fixed point, so 65536 stands for 1.0; translation is taken as
    // it is.
    return QTransform(m.a / 65536.0, m.b / 65536.0, m.c / 65536.0, m.d / 65536.0, m.tx.value, m.ty.value);
}

swf::ColorTransform Node::ownColorTransform() const
{
    // A painted colour replaces the drawn colour outright: the channel multipliers drop to 0, the
    // adds become its channels, and the alpha terms are kept.
    if (!paintedColour)
        return colorTransform;
    swf::ColorTransform t = colorTransform;
    t.rMul = t.gMul = t.bMul = 0;
    t.rAdd = paintedColour->r;
    t.gAdd = paintedColour->g;
    t.bAdd = paintedColour->b;
    return t;
}

QRectF Movie::stage() const
{
    const auto &r = m_header.stage;
    return QRectF(QPointF(r.xMin.value, r.yMin.value), QPointF(r.xMax.value, r.yMax.value)).normalized();
}

const QImage *Movie::bitmap(uint16_t id) const
{
    auto it = m_bitmaps.find(id);
    // A bitmap that failed to decode is stored as a null image and is reported as missing.
    return it == m_bitmaps.end() || it->second.isNull() ? nullptr : &it->second;
}

QString Movie::decode(const std::string &s) const
{
    // Before version 6 texts were in the author's code page; Latin-1 is the nearest guess.
    return m_header.version >= 6 ? QString::fromUtf8(s.data(), qsizetype(s.size()))
                                 : QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// The display list of a timeline after its frame-th ShowFrame (1 the first).
static std::vector<Placement> frameOne(const std::vector<swf::Tag> &tags, uint8_t swfVersion,
                                       const std::function<QString(const std::string &)> &decode, int frame = 1)
{
    std::map<uint16_t, Placement> list;
    int shown = 0;
    for (const auto &tag : tags) {
        // Counts ShowFrames, so frame 1 stops at the first one and only the tags before it count.
        // A timeline with no ShowFrame is replayed whole.
        if (std::holds_alternative<swf::ShowFrame>(tag.body) && ++shown >= frame)
            break;
        if (const auto *p = std::get_if<swf::PlaceObject>(&tag.body)) {
            auto it = list.find(p->depth);
            // A placement without the move flag replaces whatever is at its depth. So does a move
            // onto an empty depth, which is skipped when it carries no character id, since there
            // is nothing to show.
            const bool modify = p->move && it != list.end();
            if (!modify) {
                if (!p->characterId)
                    continue;
                Placement fresh;
                fresh.depth = p->depth;
                it = list.insert_or_assign(p->depth, fresh).first;
            }
            Placement &pl = it->second;
            // Only the fields the tag carries change, so a move with just a matrix keeps the name,
            // colour and clip depth.
            if (p->characterId)
                pl.characterId = *p->characterId;
            if (p->matrix)
                pl.matrix = *p->matrix;
            if (p->colorTransform)
                pl.colorTransform = *p->colorTransform;
            if (p->name)
                pl.name = decode(*p->name);
            if (p->clipDepth)
                pl.clipDepth = *p->clipDepth;
            if (p->ratio)
                pl.ratio = *p->ratio;
            if (swfVersion >= 11) { // older players ignore both
                if (p->visible)
                    pl.visible = *p->visible != 0;
                if (p->backgroundColor)
                    pl.background = p->backgroundColor->a > 0 ? p->backgroundColor : std::nullopt;
            }
        } else if (const auto *r = std::get_if<swf::RemoveObject>(&tag.body)) {
            list.erase(r->depth);
        }
    }
    // The map yields placements in ascending depth, the stacking order that hit testing relies on.
    std::vector<Placement> out;
    out.reserve(list.size());
    for (auto &[depth, p] : list)
        out.push_back(std::move(p));
    return out;
}

// A field drawn with its embedded font: its text laid out into glyph runs.
static void layOutField(Character &c, const FontLibrary &fonts, const std::function<QString(const std::string &)> &decode,
                        size_t &elementBudget)
{
    const auto &t = c.editText;
    const EmbeddedFont *font = t.fontId ? fonts.byId(*t.fontId) : nullptr;
    if (!font || font->glyphs.empty())
        return; // no outlines to draw with: the device font stands in
    c.outlines = true;
    FieldFormat format;
    format.bounds = c.bounds;
    format.wordWrap = t.flags & swf::DefineEditText::WordWrap;
    format.font = font;
    if (t.layout) {
        format.leftMargin = t.layout->leftMargin;
        format.rightMargin = t.layout->rightMargin;
        format.indent = t.layout->indent;
        format.leading = t.layout->leading;
    }
    SpanStyle style;
    style.face = font->name;
    style.bold = font->bold;
    style.italic = font->italic;
    style.height = t.height.value_or(240);
    style.color = t.color.value_or(swf::Rgba{0, 0, 0, 255});
    const uint8_t align = t.layout ? t.layout->align : 0;
    std::vector<TextParagraph> paragraphs;
    // A password field lays out one '*' for each character of its text.
    if (t.flags & swf::DefineEditText::Password) {
        QString stars = c.text;
        paragraphs = plainParagraphs(stars.fill(QLatin1Char('*')), style, align);
    } else if (t.flags & swf::DefineEditText::Html) {
        // HTML text starts regular whatever face the field names: authoring tools give the field
        // the face of its first run, and only the tags say which runs are bold or italic.
        style.bold = style.italic = false;
        // The HTML is read again from the tag, because c.text holds it with the tags already
        // stripped.
        paragraphs = htmlParagraphs(decode(t.initialText.value_or(std::string())), style, align);
    } else {
        paragraphs = plainParagraphs(c.text, style, align);
    }
    // elementBudget is passed by reference, so every field laid out by this movie draws on the
    // same m_glyphElements count.
    c.runs = layoutField(paragraphs, format, fonts, elementBudget);
}

Character Movie::shapeCharacter(const swf::Shape &shape)
{
    Character c;
    c.kind = Character::Kind::Shape;
    c.shape = convertShape(shape);
    // bounds come from the converted outline, while declaredBounds keep the tag's own rectangle,
    // which stageBox uses for shapes.
    c.bounds = c.shape.bounds;
    const auto &r = shape.bounds;
    c.declaredBounds = QRectF(QPointF(r.xMin.value, r.yMin.value), QPointF(r.xMax.value, r.yMax.value)).normalized();
    return c;
}

std::vector<Placement> Movie::displayList(const std::vector<swf::Tag> &tags, int frame) const
{
    return frameOne(tags, m_header.version, [this](const std::string &s) { return decode(s); }, frame);
}

Character *Movie::keep(Character c)
{
    // Characters made after loading are boxed, so their addresses stay put as more are added and
    // nodes can hold them.
    m_made.push_back(std::make_unique<Character>(std::move(c)));
    return m_made.back().get();
}

void Movie::layOut(Character &field)
{
    // The earlier layout is cleared first, so a field that no longer uses outlines, or whose font
    // is missing, falls back to the device font.
    field.runs.clear();
    field.outlines = false;
    if (field.editText.flags & swf::DefineEditText::UseOutlines)
        layOutField(field, m_fonts, [this](const std::string &s) { return decode(s); }, m_glyphElements);
}

void Movie::collect(const std::vector<swf::Tag> &tags)
{
    FontLibrary &fonts = m_fonts;
    std::vector<const swf::DefineText *> texts;
    std::vector<uint16_t> fields;
    swf::Bytes jpegTables;
    bool backgroundSet = false;
    auto decoder = [this](const std::string &s) { return decode(s); };

    for (const auto &tag : tags) {
        std::visit(swf::Overload{
            [&](const swf::SetBackgroundColor &t) {
                if (!backgroundSet) // the first one counts
                    m_background = QColor(t.color.r, t.color.g, t.color.b);
                backgroundSet = true;
            },
            [&](const swf::DefineShape &t) {
                Character c = shapeCharacter(t.shape);
                // m_edges totals the edges of every shape built, morph frames included.
                m_edges += c.shape.edgeCount;
                m_characters.insert_or_assign(t.shape.id, std::move(c));
            },
            [&](const swf::DefineMorphShape &t) {
                // A morph is stored as its start shape; shapes for other ratios are built when
                // instantiate needs them.
                Character c = shapeCharacter(swf::morphAt(t, 0));
                m_edges += c.shape.edgeCount;
                c.morph = std::make_shared<const swf::DefineMorphShape>(t);
                m_characters.insert_or_assign(t.id, std::move(c));
            },
            [&](const swf::DefineSprite &t) {
                Character c;
                c.kind = Character::Kind::Sprite;
                // A sprite keeps only the placements of its first frame.
                c.placements = frameOne(t.tags, m_header.version, decoder);
                m_characters.insert_or_assign(t.id, std::move(c));
            },
            [&](const swf::DefineButton &t) {
                Character c;
                c.kind = Character::Kind::Button;
                // A button shows only its up state. The stable sort by depth keeps equal depths in
                // file order.
                for (const auto &r : t.records)
                    if (r.up()) {
                        Placement p;
                        p.depth = r.depth;
                        p.characterId = r.characterId;
                        p.matrix = r.matrix;
                        p.colorTransform = r.colorTransform.value_or(swf::ColorTransform{});
                        c.placements.push_back(p);
                    }
                std::stable_sort(c.placements.begin(), c.placements.end(),
                                 [](const Placement &a, const Placement &b) { return a.depth < b.depth; });
                m_characters.insert_or_assign(t.id, std::move(c));
            },
            [&](const swf::DefineEditText &t) {
                Character c;
                c.kind = Character::Kind::EditText;
                c.editText = t;
                c.text = decode(t.initialText.value_or(std::string()));
                if (t.flags & swf::DefineEditText::Html)
                    c.text = QTextDocumentFragment::fromHtml(c.text).toPlainText();
                // The border flag both fills and outlines the box.
                c.boxFilled = c.boxBordered = t.flags & swf::DefineEditText::Border;
                c.bounds = QRectF(QPointF(t.bounds.xMin.value, t.bounds.yMin.value), QPointF(t.bounds.xMax.value, t.bounds.yMax.value)).normalized();
                m_characters.insert_or_assign(t.id, std::move(c));
                // Fields drawn with outlines are laid out after the loop, since their font may be
                // defined later in the file.
                if (t.flags & swf::DefineEditText::UseOutlines)
                    fields.push_back(t.id);
            },
            [&](const swf::DefineFont &t) { fonts.add(t, decode(t.name)); },
            [&](const swf::DefineText &t) { texts.push_back(&t); },
            [&](const swf::JpegTables &t) { jpegTables = t.data; },
            [&](const swf::DefineBitsJpeg &t) { m_bitmaps.insert_or_assign(t.id, decodeJpeg(t, jpegTables)); },
            [&](const swf::DefineBitsLossless &t) { m_bitmaps.insert_or_assign(t.id, decodeLossless(t)); },
            [&](const auto &) {},
        }, tag.body);
    }

    // Static texts are also built after the loop, for the same reason: their fonts may come later
    // in the file.
    for (const swf::DefineText *t : texts) {
        Character c;
        c.kind = Character::Kind::Text;
        const QTransform m = toQt(t->matrix);
        const EmbeddedFont *font = nullptr;
        swf::Rgba colour;
        // Font, colour, position and height carry over from record to record until a record sets
        // them anew; height starts at 240 twips.
        double x = 0, y = 0, height = 240;
        for (const auto &rec : t->records) {
            if (rec.fontId)
                font = fonts.byId(*rec.fontId);
            if (rec.color)
                colour = *rec.color;
            if (rec.x)
                x = *rec.x;
            if (rec.y)
                y = *rec.y;
            if (rec.height)
                height = *rec.height;
            TextRun run;
            run.color = colour;
            for (const auto &g : rec.glyphs) {
                if (font)
                    addGlyph(run.path, *font, g.index, height, x, y);
                // Each glyph moves the pen by its advance whether or not it was drawn, so a
                // missing font still keeps later glyphs in place.
                x += g.advance;
            }
            // Records that drew nothing add neither a run nor bounds.
            if (run.path.isEmpty())
                continue;
            // Glyphs are placed in text space and moved by the text's matrix once per run.
            run.path = m.map(run.path);
            c.bounds |= run.path.boundingRect();
            c.runs.push_back(std::move(run));
        }
        m_characters.insert_or_assign(t->id, std::move(c));
    }

    // The kind is checked again because a later definition with the same id may have replaced the
    // field.
    for (uint16_t id : fields)
        if (auto it = m_characters.find(id); it != m_characters.end() && it->second.kind == Character::Kind::EditText)
            layOutField(it->second, fonts, decoder, m_glyphElements);
}

void Movie::instantiate(Node &parent, const std::vector<Placement> &placements, unsigned level)
{
    for (const auto &p : placements) {
        // The node count is capped for the whole movie; once the cap is reached, every later
        // placement is dropped.
        if (m_nodes >= maxNodes)
            return;
        auto it = m_characters.find(p.characterId);
        if (it == m_characters.end())
            continue;
        const Character *c = &it->second;
        // A sprite that contains itself, at any distance, is not opened again.
        bool loop = false;
        // The loop checks every ancestor's character, so sprite A inside B inside A stops at the
        // second A.
        for (const Node *a = &parent; a && !loop; a = a->parent)
            loop = a->character == c;
        if (loop)
            continue;
        auto node = std::make_unique<Node>();
        // Ratio 0 is the start shape already stored. Any other ratio is built once per character
        // and ratio, with 65535 giving the end shape, and later placements share it.
        if (c->morph && p.ratio != 0) {
            auto [at, made] = m_morphsAtRatio.try_emplace({p.characterId, p.ratio});
            if (made) {
                at->second = shapeCharacter(swf::morphAt(*c->morph, p.ratio / 65535.0));
                m_edges += at->second.shape.edgeCount;
            }
            c = &at->second;
        }
        node->character = c;
        node->parent = &parent;
        node->depth = p.depth;
        node->clipDepth = p.clipDepth;
        node->name = p.name;
        node->matrix = toQt(p.matrix);
        node->colorTransform = p.colorTransform;
        node->visible = p.visible;
        node->background = p.background;
        ++m_nodes;
        // Children are built before the node is attached, and the descent stops at maxDepth
        // levels, where level 0 holds the root's children.
        if (!c->placements.empty() && level + 1 < maxDepth)
            instantiate(*node, c->placements, level + 1);
        parent.children.push_back(std::move(node));
    }
}

std::unique_ptr<Movie> Movie::build(const swf::SwfFile &file)
{
    auto movie = std::make_unique<Movie>();
    movie->m_header = file.header;
    // Before version 7, instance names match without regard to case.
    movie->m_caseSensitive = file.header.version >= 7;
    movie->collect(file.tags);
    movie->m_frame1 = frameOne(file.tags, file.header.version, [&](const std::string &s) { return movie->decode(s); });
    movie->instantiate(movie->m_root, movie->m_frame1, 0);
    if (hasScripts(file)) {
        MovieScripts scripts(*movie, file);
        movie->m_scripts.ran = true;
        movie->m_scripts.stop = scripts.run();
        movie->m_scripts.instructions = scripts.instructionsRun();
    }
    // World transforms are computed after the scripts have run, so they reflect the tree as the
    // scripts left it.
    movie->updateWorld(movie->m_root);
    return movie;
}

// Follows a dot path of instance names from the root, with an optional leading '_root' or
// '_level0'; e.g. '_root.3.i' finds child 'i' of the child named '3'. An empty part, an unknown
// name, or a path naming only the root gives null.
Node *Movie::find(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    QStringList parts = path.split(QLatin1Char('.'));
    if (!parts.isEmpty() && (parts.front() == QLatin1String("_root") || parts.front() == QLatin1String("_level0")))
        parts.removeFirst();
    const auto cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    Node *node = &m_root;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return nullptr;
        Node *next = nullptr;
        for (const auto &child : node->children) // by depth: the lowest depth wins
            if (child->name.compare(part, cs) == 0) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        node = next;
    }
    return node == &m_root ? nullptr : node;
}

void Movie::updateWorld(Node &node)
{
    // Transforms compose child first: a point maps through the node's own matrix, then through its
    // parent's world.
    node.world = node.parent ? node.matrix * node.parent->world : node.matrix;
    // Mask areas depend on world transforms, so the cache is cleared here and maskAreaOf rebuilds
    // it on demand.
    node.maskArea.reset();
    QRectF bounds = node.character ? node.world.mapRect(node.character->bounds) : QRectF();
    for (auto &child : node.children) {
        updateWorld(*child);
        // Children with empty bounds add nothing to the union.
        if (!child->worldBounds.isEmpty())
            bounds |= child->worldBounds;
    }
    if (node.background) // the box can reach past the content
        bounds |= stageBox(node);
    node.worldBounds = bounds;
}

static void addMaskContent(const Node &node, QPainterPath &out)
{
    // Only shape fills and static text glyphs form a mask area; strokes and edit text fields add
    // nothing.
    if (const Character *c = node.character) {
        if (c->kind == Character::Kind::Shape)
            c->shape.addFillsTo(out, node.world);
        else if (c->kind == Character::Kind::Text)
            for (const auto &run : c->runs)
                out.addPath(node.world.map(run.path));
    }
    for (const auto &child : node.children)
        addMaskContent(*child, out);
}

const QPainterPath &maskAreaOf(const Node &mask)
{
    // Built once per mask node and cached in maskArea until the next updateWorld clears it.
    if (!mask.maskArea) {
        QPainterPath p;
        addMaskContent(mask, p);
        p.setFillRule(Qt::WindingFill); // layered mask art unions
        mask.maskArea = std::move(p);
    }
    return *mask.maskArea;
}

QRectF stageBox(const Node &node)
{
    QRectF box;
    if (const Character *c = node.character)
        box = node.world.mapRect(c->kind == Character::Kind::Shape ? c->declaredBounds : c->bounds);
    for (const auto &child : node.children) {
        const QRectF b = stageBox(*child);
        if (!b.isEmpty())
            box = box.isEmpty() ? b : box | b;
    }
    return box;
}

bool isInertMask(const Node &node)
{
    // An empty movie clip cannot mask: Flash draws it as an ordinary (empty) clip.
    return node.character && node.character->kind == Character::Kind::Sprite && node.children.empty();
}
