#pragma once
// The movie as the view holds it: the character dictionary and the tree of objects shown on
// frame 1 (each sprite on its own frame 1), addressed by dotted paths of instance names.

#include "ShapeGeometry.h"
#include "TextLayout.h"
#include "script/Interpreter.h"
#include "swf/Reader.h"

#include <QColor>
#include <QImage>
#include <QTransform>

#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// A file's matrix as Qt's, in twips.
QTransform toQt(const swf::Matrix &m);

struct Placement {
    uint16_t depth = 0;
    uint16_t characterId = 0;
    swf::Matrix matrix;
    swf::ColorTransform colorTransform;
    QString name;
    uint16_t clipDepth = 0;
    uint16_t ratio = 0; // morph shapes: 0 the start, 65535 the end
    bool visible = true;
    std::optional<swf::Rgba> background; // opaque, behind the object's bounding box
};

struct Character {
    enum class Kind { Shape, Sprite, Button, Text, EditText };
    Kind kind = Kind::Shape;
    ShapeGeometry shape;                 // Shape
    std::vector<Placement> placements;   // Sprite (frame 1), Button (up state)
    std::vector<TextRun> runs;           // Text; EditText drawn with embedded glyphs
    swf::DefineEditText editText;        // EditText
    bool outlines = false;               // EditText: its embedded font is there, runs are its text
    QString text;                        // EditText: the initial text, plain
    // EditText: the box behind the text and its one-pixel border (the Border flag sets both,
    // white and black; scripts set them apart).
    bool boxFilled = false, boxBordered = false;
    swf::Rgba boxFill{255, 255, 255, 255}, boxBorder{0, 0, 0, 255};
    QRectF bounds;                       // twips, in the character's own space
    QRectF declaredBounds;               // Shape: the bounds the file gives (Flash's own box)
    std::shared_ptr<const swf::DefineMorphShape> morph; // a morph shape, drawn here at its start
};

struct Node {
    const Character *character = nullptr; // nothing for the root
    Node *parent = nullptr;
    uint16_t depth = 0;
    uint16_t clipDepth = 0; // > 0: a mask for the siblings above it up to this depth
    QString name;
    QTransform matrix;      // twips, in the parent's space
    swf::ColorTransform colorTransform;
    std::optional<swf::Rgba> paintedColour; // as Color.setRGB: every colour replaced, alpha kept
    bool visible = true;
    std::optional<swf::Rgba> background; // filled opaque over the stage bounding box, behind the content
    const Node *scriptMask = nullptr;    // set by a script's setMask: only its fills show this node
    bool masksByScript = false;          // a script made it another's mask: not drawn itself
    // A highlighted line: its strokes drawn this wide (at least) in their colour, between a
    // white and then a black ring, so they show on any colour. Stage twips.
    struct StrokeRing {
        double width = 0;
        double ring = 0;
    };
    std::optional<StrokeRing> strokeRing;
    std::vector<std::unique_ptr<Node>> children; // by depth

    // Kept up to date by Movie::updateWorld().
    QTransform world;   // twips to stage twips
    QRectF worldBounds; // stage twips, the whole subtree
    mutable std::optional<QPainterPath> maskArea; // stage twips, made when first used as a mask

    swf::ColorTransform ownColorTransform() const;
    bool isMask() const { return clipDepth > 0 && character && character->kind != Character::Kind::EditText; }
};

class Movie {
public:
    static std::unique_ptr<Movie> build(const swf::SwfFile &file);
    // A shape character made from a file's shape (also a morph at a ratio).
    static Character shapeCharacter(const swf::Shape &shape);

    const swf::Header &header() const { return m_header; }
    QRectF stage() const; // twips
    QColor background() const { return m_background; }
    Node &root() { return m_root; }
    const Node &root() const { return m_root; }
    size_t nodeCount() const { return m_nodes; }
    size_t edgeCount() const { return m_edges; }
    const QImage *bitmap(uint16_t id) const;

    // What the frame-one scripts did: whether there were any, why they stopped early (or
    // Stop::None) and how many actions they ran.
    struct ScriptOutcome {
        bool ran = false;
        script::Stop stop = script::Stop::None;
        size_t instructions = 0;
    };
    const ScriptOutcome &scripts() const { return m_scripts; }

    // "7.i", "matita.colore", "_root.profilo". Nothing when any part is missing.
    Node *find(const QString &path);
    // Recomputes world transforms and bounds below node (after a move).
    void updateWorld(Node &node);

    static constexpr size_t maxNodes = 200000;
    static constexpr unsigned maxDepth = 64;

private:
    friend class MovieScripts;
    // A character made at load time (by a script), kept as long as the movie.
    Character *keep(Character c);
    // A field's runs laid out again after its text or colour changed.
    void layOut(Character &field);
    std::vector<Placement> displayList(const std::vector<swf::Tag> &tags, int frame) const;
    void collect(const std::vector<swf::Tag> &tags);
    void instantiate(Node &parent, const std::vector<Placement> &placements, unsigned level);
    QString decode(const std::string &s) const;

    swf::Header m_header;
    QColor m_background = Qt::white;
    std::unordered_map<uint16_t, Character> m_characters;
    std::map<std::pair<uint16_t, uint16_t>, Character> m_morphsAtRatio; // by id and ratio, made once
    std::unordered_map<uint16_t, QImage> m_bitmaps;
    std::vector<Placement> m_frame1;
    std::vector<std::unique_ptr<Character>> m_made;
    ScriptOutcome m_scripts;
    FontLibrary m_fonts;
    size_t m_glyphElements = 2'000'000; // about 50 MB of paths for all fields: far beyond any drawing's text
    Node m_root;
    size_t m_nodes = 0;
    size_t m_edges = 0;
    bool m_caseSensitive = true;
};

// The area a clip layer lets through: the union of the fills of its whole subtree (strokes and
// visibility do not count), in stage twips.
const QPainterPath &maskAreaOf(const Node &mask);
// The box Flash gives a node on the stage (twips): the bounds its file declares for its
// shapes, those of its other characters, mapped and joined over its whole subtree.
QRectF stageBox(const Node &node);
// True for a mask that hides nothing because it has nothing to mask with (an empty clip).
bool isInertMask(const Node &node);
