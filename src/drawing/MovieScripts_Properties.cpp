// The properties scripts read and set on placed objects, text fields and Color objects.
#include "MovieScripts.h"

#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <numbers>

using script::Object;
using script::Value;

namespace {

struct Decomposed {
    double xs, ys, rotation; // scales as factors, rotation in radians
};

// Scales are the lengths of the matrix rows, with any mirror put on y, and the rotation comes from
// the first row. A horizontal flip (-1, 0, 0, 1) reads as xs 1, ys -1, rotation π, that is _yscale
// -100 and _rotation 180.
Decomposed decompose(const QTransform &m)
{
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    return {std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()) * (det < 0 ? -1 : 1), std::atan2(m.m12(), m.m11())};
}

// Builds scale then rotation with no skew, so any skew in the old matrix is lost; only the old
// translation is kept.
QTransform recompose(Decomposed d, const QTransform &old)
{
    // No more than a file's matrix holds (16.16 fixed point): the painter crawls on larger ones.
    d.xs = std::clamp(d.xs, -32767.0, 32767.0);
    d.ys = std::clamp(d.ys, -32767.0, 32767.0);
    const double c = std::cos(d.rotation), s = std::sin(d.rotation);
    return QTransform(d.xs * c, d.xs * s, -d.ys * s, d.ys * c, old.dx(), old.dy());
}

uint8_t channel(double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); }

swf::Rgba rgb(int32_t v) { return {uint8_t(v >> 16 & 0xFF), uint8_t(v >> 8 & 0xFF), uint8_t(v & 0xFF), 255}; }

double rgbNumber(const swf::Rgba &c) { return double(c.r << 16 | c.g << 8 | c.b); }

// Colour-transform terms are 8.8 fixed point: the value is clamped to 16 bits and truncated.
int16_t fixed8(double v) { return int16_t(std::clamp(v, -32768.0, 32767.0)); }

} // namespace

QString MovieScripts::qtext(const std::string &s) const
{
    // Strings are UTF-8 from version 6 on and Latin-1 before it; string() converts back the same
    // way.
    return m_file.header.version >= 6 ? QString::fromUtf8(s.data(), qsizetype(s.size())) : QString::fromLatin1(s.data(), qsizetype(s.size()));
}

Value MovieScripts::string(const QString &s)
{
    return m_interpreter.makeString(m_file.header.version >= 6 ? s.toStdString() : s.toLatin1().toStdString());
}

// Copy on write. The first change copies the shared character into the movie and points this node
// at the copy, so other instances of the character stay as they were. Later changes reuse the
// copy, which m_owned holds. The node must have a character.
Character &MovieScripts::ownCharacter(Node &n)
{
    if (!m_owned.count(n.character)) {
        Character *copy = m_movie.keep(*n.character);
        m_owned.insert(copy);
        n.character = copy;
    }
    return *const_cast<Character *>(n.character);
}

bool MovieScripts::getProperty(Object &clip, const std::string &name, Value &out)
{
    Node &n = *node(clip);
    // Of the names without an underscore, opaqueBackground works on any clip, and the rest only on
    // edit-text fields. False means the name is not handled here.
    if (name.empty() || name[0] != '_') {
        if (name == "opaqueBackground") {
            out = n.background ? Value::number(rgbNumber(*n.background)) : Value::null();
            return true;
        }
        return n.character && n.character->kind == Character::Kind::EditText && fieldProperty(n, name, out);
    }
    const QTransform &m = n.matrix;
    // Positions are twips divided by 20. _alpha is the 8.8 multiplier as a percent, so 256 gives
    // 100.
    if (name == "_x")
        out = Value::number(m.dx() / 20);
    else if (name == "_y")
        out = Value::number(m.dy() / 20);
    else if (name == "_xscale")
        out = Value::number(decompose(m).xs * 100);
    else if (name == "_yscale")
        out = Value::number(decompose(m).ys * 100);
    else if (name == "_rotation")
        out = Value::number(decompose(m).rotation * 180 / std::numbers::pi);
    else if (name == "_alpha")
        out = Value::number(n.colorTransform.aMul * 100.0 / 256);
    else if (name == "_visible")
        out = Value::boolean(n.visible);
    else if (name == "_width" || name == "_height") {
        // The world bounds are refreshed and then mapped back into the parent's space, so a
        // rotated clip reports the box around it. If the parent's matrix cannot be inverted, the
        // world bounds are used as they are.
        m_movie.updateWorld(n);
        bool invertible = false;
        const QTransform toParent = n.parent ? n.parent->world.inverted(&invertible) : QTransform();
        const QRectF b = (n.parent && invertible ? toParent : QTransform()).mapRect(n.worldBounds);
        out = Value::number((name == "_width" ? b.width() : b.height()) / 20);
    } else if (name == "_name")
        out = string(n.name);
    else if (name == "_target") {
        QStringList names;
        // Collects names up to the root but not including it: clip b inside a gives "/a/b", and
        // the root gives "/".
        for (const Node *p = &n; p && p->parent; p = p->parent)
            names.prepend(p->name);
        out = string(QLatin1Char('/') + names.join(QLatin1Char('/')));
    } else if (name == "_parent")
        out = Value::object(parent(clip));
    else if (name == "_root")
        out = Value::object(root());
    else if (name == "_currentframe")
        out = Value::number(m_frame.count(&n) ? m_frame[&n] : 1);
    else if (name == "_totalframes" || name == "_framesloaded")
        out = Value::number(frameCount(n));
    else
        return false;
    return true;
}

