#pragma once
// The scripts of frame 1, run once while a movie is built, before anything is drawn: the
// DoInitAction code, the main timeline's frame-1 DoAction, then that of every sprite placed
// on it (parents before children, by depth). Scripts see the movie through the script::Host
// interface: clips and their properties, text fields, Color, the drawing API and the timeline
// (a goto shows the frame it names as the first). Nothing leaves the program: no URL, no file.

#include "Movie.h"
#include "script/Interpreter.h"

#include <QHash>

#include <map>
#include <set>

// True when frame 1 of the file, or of a sprite it defines, holds a script.
bool hasScripts(const swf::SwfFile &file);

class MovieScripts : public script::Host {
public:
    MovieScripts(Movie &movie, const swf::SwfFile &file, script::Budget budget = {});
    ~MovieScripts() override;

    // Why the scripts stopped early, or Stop::None.
    script::Stop run();
    size_t instructionsRun() const { return m_interpreter.instructionsRun(); }

    // script::Host
    bool getProperty(script::Object &clip, const std::string &name, script::Value &out) override;
    bool setProperty(script::Object &clip, const std::string &name, const script::Value &v) override;
    script::Object *child(script::Object &clip, const std::string &name) override;
    script::Object *parent(script::Object &clip) override;
    script::Object *root() override;
    std::string targetPath(script::Object &clip) override;
    bool call(script::Object &self, const std::string &name, std::vector<script::Value> &args, script::Value &result) override;
    script::Object *construct(const std::string &name, std::vector<script::Value> &args) override;
    void timeline(script::Object &clip, script::TimelineOp op, int frame, const std::string &label) override;
    void duplicate(script::Object &clip, const std::string &name, int depth) override;
    void remove(script::Object &clip) override;

    // Scripts make at most this many objects on the stage.
    static constexpr size_t maxMadeNodes = 1000;
    // Frames changed by gotos, over all timelines: beyond it the gotos are ignored.
    static constexpr int maxFrameChanges = 256;

private:
    // What the drawing API has drawn into a clip, as a shape of its own under its children.
    struct Pen {
        swf::Shape shape;
        int32_t x = 0, y = 0;           // twips
        int32_t startX = 0, startY = 0; // where the fill began
        bool filling = false;
        bool dirty = false;
        Node *layer = nullptr;
    };

    static Node *node(script::Object &clip) { return static_cast<Node *>(clip.host); }
    script::Object *object(Node *n) { return n ? m_interpreter.clipObject(n) : nullptr; }
    const std::vector<swf::Tag> *timelineOf(const Node &n) const;
    int frameCount(const Node &n) const;
    void runFrame(Node &n, int frame);
    void runPlacedScripts(Node &n);
    bool scriptedTree(const Character *c, unsigned level = 0);
    void applyGotos();
    void finish();
    void bindFieldVariables(Node &n, unsigned level);

    // The stage tree.
    Node *insertChild(Node &parent, std::unique_ptr<Node> child);
    Node *makeClip(Node &parent, const Character *c, const QString &name, int asDepth);
    void forgetTree(Node &n);
    void removeChild(Node &parent, Node &child);
    unsigned level(const Node &n) const;
    // Children by instance name, kept as children come and go: a clip with thousands of
    // children is searched at once.
    struct NameIndex {
        QHash<QString, Node *> byName;
        bool stale = true;
    };
    QString nameKey(const QString &name) const;
    Node *childNamed(Node &parent, const QString &name);
    void indexAdd(Node &parent, Node &child);
    void indexStale(Node &parent);

    // Properties (MovieScripts_Properties.cpp).
    bool fieldProperty(Node &n, const std::string &name, script::Value &out);
    bool setFieldProperty(Node &n, const std::string &name, const script::Value &v);
    Character &ownCharacter(Node &n);
    void layOutField(Character &field);
    QString qtext(const std::string &s) const;
    script::Value string(const QString &s);
    bool colorCall(script::Object &color, const std::string &name, std::vector<script::Value> &args, script::Value &result);

    // The drawing API (MovieScripts_Drawing.cpp).
    bool drawCall(Node &n, const std::string &name, std::vector<script::Value> &args);
    void buildDrawings();

    Movie &m_movie;
    const swf::SwfFile &m_file;
    script::Interpreter m_interpreter;
    std::map<const Character *, const std::vector<swf::Tag> *> m_timelines; // sprites with their tags
    std::map<const Character *, bool> m_scripted;                           // sprite trees holding scripts
    std::map<std::string, uint16_t> m_exports;                              // exported symbols, names folded
    std::map<const Node *, int> m_frame;                                    // the frame shown, when not 1
    std::map<Node *, Pen> m_pens;
    std::set<const Node *> m_made;                                          // made by scripts: kept across gotos
    std::vector<std::pair<script::Object *, int>> m_gotos;                  // to show once the script ends
    std::vector<script::Object *> m_placed;                                 // attached: their frame 1 still to run
    int m_frameChanges = 0;
    size_t m_madeNodes = 0;
    size_t m_drawCalls = 0;
    const Character *m_emptyClip = nullptr;
    std::set<const Character *> m_owned;
    std::map<const Node *, NameIndex> m_names;
    std::map<Node *, Node *> m_masks;       // clips masked by setMask, with their mask
    std::set<Character *> m_changedFields;  // text fields whose text or colour scripts changed // copies made for one object, free to change
};
