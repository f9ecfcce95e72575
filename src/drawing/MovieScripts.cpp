/*
 * Runs a movie's frame-one ActionScript once against the Movie's node tree and serves as the
 * interpreter's host: it finds children by name, parents, the root and target paths, turns
 * timeline calls into queued gotos that rebuild a clip's display list, and creates, duplicates,
 * attaches, removes and masks clips. The constructor maps sprite characters to their tag lists and
 * export names to ids. run() then runs init actions, the root's frame 1, the placed children
 * depth-first and finally clips attached by scripts, before finish() builds drawings, binds field
 * variables and lays out changed fields. Per-node state (current frame, script-made nodes, name
 * indexes, masks, pens) is kept in maps keyed by node, and forgetTree clears every one of them
 * when a node leaves the tree.
 */
#include "MovieScripts.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

Q_LOGGING_CATEGORY(scriptLog, "tingolo.script", QtInfoMsg)

using script::Object;
using script::Value;

namespace {

// True when a DoAction or DoInitAction comes before the first ShowFrame, that is, when frame 1
// holds script. An empty list gives false.
bool holdsScript(const std::vector<swf::Tag> &tags)
{
    for (const auto &tag : tags) {
        if (std::holds_alternative<swf::ShowFrame>(tag.body))
            return false;
        if (std::holds_alternative<swf::DoAction>(tag.body) || std::holds_alternative<swf::DoInitAction>(tag.body))
            return true;
    }
    return false;
}

// Lowercases byte by byte. It is used to make names compare without case before file version 7.
std::string folded(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// Checks the main timeline's frame 1 and each sprite's frame 1. A top-level DoInitAction counts
// wherever it stands, even after a ShowFrame.
bool hasScripts(const swf::SwfFile &file)
{
    if (holdsScript(file.tags))
        return true;
    for (const auto &tag : file.tags) {
        if (const auto *s = std::get_if<swf::DefineSprite>(&tag.body); s && holdsScript(s->tags))
            return true;
        if (std::holds_alternative<swf::DoInitAction>(tag.body))
            return true;
    }
    return false;
}

// Only ids whose character was built as a Sprite get a timeline. Export names are folded below
// version 7 so that attachMovie's folded lookup matches them, and emplace keeps the first id for a
// repeated name.
MovieScripts::MovieScripts(Movie &movie, const swf::SwfFile &file, script::Budget budget)
    : m_movie(movie), m_file(file), m_interpreter(*this, file.header.version, budget)
{
    m_interpreter.log = [](const std::string &line) { qCInfo(scriptLog, "%s", line.c_str()); };
    for (const auto &tag : file.tags) {
        if (const auto *s = std::get_if<swf::DefineSprite>(&tag.body)) {
            if (auto it = movie.m_characters.find(s->id); it != movie.m_characters.end() && it->second.kind == Character::Kind::Sprite)
                m_timelines[&it->second] = &s->tags;
        } else if (const auto *e = std::get_if<swf::ExportAssets>(&tag.body)) {
            for (const auto &[id, name] : e->assets)
                m_exports.emplace(file.header.version >= 7 ? name : folded(name), id);
        }
    }
    Character empty;
    empty.kind = Character::Kind::Sprite;
    // The shared, placement-less sprite that createEmptyMovieClip instantiates; the movie owns it.
    m_emptyClip = movie.keep(std::move(empty));
}

MovieScripts::~MovieScripts() = default;

const std::vector<swf::Tag> *MovieScripts::timelineOf(const Node &n) const
{
    // The root's timeline is the file's own tag list; a node whose character has no sprite
    // timeline gets null.
    if (&n == &m_movie.m_root)
        return &m_file.tags;
    auto it = m_timelines.find(n.character);
    return it == m_timelines.end() ? nullptr : it->second;
}

// Counts ShowFrame tags, so three of them give 3. A timeline without any, or a node without a
// timeline, counts as one frame.
int MovieScripts::frameCount(const Node &n) const
{
    const auto *tags = timelineOf(n);
    if (!tags)
        return 1;
    int frames = 0;
    for (const auto &tag : *tags)
        frames += std::holds_alternative<swf::ShowFrame>(tag.body);
    return std::max(frames, 1);
}

// Memoised per character: whether the sprite, or any sprite placed in it at any nesting, has
// script on frame 1. Past maxDepth it answers false without storing the answer.
bool MovieScripts::scriptedTree(const Character *c, unsigned level)
{
    if (!c || c->kind != Character::Kind::Sprite || level > Movie::maxDepth)
        return false;
    if (auto it = m_scripted.find(c); it != m_scripted.end())
        return it->second;
    m_scripted[c] = false; // a sprite that contains itself adds nothing
    bool found = false;
    if (auto it = m_timelines.find(c); it != m_timelines.end())
        found = holdsScript(*it->second);
    for (const auto &p : c->placements) {
        if (found)
            break;
        auto it = m_movie.m_characters.find(p.characterId);
        found = it != m_movie.m_characters.end() && scriptedTree(&it->second, level + 1);
    }
    m_scripted[c] = found;
    return found;
}

// Frame k is the run of tags after the (k-1)th ShowFrame and up to the kth. For frame 2, shown
// becomes 2 at the first ShowFrame and the loop breaks at the second.
void MovieScripts::runFrame(Node &n, int frame)
{
    const auto *tags = timelineOf(n);
    if (!tags)
        return;
    Object *clip = object(&n);
    int shown = 1;
    for (const auto &tag : *tags) {
        if (std::holds_alternative<swf::ShowFrame>(tag.body) && ++shown > frame)
            break;
        if (shown != frame)
            continue;
        if (const auto *a = std::get_if<swf::DoAction>(&tag.body)) {
            if (!clip->host)
                return; // the clip removed itself
            // The clip is `this`. Gotos queued by this action are applied before the next action
            // of the frame runs.
            m_interpreter.run(a->code, clip);
            applyGotos();
        }
    }
}

void MovieScripts::runPlacedScripts(Node &n)
{
    // The children's objects first: scripts may add and remove children while they run.
    std::vector<Object *> children;
    for (const auto &child : n.children)
        if (scriptedTree(child->character))
            children.push_back(object(child.get()));
    // Each collected child runs at the frame a goto left it on (1 otherwise), then its own
    // descendants, until maxDepth is reached.
    for (Object *c : children) {
        if (!c->host)
            continue;
        Node &child = *node(*c);
        runFrame(child, m_frame.count(&child) ? m_frame[&child] : 1);
        if (c->host && level(child) < Movie::maxDepth)
            runPlacedScripts(child);
    }
}

script::Stop MovieScripts::run()
{
    try {
        // All top-level init actions run first on the root object, before any frame script.
        for (const auto &tag : m_file.tags)
            if (const auto *a = std::get_if<swf::DoInitAction>(&tag.body))
                m_interpreter.run(a->code, object(&m_movie.m_root));
        runFrame(m_movie.m_root, 1);
        runPlacedScripts(m_movie.m_root);
        // Clips that duplicateMovieClip or attachMovie queue are taken last-in first-out. Running
        // one can queue more.
        while (!m_placed.empty()) { // attached by scripts
            Object *c = m_placed.back();
            m_placed.pop_back();
            if (c->host) {
                runFrame(*node(*c), 1);
                if (c->host)
                    runPlacedScripts(*node(*c));
            }
        }
    } catch (const script::Interpreter::Stopped &) {
        // a budget spent outside any script (objects made for the children): stop here
    }
    finish();
    return m_interpreter.stopped();
}

// First-in first-out. A nested runFrame also calls this, so an inner call may drain the queue.
// Once maxFrameChanges is passed, later entries are only dropped.
void MovieScripts::applyGotos()
{
    while (!m_gotos.empty()) {
        auto [clip, frame] = m_gotos.front();
        m_gotos.erase(m_gotos.begin());
        if (!clip->host || ++m_frameChanges > maxFrameChanges)
            continue;
        Node &n = *node(*clip);
        const auto *tags = timelineOf(n);
        if (!tags)
            continue;
        // The frame's display list replaces the timeline's objects; what scripts made stays.
        for (size_t i = n.children.size(); i-- > 0;)
            if (!m_made.count(n.children[i].get()))
                removeChild(n, *n.children[i]);
        Node holder; // stands for n, so a sprite that holds itself is seen
        holder.character = n.character;
        holder.parent = n.parent;
        m_movie.instantiate(holder, m_movie.displayList(*tags, frame), level(n));
        // insertChild replaces any node already at the same depth and updates the name index.
        for (auto &child : holder.children) {
            child->parent = &n;
            insertChild(n, std::move(child));
        }
        // Set before the frame's scripts run, so a nextFrame inside them counts from the new
        // frame.
        m_frame[&n] = frame;
        runFrame(n, frame);
        if (clip->host)
            runPlacedScripts(n);
    }
}

// Label gotos search FrameLabel tags, counting ShowFrames so that a label in frame k yields k;
// labels are compared without case below version 7. An unknown label leaves target 0, which the
// range check rejects.
void MovieScripts::timeline(Object &clip, script::TimelineOp op, int frame, const std::string &label)
{
    using script::TimelineOp;
    if (!clip.host)
        return;
    Node &n = *node(clip);
    const int current = m_frame.count(&n) ? m_frame[&n] : 1;
    int target = current;
    switch (op) {
    case TimelineOp::Stop:
    case TimelineOp::Play: return; // a still picture: nothing plays
    case TimelineOp::NextFrame: target = current + 1; break;
    case TimelineOp::PrevFrame: target = current - 1; break;
    case TimelineOp::GotoAndStop:
    case TimelineOp::GotoAndPlay:
        target = frame;
        if (!label.empty()) {
            target = 0;
            if (const auto *tags = timelineOf(n)) {
                int at = 1;
                const bool fold = m_file.header.version < 7;
                for (const auto &tag : *tags) {
                    if (std::holds_alternative<swf::ShowFrame>(tag.body))
                        ++at;
                    else if (const auto *l = std::get_if<swf::FrameLabel>(&tag.body);
                             l && (fold ? folded(l->name) == folded(label) : l->name == label)) {
                        target = at;
                        break;
                    }
                }
            }
        }
        break;
    }
    // Example: at frame 2 of 3, nextFrame queues 3; a second nextFrame in the same script sees
    // current 3 and target 4 > 3, so it does nothing.
    if (target < 1 || target > frameCount(n) || target == current)
        return;
    m_frame[&n] = target; // the next goto of the same script starts from here
    m_gotos.emplace_back(&clip, target);
}

// The number of ancestors; the root is at level 0.
unsigned MovieScripts::level(const Node &n) const
{
    unsigned l = 0;
    for (const Node *p = n.parent; p; p = p->parent)
        ++l;
    return l;
}

Node *MovieScripts::insertChild(Node &parent, std::unique_ptr<Node> child)
{
    // Children are kept by depth; one object per depth: a new one replaces the old.
    auto byDepth = [](const std::unique_ptr<Node> &c, uint16_t d) { return c->depth < d; };
    auto at = std::lower_bound(parent.children.begin(), parent.children.end(), child->depth, byDepth);
    if (at != parent.children.end() && (*at)->depth == child->depth) {
        removeChild(parent, **at);
        // Searched again because removing the old node erased it from the vector and invalidated
        // the iterator.
        at = std::lower_bound(parent.children.begin(), parent.children.end(), child->depth, byDepth);
    }
    child->parent = &parent;
    Node *inserted = parent.children.insert(at, std::move(child))->get();
    indexAdd(parent, *inserted);
    return inserted;
}

// Throws Stop::Objects when the script-made count passes maxMadeNodes, the movie holds maxNodes,
// or the new node would reach maxDepth. The character's frame-1 placements become its children.
Node *MovieScripts::makeClip(Node &parent, const Character *c, const QString &name, int asDepth)
{
    if (++m_madeNodes > maxMadeNodes || m_movie.m_nodes >= Movie::maxNodes || level(parent) + 1 >= Movie::maxDepth)
        throw script::Interpreter::Stopped{script::Stop::Objects};
    auto n = std::make_unique<Node>();
    n->character = c;
    n->name = name;
    // Script depths count from 0 above the timeline's (which are below -16384 + 65535).
    n->depth = uint16_t(std::clamp(asDepth + 16384, 0, 65535));
    n->parent = &parent;
    ++m_movie.m_nodes;
    if (!c->placements.empty())
        m_movie.instantiate(*n, c->placements, level(parent) + 1);
    Node *made = insertChild(parent, std::move(n));
    // Recorded so that gotos on the parent keep this node.
    m_made.insert(made);
    return made;
}

// Post-order over the whole subtree. Clips that used n as a script mask lose their scriptMask, and
// the node count never goes below zero.
void MovieScripts::forgetTree(Node &n)
{
    for (auto &child : n.children)
        forgetTree(*child);
    m_interpreter.forgetClip(&n);
    m_frame.erase(&n);
    m_pens.erase(&n);
    m_made.erase(&n);
    m_names.erase(&n);
    m_masks.erase(&n);
    std::erase_if(m_masks, [&](const auto &entry) {
        if (entry.second != &n)
            return false;
        entry.first->scriptMask = nullptr; // its mask is gone
        return true;
    });
    if (m_movie.m_nodes > 0)
        --m_movie.m_nodes;
}

void MovieScripts::removeChild(Node &parent, Node &child)
{
    // Only the parent's pen layer is reset here.
    if (auto pen = m_pens.find(&parent); pen != m_pens.end() && pen->second.layer == &child)
        pen->second.layer = nullptr; // drawn again into a new layer if the clip draws on
    if (!child.name.isEmpty())
        if (auto ix = m_names.find(&parent); ix != m_names.end() && ix->second.byName.value(nameKey(child.name)) == &child)
            ix->second.stale = true; // a child of the same name at a higher depth may show through
    forgetTree(child);
    auto it = std::find_if(parent.children.begin(), parent.children.end(), [&](const auto &c) { return c.get() == &child; });
    if (it != parent.children.end())
        parent.children.erase(it);
}

// Below version 7, "Clip" and "clip" give the same key.
QString MovieScripts::nameKey(const QString &name) const
{
    return m_file.header.version >= 7 ? name : name.toCaseFolded();
}

// The index is rebuilt lazily from the children when it is stale. Walking from the highest depth
// down and overwriting on insert leaves the lowest depth for each name.
Node *MovieScripts::childNamed(Node &parent, const QString &name)
{
    NameIndex &ix = m_names[&parent];
    if (ix.stale) {
        ix.byName.clear();
        for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it) // the lowest depth wins
            if (!(*it)->name.isEmpty())
                ix.byName.insert(nameKey((*it)->name), it->get());
        ix.stale = false;
    }
    return ix.byName.value(nameKey(name));
}

// Only a live, current index is patched; a missing or stale one is rebuilt on its next lookup
// anyway. A name keeps its lowest-depth node.
void MovieScripts::indexAdd(Node &parent, Node &child)
{
    auto ix = m_names.find(&parent);
    if (ix == m_names.end() || ix->second.stale || child.name.isEmpty())
        return;
    Node *&slot = ix->second.byName[nameKey(child.name)];
    if (!slot || slot->depth > child.depth)
        slot = &child;
}

void MovieScripts::indexStale(Node &parent)
{
    if (auto ix = m_names.find(&parent); ix != m_names.end())
        ix->second.stale = true;
}

Object *MovieScripts::child(Object &clip, const std::string &name)
{
    if (!clip.host)
        return nullptr; // removed
    return object(childNamed(*node(clip), qtext(name)));
}

Object *MovieScripts::parent(Object &clip)
{
    if (!clip.host)
        return nullptr;
    return object(node(clip)->parent);
}

Object *MovieScripts::root()
{
    return object(&m_movie.m_root);
}

// Each ancestor's name is joined below "_level0": clip b inside a gives "_level0.a.b". A removed
// clip gives an empty string.
std::string MovieScripts::targetPath(Object &clip)
{
    if (!clip.host)
        return {};
    QStringList names;
    for (const Node *n = node(clip); n && n->parent; n = n->parent)
        names.prepend(n->name);
    names.prepend(QStringLiteral("_level0"));
    return names.join(QLatin1Char('.')).toStdString();
}

// Only Color is built; hostKind 1 is how call() recognises it. The target is a clip object, or a
// path string resolved by Movie::find; otherwise it has none.
Object *MovieScripts::construct(const std::string &name, std::vector<Value> &args)
{
    if (name != "Color")
        return nullptr;
    Object *color = m_interpreter.newObject(Object::Kind::Host);
    color->hostKind = 1;
    color->host = color; // only that it is live
    if (!args.empty() && args[0].isObject() && args[0].o->kind == Object::Kind::Clip)
        color->target = args[0].o;
    else if (!args.empty() && args[0].isString())
        if (Node *n = m_movie.find(qtext(args[0].str())))
            color->target = object(n);
    return color;
}

// The copy is made from the source's character, so its children are that character's frame-1
// placements, not the source's current children. Transform, colour and visibility are copied, and
// the copy's scripts wait in m_placed.
void MovieScripts::duplicate(Object &clip, const std::string &name, int depth)
{
    if (!clip.host)
        return;
    Node &source = *node(clip);
    if (!source.parent || !source.character)
        return;
    Node *copy = makeClip(*source.parent, source.character, qtext(name), depth);
    copy->matrix = source.matrix;
    copy->colorTransform = source.colorTransform;
    copy->paintedColour = source.paintedColour;
    copy->visible = source.visible;
    if (scriptedTree(copy->character))
        m_placed.push_back(object(copy));
}

void MovieScripts::remove(Object &clip)
{
    if (!clip.host)
        return;
    // Script depth 0 and up is stored as 16384 and up; the root has no parent and stays.
    Node &n = *node(clip);
    // As in Flash, only objects at script depths (0 and up) can be removed.
    if (n.parent && n.depth >= 16384)
        removeChild(*n.parent, n);
}

// Host objects other than Color give false, meaning the call was not handled. Missing numeric
// arguments read as NaN, and depths are clamped so that adding 16384 stays within uint16.
bool MovieScripts::call(Object &self, const std::string &name, std::vector<Value> &args, Value &result)
{
    if (self.kind == Object::Kind::Host)
        return self.hostKind == 1 && colorCall(self, name, args, result);
    if (!self.host)
        return true; // a removed clip does nothing
    Node &n = *node(self);
    auto number = [&](size_t i) { return i < args.size() ? m_interpreter.number(args[i]) : std::nan(""); };
    auto string = [&](size_t i) { return i < args.size() ? m_interpreter.text(args[i]) : std::string(); };
    auto asDepth = [&](size_t i) { const double d = number(i); return std::isnan(d) ? 0 : int(std::clamp(d, -16384.0, 49151.0)); };
    using script::TimelineOp;
    if (name == "stop" || name == "play")
        return true;
    if (name == "gotoAndStop" || name == "gotoAndPlay") {
        const TimelineOp op = name == "gotoAndStop" ? TimelineOp::GotoAndStop : TimelineOp::GotoAndPlay;
        // A string that is not a number is a frame label; "3" is taken as frame 3. Frames are
        // clamped to ±1e6 before the int conversion.
        if (!args.empty() && args[0].isString() && std::isnan(number(0)))
            timeline(self, op, 0, args[0].str());
        else if (!std::isnan(number(0)))
            timeline(self, op, int(std::clamp(number(0), -1e6, 1e6)), {});
        return true;
    }
    if (name == "nextFrame" || name == "prevFrame") {
        timeline(self, name == "nextFrame" ? TimelineOp::NextFrame : TimelineOp::PrevFrame, 0, {});
        return true;
    }
    if (name == "createEmptyMovieClip") {
        result = Value::object(object(makeClip(n, m_emptyClip, qtext(string(0)), asDepth(1))));
        return true;
    }
    if (name == "duplicateMovieClip") {
        if (n.parent) {
            duplicate(self, string(0), asDepth(1));
            // The result is looked up by name, so a same-named sibling at a lower depth is
            // returned instead of the copy.
            result = Value::object(child(*object(n.parent), string(0)));
        }
        return true;
    }
    if (name == "removeMovieClip") {
        remove(self);
        return true;
    }
    if (name == "attachMovie") {
        // Folded below version 7, like the export keys. An unknown export leaves result untouched.
        const std::string id = m_file.header.version >= 7 ? string(0) : folded(string(0));
        auto e = m_exports.find(id);
        auto c = e == m_exports.end() ? m_movie.m_characters.end() : m_movie.m_characters.find(e->second);
        if (c != m_movie.m_characters.end()) {
            Node *made = makeClip(n, &c->second, qtext(string(1)), asDepth(2));
            result = Value::object(object(made));
            if (scriptedTree(made->character))
                m_placed.push_back(result.o);
        }
        return true;
    }
    // Any old mask is dropped first. The new mask is taken only when the argument is a live clip
    // other than this one; anything else just lifts the mask.
    if (name == "setMask") {
        // The mask's fills cut this clip; the mask itself is no longer drawn. null lifts it.
        if (auto it = m_masks.find(&n); it != m_masks.end()) {
            Node *old = it->second;
            m_masks.erase(it);
            // A mask no clip uses any more is drawn again.
            if (std::none_of(m_masks.begin(), m_masks.end(), [&](const auto &e) { return e.second == old; }))
                old->masksByScript = false;
        }
        n.scriptMask = nullptr;
        if (!args.empty() && args[0].isObject() && args[0].o->kind == Object::Kind::Clip && args[0].o->host && args[0].o != &self) {
            Node *mask = node(*args[0].o);
            mask->masksByScript = true;
            n.scriptMask = mask;
            m_masks[&n] = mask;
        }
        return true;
    }
    if (name == "getDepth") {
        // Stored depth 16384 reads as 0; timeline objects give negative depths.
        result = Value::number(double(n.depth) - 16384);
        return true;
    }
    if (name == "getNextHighestDepth") {
        // Children at script depths -16000 and 3 give 4; with no children, or only negative
        // depths, the answer is 0.
        int highest = -1;
        for (const auto &c : n.children)
            highest = std::max(highest, int(c->depth) - 16384);
        result = Value::number(std::max(0, highest + 1));
        return true;
    }
    return drawCall(n, name, args);
}

// Reads each variable from the parent's existing timeline object only, and recurses through every
// child down to maxDepth. An undefined value leaves the field's text unchanged.
void MovieScripts::bindFieldVariables(Node &n, unsigned level)
{
    // A field named by a variable shows the variable's value, as the player keeps them alike.
    for (auto &child : n.children) {
        if (child->character && child->character->kind == Character::Kind::EditText
            && !child->character->editText.variableName.empty()) {
            Object *timeline = m_interpreter.existingClip(&n); // no script ran there: nothing was set
            const Value v = timeline ? m_interpreter.get(Value::object(timeline), child->character->editText.variableName) : Value();
            if (!v.isUndefined())
                setFieldProperty(*child, "text", v);
        }
        if (level < Movie::maxDepth)
            bindFieldVariables(*child, level + 1);
    }
}

// Drawings are built before fields are bound. The fields changed in either step, or by scripts,
// are laid out even when the budget stopped the work.
void MovieScripts::finish()
{
    try {
        buildDrawings();
        bindFieldVariables(m_movie.m_root, 0);
    } catch (const script::Interpreter::Stopped &) {
        // the budget is spent: fields keep their text
    }
    const auto fields = std::exchange(m_changedFields, {});
    for (Character *field : fields) // laid out once, whatever the number of changes
        layOutField(*field);
}