bool MovieScripts::setProperty(Object &clip, const std::string &name, const Value &v)
{
    Node &n = *node(clip);
    if (name.empty() || name[0] != '_') {
        if (name == "opaqueBackground") {
            if (v.isNullish())
                n.background.reset();
            else
                n.background = rgb(script::toInt32(m_interpreter.number(v)));
            return true;
        }
        return n.character && n.character->kind == Character::Kind::EditText && setFieldProperty(n, name, v);
    }
    // Numeric properties ignore non-finite values; _visible and _name take any value.
    const double d = m_interpreter.number(v);
    const bool ok = std::isfinite(d);
    QTransform &m = n.matrix;
    if (name == "_x" || name == "_y") {
        // ±1e8 pixels is ±2e9 twips, which fits in 32 bits; _x 12.5 becomes 250 twips.
        const double at = std::clamp(d, -1e8, 1e8) * 20; // twips in 32 bits, as in a file
        if (ok)
            m.setMatrix(m.m11(), m.m12(), 0, m.m21(), m.m22(), 0, name == "_x" ? at : m.dx(), name == "_y" ? at : m.dy(), 1);
    } else if (name == "_xscale" || name == "_yscale" || name == "_rotation") {
        if (ok) {
            // Only the part being set is replaced. _rotation 450 gives 90 degrees, and fmod keeps
            // the sign, so -90 stays -90.
            Decomposed p = decompose(m);
            if (name == "_xscale")
                p.xs = d / 100;
            else if (name == "_yscale")
                p.ys = d / 100;
            else
                p.rotation = std::fmod(d, 360.0) * std::numbers::pi / 180;
            m = recompose(p, m);
        }
    } else if (name == "_alpha") {
        // _alpha 50 becomes 128 of 256.
        if (ok)
            n.colorTransform.aMul = fixed8(d * 256 / 100);
    } else if (name == "_visible") {
        n.visible = script::toBoolean(v, m_file.header.version);
    } else if (name == "_width" || name == "_height") {
        Value current;
        // Scales relative to the current size: setting a width of 100 to 50 halves xs. A target
        // below 0, or a current size of 0, is ignored, since no factor takes 0 to anything else.
        getProperty(clip, name, current);
        if (ok && d >= 0 && current.n > 0) {
            Decomposed p = decompose(m);
            (name == "_width" ? p.xs : p.ys) *= d / current.n;
            m = recompose(p, m);
        }
    } else if (name == "_name") {
        n.name = qtext(m_interpreter.text(v));
        // The parent's name index is marked stale so that lookups by name rebuild it.
        if (n.parent)
            indexStale(*n.parent);
    } else if (name == "_currentframe" || name == "_totalframes" || name == "_framesloaded" || name == "_target"
               || name == "_parent" || name == "_root") {
        // read only
    } else {
        // Unknown names fall through to false, while the read-only names above report success.
        return false;
    }
    return true;
}

bool MovieScripts::fieldProperty(Node &n, const std::string &name, Value &out)
{
    // A field whose text scripts changed is laid out before its text is read, so text holds the
    // plain text made from the HTML. Only copies made by ownCharacter can be waiting.
    if (name == "text" && m_owned.count(n.character))
        if (Character &own = ownCharacter(n); m_changedFields.count(&own))
            layOutField(own); // the plain text of HTML set just before
    const Character &c = *n.character;
    const auto &t = c.editText;
    // htmlText returns the stored source unconverted for an HTML field, and the plain text
    // otherwise. length counts the UTF-16 units of that plain text.
    if (name == "text") {
        out = string(c.text);
    }
    else if (name == "htmlText")
        out = t.flags & swf::DefineEditText::Html ? m_interpreter.makeString(t.initialText.value_or(std::string())) : string(c.text);
    else if (name == "html")
        out = Value::boolean(t.flags & swf::DefineEditText::Html);
    else if (name == "textColor")
        out = Value::number(rgbNumber(t.color.value_or(swf::Rgba{0, 0, 0, 255})));
    else if (name == "border")
        out = Value::boolean(c.boxBordered);
    else if (name == "background")
        out = Value::boolean(c.boxFilled);
    else if (name == "borderColor")
        out = Value::number(rgbNumber(c.boxBorder));
    else if (name == "backgroundColor")
        out = Value::number(rgbNumber(c.boxFill));
    else if (name == "length")
        out = Value::number(c.text.size());
    else
        return false;
    return true;
}

bool MovieScripts::setFieldProperty(Node &n, const std::string &name, const Value &v)
{
    // Any of these names first makes the field's own copy, autoSize included. The flag and the
    // colour are read from v whatever the name is.
    static const char *const known[] = {"text", "htmlText", "html", "textColor", "border", "background", "borderColor",
                                        "backgroundColor", "autoSize"};
    if (std::find_if(std::begin(known), std::end(known), [&](const char *k) { return name == k; }) == std::end(known))
        return false;
    Character &c = ownCharacter(n);
    auto &t = c.editText;
    const bool flag = script::toBoolean(v, m_file.header.version);
    const swf::Rgba colour = rgb(script::toInt32(m_interpreter.number(v)));
    bool layOut = false;
    // Plain text, or htmlText on a field without HTML, is stored as it is and clears the HTML
    // flag.
    if (name == "text" || (name == "htmlText" && !(t.flags & swf::DefineEditText::Html))) {
        const std::string s = m_interpreter.text(v);
        t.flags &= uint16_t(~swf::DefineEditText::Html);
        t.initialText = s;
        c.text = qtext(s);
        layOut = true;
    } else if (name == "htmlText") {
        t.initialText = m_interpreter.text(v);
        c.text.clear(); // made from the HTML when the field is laid out
        layOut = true;
    } else if (name == "html") {
        t.flags = flag ? uint16_t(t.flags | swf::DefineEditText::Html) : uint16_t(t.flags & ~swf::DefineEditText::Html);
    } else if (name == "textColor") {
        t.color = colour;
        layOut = true;
    } else if (name == "border") {
        c.boxBordered = flag;
    } else if (name == "background") {
        c.boxFilled = flag;
    } else if (name == "borderColor") {
        c.boxBorder = colour;
    } else if (name == "backgroundColor") {
        c.boxFill = colour;
    } else if (name == "autoSize") {
        m_interpreter.unsupported("TextField.autoSize");
    }
    // Layout is put off: the field waits in m_changedFields until layOutField runs, as
    // fieldProperty does before text is read.
    if (layOut)
        m_changedFields.insert(&c);
    return true;
}

void MovieScripts::layOutField(Character &field)
{
    // An HTML field's plain text is made from its stored source before layout; the field then
    // leaves the waiting set.
    if (field.editText.flags & swf::DefineEditText::Html)
        field.text = QTextDocumentFragment::fromHtml(qtext(field.editText.initialText.value_or(std::string()))).toPlainText();
    m_movie.layOut(field);
    m_changedFields.erase(&field);
}

bool MovieScripts::colorCall(Object &color, const std::string &name, std::vector<Value> &args, Value &result)
{
    // The Color acts on the clip it was made for. With no clip, each method still returns true and
    // leaves result unchanged.
    Object *target = color.target;
    Node *n = target && target->host ? node(*target) : nullptr;
    if (name == "setRGB") {
        if (n && !args.empty())
            n->paintedColour = rgb(script::toInt32(m_interpreter.number(args[0])));
        return true;
    }
    if (name == "getRGB") {
        if (n) {
            const auto &t = n->colorTransform;
            // Without a setRGB colour, the add terms give the colour, each clamped to a byte: rAdd
            // 300, gAdd -5 and bAdd 16 give 0xFF0010.
            result = Value::number(n->paintedColour ? rgbNumber(*n->paintedColour)
                                                    : double(channel(t.rAdd) << 16 | channel(t.gAdd) << 8 | channel(t.bAdd)));
        }
        return true;
    }
    // Keys pair with the fields in order. Even ones are multipliers in percent, 256 per 100; odd
    // ones are offsets taken as given. So ra 50 sets rMul 128.
    static const char *const keys[] = {"ra", "rb", "ga", "gb", "ba", "bb", "aa", "ab"};
    if (name == "setTransform") {
        if (!n || args.empty() || !args[0].isObject())
            return true;
        auto &t = n->colorTransform;
        int16_t *fields[] = {&t.rMul, &t.rAdd, &t.gMul, &t.gAdd, &t.bMul, &t.bAdd, &t.aMul, &t.aAdd};
        for (size_t i = 0; i < 8; ++i) {
            const Value v = m_interpreter.get(args[0], keys[i]);
            const double d = m_interpreter.number(v);
            // A key that is undefined or not finite leaves its field as it is.
            if (!v.isUndefined() && std::isfinite(d))
                *fields[i] = fixed8(i % 2 == 0 ? d * 256 / 100 : d);
        }
        n->paintedColour.reset();
        return true;
    }
    if (name == "getTransform") {
        if (n) {
            // Read through ownColorTransform and then scaled back: rMul 128 gives ra 50.
            const auto t = n->ownColorTransform();
            const int16_t fields[] = {t.rMul, t.rAdd, t.gMul, t.gAdd, t.bMul, t.bAdd, t.aMul, t.aAdd};
            Object *o = m_interpreter.newObject();
            for (size_t i = 0; i < 8; ++i)
                m_interpreter.set(Value::object(o), keys[i], Value::number(i % 2 == 0 ? fields[i] * 100.0 / 256 : fields[i]));
            result = Value::object(o);
        }
        return true;
    }
    return false;
}
