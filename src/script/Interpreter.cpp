/*
 * Runs SWF action bytecode against a small object model, keeping every resource under a budget.
 * run makes a top-level Context for one block of actions and hands it to execute, which walks the
 * records in order, keeps an operand stack and dispatches each action. Functions recurse into
 * execute with a fresh Context; with and try blocks recurse with the same one. m_objects owns the
 * objects, and the code here only adds to it. Clips are Objects tied to host nodes through
 * m_clips, and the Host answers for their properties, children, timeline and methods. Exceeding a
 * limit throws Stopped; run records the stop, and after a spent quota later runs return at once.
 */
#include "Interpreter.h"

#include "Builtins.h"
#include "swf/BitReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace script {

using swf::ActionCode;

// Text for each Stop, used in the line run logs; the empty string after the switch covers values
// outside the enum.
const char *describe(Stop s)
{
    switch (s) {
    case Stop::None: return "finished";
    case Stop::Instructions: return "too many instructions";
    case Stop::CallDepth: return "calls nested too deep";
    case Stop::Objects: return "too many objects";
    case Stop::Cells: return "too many properties or array elements";
    case Stop::StringSize: return "a string too long";
    case Stop::Stack: return "the stack too deep";
    case Stop::BadJump: return "a jump outside its code";
    case Stop::Malformed: return "a damaged action";
    case Stop::Thrown: return "an exception not caught";
    case Stop::Memory: return "out of memory";
    }
    return "";
}

// The state of one running body. A top-level run or a function call gets its own; with and try
// bodies reuse their caller's, so they share its stack, registers, locals and scope.
struct Interpreter::Context {
    // Shared, not copied: a function defined here keeps these same pointers, so its body runs
    // against the bytes and constant pool that were current when it was defined.
    std::shared_ptr<const Code> code;
    std::shared_ptr<const std::vector<std::string>> pool;
    std::vector<Value> stack;
    std::vector<Object *> scope; // outermost first
    Object *locals = nullptr;    // a function's own variables; none at the top level
    // The locals while nothing else holds them: freed with the call unless a function defined
    // in it keeps them as its scope.
    std::unique_ptr<Object> ownLocals;
    std::vector<Value> arguments; // made into an array object only when the code asks for it
    bool hasArguments = false;
    std::optional<uint32_t> leaving; // a with or try block jumped out of itself to here
    Object *timeline = nullptr;  // the clip the code belongs to
    Object *target = nullptr;    // where timeline actions go (tellTarget)
    Value self;
    // Four for ordinary code; a version-2 function sizes its own.
    std::vector<Value> registers;
};

namespace {
// The zero point for GetTime, taken at static initialisation, so times are milliseconds since then
// rather than a calendar time.
const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

// GetProperty and SetProperty name a clip property by its index in this table; an index past the
// end is ignored.
const char *const propertyNames[] = {"_x", "_y", "_xscale", "_yscale", "_currentframe", "_totalframes", "_alpha",
                                     "_visible", "_width", "_height", "_rotation", "_target", "_framesloaded", "_name",
                                     "_droptarget", "_url", "_highquality", "_focusrect", "_soundbuftime", "_quality",
                                     "_xmouse", "_ymouse"};

// ASCII-only lower-casing; every other byte passes unchanged, whatever the locale.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}
} // namespace

Interpreter::Interpreter(Host &host, uint8_t swfVersion, Budget budget) : m_host(host), m_version(swfVersion), m_budget(budget)
{
    setupGlobals();
}

Interpreter::~Interpreter() = default;

// True for stops that use up a quota for good. Stops for depth, stack, bad jumps, damaged actions
// or uncaught exceptions leave later runs free to try again.
bool Interpreter::exhausted() const
{
    switch (m_stopped) {
    case Stop::Instructions:
    case Stop::Objects:
    case Stop::Cells:
    case Stop::StringSize:
    case Stop::Memory: return true;
    default: return false;
    }
}

// Each message is logged once and at most 256 distinct ones are kept, so a script looping over a
// missing feature cannot flood the log. Nothing is logged when no log callback is set.
void Interpreter::unsupported(const std::string &what)
{
    if (m_logged.size() < 256 && m_logged.insert(what).second && log)
        log(what);
}

// Before SWF 7 names are case-insensitive, because they are lowered: "Foo" and "FOO" reach the
// same property. From 7 on they differ.
std::string Interpreter::key(std::string name) const
{
    return m_version >= 7 ? name : lower(std::move(name));
}

// The count is checked before an object is added, so the budget is the most objects that can exist
// at once. With a budget of 1000 the 1000th is made and the 1001st stops the script; the
// prototypes and globals count toward it.
void Interpreter::chargeObject()
{
    if (m_objects.size() >= m_budget.objects)
        throw Stopped{Stop::Objects};
}

// Cells are a running total that no removal lowers, so the budget bounds all the elements and
// properties ever made.
void Interpreter::chargeCells(size_t n)
{
    m_cells += n;
    if (m_cells > m_budget.cells)
        throw Stopped{Stop::Cells};
}

// Charges first, so a refused object is never allocated. A null proto picks the default for the
// kind: arrays chain to m_arrayProto, functions to m_functionProto, everything else to
// m_objectProto.
Object *Interpreter::newObject(Object::Kind kind, Object *proto)
{
    chargeObject();
    auto o = std::make_unique<Object>();
    o->kind = kind;
    o->proto = proto ? proto : kind == Object::Kind::Array ? m_arrayProto : kind == Object::Kind::Function ? m_functionProto : m_objectProto;
    m_objects.push_back(std::move(o));
    return m_objects.back().get();
}

// The elements' cells are charged before the array object itself.
Object *Interpreter::newArray(std::vector<Value> elements)
{
    chargeCells(elements.size());
    Object *a = newObject(Object::Kind::Array);
    a->elements = std::move(elements);
    return a;
}

Object *Interpreter::newNative(Native f)
{
    Object *o = newObject(Object::Kind::Function);
    o->fn = std::make_unique<Function>();
    o->fn->native = f;
    return o;
}

// One Object per host node, made on first request and reused afterwards, so comparing clips by
// identity holds across calls.
Object *Interpreter::clipObject(void *node)
{
    if (!node)
        return nullptr;
    // The entry is inserted empty first so a repeated node finds it.
    auto [it, made] = m_clips.try_emplace(node, nullptr);
    if (made) {
        try {
            it->second = newObject(Object::Kind::Clip);
        } catch (...) {
            // If newObject throws for the budget, the empty entry is removed again, so a later
            // call does not return a null clip for the node.
            m_clips.erase(it);
            throw;
        }
        it->second->host = node;
    }
    return it->second;
}

Object *Interpreter::existingClip(void *node) const
{
    auto it = m_clips.find(node);
    return it == m_clips.end() ? nullptr : it->second;
}

void Interpreter::forgetClip(void *node)
{
    if (auto it = m_clips.find(node); it != m_clips.end()) {
        // The Object stays in m_objects and script values may still point at it. A null host marks
        // it gone, so get, set, text and host calls all skip it.
        it->second->host = nullptr;
        m_clips.erase(it);
    }
}

// Two limits: the size of each string alone, and the running total of all string bytes ever made
// here, which never goes down.
Value Interpreter::makeString(std::string s)
{
    if (s.size() > m_budget.stringBytes)
        throw Stopped{Stop::StringSize};
    m_stringBytes += s.size();
    if (m_stringBytes > m_budget.allStringBytes)
        throw Stopped{Stop::StringSize};
    return Value::string(std::make_shared<const std::string>(std::move(s)));
}

// A clip prints as the host's target path, or as empty text once its node is gone; everything else
// goes through toString for the version.
std::string Interpreter::text(const Value &v)
{
    if (v.isObject() && v.o->kind == Object::Kind::Clip)
        return v.o->host ? m_host.targetPath(*v.o) : std::string();
    return toString(v, m_version);
}

// Only canonical decimal names of one to nine digits count as indexes. "7" and "10" do; "07",
// "-1", "1e3" and "1234567890" are ordinary property names. The cap keeps the value below 10^9.
static bool arrayIndex(const std::string &name, size_t &index)
{
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0'))
        return false;
    index = 0;
    for (char c : name) {
        if (c < '0' || c > '9')
            return false;
        index = index * 10 + size_t(c - '0');
    }
    return true;
}

// Searches in this order: an array's length and elements, a live clip's host properties,
// __proto__, own props, a live clip's child by name, then the prototype chain.
bool Interpreter::lookup(Object *o, const std::string &name, Value &out)
{
    if (!o)
        return false;
    if (o->kind == Object::Kind::Array) {
        size_t i = 0;
        if (name == "length") {
            out = Value::number(double(o->elements.size()));
            return true;
        }
        if (arrayIndex(name, i)) {
            // An index out of range gives false at once rather than falling through to props.
            out = i < o->elements.size() ? o->elements[i] : Value();
            return i < o->elements.size();
        }
    }
    if (o->kind == Object::Kind::Clip && o->host && m_host.getProperty(*o, name, out))
        return true;
    if (name == "__proto__") {
        out = Value::object(o->proto);
        return o->proto;
    }
    // The host saw the name as written; props and prototypes use the version's key.
    const std::string k = key(name);
    if (auto it = o->props.find(k); it != o->props.end()) {
        out = it->second;
        return true;
    }
    if (o->kind == Object::Kind::Clip && o->host)
        if (Object *c = m_host.child(*o, name)) {
            out = Value::object(c);
            return true;
        }
    int guard = 0; // a prototype chain may loop
    for (Object *p = o->proto; p && guard < 64; p = p->proto, ++guard)
        if (auto it = p->props.find(k); it != p->props.end()) {
            out = it->second;
            return true;
        }
    return false;
}

// Strings have only length here; their methods go through callMethod. Other primitives and missing
// members give undefined.
Value Interpreter::get(const Value &object, const std::string &name)
{
    if (object.isString()) {
        if (name == "length")
            return Value::number(double(object.str().size()));
        return {};
    }
    if (!object.isObject())
        return {};
    Value out;
    lookup(object.o, name, out);
    return out;
}

void Interpreter::set(const Value &object, const std::string &name, const Value &v)
{
    if (!object.isObject())
        return;
    Object *o = object.o;
    if (o->kind == Object::Kind::Array) {
        size_t i = 0;
        // Writing length or an index may grow the array, charging the new cells: a[5] = x on an
        // empty array makes six elements, five of them undefined. Only length shrinks it. A
        // negative, NaN or larger-than-budget length stops the script before any resize.
        if (name == "length" || arrayIndex(name, i)) {
            const double len = name == "length" ? number(v) : double(i) + 1;
            if (!(len >= 0) || len > double(m_budget.cells))
                throw Stopped{Stop::Cells};
            const size_t n = size_t(len);
            if (n > o->elements.size()) {
                chargeCells(n - o->elements.size());
                o->elements.resize(n);
            } else if (name == "length") {
                o->elements.resize(n);
            }
            if (name != "length")
                o->elements[i] = v;
            return;
        }
    }
    if (o->kind == Object::Kind::Clip) {
        // A clip whose node is gone takes no writes; a live one lets the host claim the property
        // first.
        if (!o->host)
            return; // the clip is gone
        if (m_host.setProperty(*o, name, v))
            return;
    }
    // __proto__ rebinds the chain; a non-object value cuts it.
    if (name == "__proto__") {
        o->proto = v.isObject() ? v.o : nullptr;
        return;
    }
    // Only a new key costs a cell; overwriting is free.
    auto [it, made] = o->props.try_emplace(key(name));
    if (made)
        chargeCells(1);
    it->second = v;
}

// Turns a slash, dot or colon path into a clip. A leading "/" starts at the root, otherwise the
// walk starts at the tellTarget or the timeline. Each part is "..", "_parent", "_root", "_level0",
// "this" or a member name, and empty parts are skipped, so "a//b" equals "a/b". The result must be
// a clip: a path that ends elsewhere or runs off the tree gives null.
Object *Interpreter::resolveTarget(Context &cx, const std::string &path)
{
    // An empty path means the code's own timeline, not the current tellTarget.
    if (path.empty())
        return cx.timeline;
    Object *at = cx.target ? cx.target : cx.timeline;
    size_t pos = 0;
    if (path[0] == '/') {
        at = m_host.root();
        pos = 1;
    }
    while (at && pos < path.size()) {
        size_t next = path.find_first_of("/.:", pos);
        if (next == std::string::npos)
            next = path.size();
        const std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty())
            continue;
        if (part == ".." || part == "_parent")
            at = m_host.parent(*at);
        else if (part == "_root" || part == "_level0")
            at = m_host.root();
        else if (part == "this")
            continue;
        else {
            Value v;
            at = lookup(at, part, v) && v.isObject() ? v.o : nullptr;
        }
    }
    return at && at->kind == Object::Kind::Clip ? at : nullptr;
}

// Tried in order: a colon path, a slash path, a dotted name, the special names, then locals and
// the scope chain.
Value Interpreter::getVariable(Context &cx, const std::string &name)
{
    // Paths: "/a/b:v", "a.b.c", "_root.x".
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        // The last colon splits target from variable, so "/a/b:v" reads v on clip b; an unknown
        // target gives undefined.
        Object *t = resolveTarget(cx, name.substr(0, colon));
        return t ? get(Value::object(t), name.substr(colon + 1)) : Value();
    }
    // A slash without a colon names a clip itself, or null when none is found.
    if (name.find('/') != std::string::npos)
        return Value::object(resolveTarget(cx, name));
    // dot > 0 keeps ".x" from being a path. "a.b.c" reads a, then its b, then that one's c; a step
    // on a non-object gives undefined.
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) {
        Value v = getVariable(cx, name.substr(0, dot));
        size_t pos = dot + 1;
        while (pos <= name.size()) {
            size_t next = name.find('.', pos);
            if (next == std::string::npos)
                next = name.size();
            v = get(v, name.substr(pos, next - pos));
            pos = next + 1;
        }
        return v;
    }
    if (name == "this")
        return cx.self;
    if (name == "_root" || name == "_level0")
        return Value::object(m_host.root());
    if (name == "_global")
        return Value::object(m_global);
    // arguments becomes an array only on first use and is then stored in locals, so later reads
    // and writes see that same array. hasArguments is set only by callFunction, which always sets
    // locals too.
    if (cx.hasArguments && key(name) == "arguments" && !cx.locals->props.count("arguments")) {
        Object *a = newArray(cx.arguments);
        set(Value::object(cx.locals), "arguments", Value::object(a));
        return Value::object(a);
    }
    // Null when there is no timeline or the host finds no parent.
    if (name == "_parent")
        return Value::object(cx.timeline ? m_host.parent(*cx.timeline) : nullptr);
    Value out;
    // Locals come first, then the scope chain innermost first, so a with object shadows the
    // timeline and the timeline shadows _global.
    if (cx.locals && lookup(cx.locals, name, out))
        return out;
    for (auto it = cx.scope.rbegin(); it != cx.scope.rend(); ++it)
        if (lookup(*it, name, out))
            return out;
    return {};
}

// A plain name is written to the locals when local is set or it already exists there. Otherwise it
// goes to the nearest scope object that owns it, else to the timeline.
void Interpreter::setVariable(Context &cx, const std::string &name, const Value &v, bool local)
{
    if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        if (Object *t = resolveTarget(cx, name.substr(0, colon)))
            set(Value::object(t), name.substr(colon + 1), v);
        return;
    }
    // Splits at the last dot: "a.b.c" = v sets c on whatever a.b reads, and set ignores a parent
    // that is not an object.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        set(getVariable(cx, name.substr(0, dot)), name.substr(dot + 1), v);
        return;
    }
    if (local && cx.locals) {
        set(Value::object(cx.locals), name, v);
        return;
    }
    // An existing variable anywhere in the scope chain, else the innermost of locals or the timeline.
    Value found;
    // Found through lookup, so a name on a prototype of the locals also counts as present.
    if (cx.locals && lookup(cx.locals, name, found)) {
        set(Value::object(cx.locals), name, v);
        return;
    }
    // Only own props count here, and _global is skipped, so assigning a name found only in _global
    // makes a new timeline variable instead.
    for (auto it = cx.scope.rbegin(); it != cx.scope.rend(); ++it)
        if (*it != m_global && (*it)->props.count(key(name))) {
            set(Value::object(*it), name, v);
            return;
        }
    // With no timeline and no owner found, the write is dropped.
    if (cx.timeline)
        set(Value::object(cx.timeline), name, v);
}

// Each run starts a fresh Context: empty stack, four registers, an empty constant pool. A Stopped,
// an uncaught Thrown or bad_alloc ends it; the reason goes into m_stopped and the log.
Stop Interpreter::run(const swf::Bytes &bytes, Object *timeline)
{
    if (exhausted())
        return m_stopped;
    Stop result = Stop::None;
    try {
        Context cx;
        // The bytes become a shared Code that any function defined in them keeps, so it may
        // outlive the run.
        cx.code = std::make_shared<const Code>(bytes);
        cx.pool = std::make_shared<const std::vector<std::string>>();
        // _global outermost, the timeline innermost.
        cx.scope = {m_global, timeline};
        cx.timeline = cx.target = timeline;
        cx.self = Value::object(timeline);
        cx.registers.resize(4);
        Value ignored;
        execute(cx, 0, uint32_t(cx.code->bytes.size()), 0, ignored);
    } catch (const Stopped &s) {
        result = s.why;
    } catch (const Thrown &) {
        result = Stop::Thrown;
    } catch (const std::bad_alloc &) {
        result = Stop::Memory;
    }
    if (result != Stop::None) {
        m_stopped = result;
        unsupported(std::string("script stopped: ") + describe(result));
    }
    return result;
}

// Natives call back through here. m_depth holds the depth the native was entered at, so nested
// calls still count toward the limit. A non-function gives undefined.
Value Interpreter::callValue(const Value &fn, const Value &self, std::vector<Value> &args)
{
    if (!fn.isObject() || fn.o->kind != Object::Kind::Function)
        return {};
    return callFunction(*fn.o, self, args, m_depth);
}

Value Interpreter::callFunction(Object &fnObject, const Value &self, std::vector<Value> &args, unsigned depth)
{
    if (depth >= m_budget.callDepth)
        throw Stopped{Stop::CallDepth};
    const Function &fn = *fnObject.fn;
    if (fn.native) {
        const unsigned saved = std::exchange(m_depth, depth + 1);
        Value r = fn.native(*this, self.isObject() ? self.o : nullptr, args);
        // m_depth is restored when the native returns.
        m_depth = saved;
        return r;
    }
    Context cx;
    cx.code = fn.code;
    cx.pool = fn.pool;
    cx.scope = fn.scope;
    cx.timeline = cx.target = fn.timeline;
    cx.self = self;
    cx.ownLocals = std::make_unique<Object>();
    cx.locals = cx.ownLocals.get();
    // A version-2 function asks for its own register count, at least one so register 0 exists;
    // others get four.
    cx.registers.resize(fn.version2 ? std::max<size_t>(fn.registerCount, 1) : 4);
    // A version-2 function with bit 0x04 gets a real array now, for preloading; one with bit 0x08
    // but not 0x04 gets none. Every other call keeps the values for getVariable to turn into an
    // array on first use.
    Object *arguments = nullptr;
    if (fn.version2 && (fn.flags & 0x04))
        arguments = newArray(args);
    else if (!fn.version2 || !(fn.flags & 0x08)) {
        cx.arguments = args;
        cx.hasArguments = true;
    }
    // Preloads fill registers from 1 upward in a fixed order, each only if its bit is set and a
    // register remains. With bits 0x01 and 0x40, this goes to register 1 and the root to register
    // 2. Bit 0x10 takes a register but leaves it undefined.
    size_t r = 1;
    if (fn.version2) {
        const uint16_t f = fn.flags;
        auto preload = [&](uint16_t bit, const Value &v) {
            if ((f & bit) && r < cx.registers.size())
                cx.registers[r++] = v;
        };
        preload(0x01, self);
        preload(0x04, Value::object(arguments));
        if ((f & 0x10) && r < cx.registers.size())
            ++r; // super: not kept
        preload(0x40, Value::object(m_host.root()));
        preload(0x80, Value::object(fn.timeline ? m_host.parent(*fn.timeline) : nullptr));
        preload(0x100, Value::object(m_global));
    }
    // A parameter with a nonzero register that exists goes there; register 0, or one past the
    // count, makes it a local. Missing arguments are undefined; extra ones reach only arguments.
    for (size_t i = 0; i < fn.params.size(); ++i) {
        const Value v = i < args.size() ? args[i] : Value();
        const uint8_t reg = i < fn.paramRegisters.size() ? fn.paramRegisters[i] : 0;
        if (reg && reg < cx.registers.size())
            cx.registers[reg] = v;
        else
            set(Value::object(cx.locals), fn.params[i], v);
    }
    Value result;
    // Without a Return the result stays undefined.
    execute(cx, fn.begin, fn.end, depth + 1, result);
    return result;
}

// A script constructor gets a new plain object chained to its prototype, with __constructor__ set,
// and runs with it as this; an object it returns replaces it. Native Array and Object, or an
// unnamed native, are called directly. Anything else goes to the host; failing that, an empty
// object is returned and the class logged.
Value Interpreter::construct(const std::string &name, const Value &ctor, std::vector<Value> &args, unsigned depth)
{
    if (ctor.isObject() && ctor.o->kind == Object::Kind::Function && !ctor.o->fn->native) {
        Value proto = get(ctor, "prototype");
        Object *o = newObject(Object::Kind::Plain, proto.isObject() ? proto.o : nullptr);
        set(Value::object(o), "__constructor__", ctor);
        Value r = callFunction(*ctor.o, Value::object(o), args, depth);
        return r.isObject() ? r : Value::object(o);
    }
    if (ctor.isObject() && ctor.o->kind == Object::Kind::Function && ctor.o->fn->native
        && (name == "Array" || name == "Object" || name.empty()))
        return callFunction(*ctor.o, Value(), args, depth);
    if (Object *o = m_host.construct(name, args))
        return Value::object(o);
    unsupported("class " + name);
    return Value::object(newObject());
}

// Only the innermost scope object that is a live clip or a host object is asked; if it declines,
// outer ones are not tried.
bool Interpreter::callHost(Context &cx, const std::string &name, std::vector<Value> &args, Value &result)
{
    // A timeline's own methods called without an object: this clip's, or a with block's.
    for (auto it = cx.scope.rbegin(); it != cx.scope.rend(); ++it)
        if (((*it)->kind == Object::Kind::Clip && (*it)->host) || (*it)->kind == Object::Kind::Host)
            return m_host.call(**it, name, args, result);
    return false;
}

// Primitives go to the built-in string methods. For objects a script function member comes first,
// so a script can replace push or toString. Then the host answers for clips and host objects, then
// the built-in Array and Object methods.
Value Interpreter::callMethod(const Value &object, const std::string &name, std::vector<Value> &args, unsigned depth)
{
    if (object.isString() || object.type == Value::Type::Number || object.type == Value::Type::Boolean)
        return Builtins::primitiveMethod(*this, object, name, args);
    if (!object.isObject())
        return {};
    Value member = get(object, name);
    if (member.isObject() && member.o->kind == Object::Kind::Function)
        return callFunction(*member.o, object, args, depth);
    Value result;
    if ((object.o->kind == Object::Kind::Clip || object.o->kind == Object::Kind::Host) && object.o->host
        && m_host.call(*object.o, name, args, result))
        return result;
    if (Builtins::objectMethod(*this, *object.o, name, args, result))
        return result;
    unsupported("method " + name);
    return {};
}

// Pops, and undefined from an empty stack as Flash does.
static Value pop(std::vector<Value> &stack)
{
    if (stack.empty())
        return {};
    Value v = std::move(stack.back());
    stack.pop_back();
    return v;
}

// Pops a count and then that many values (the first popped first); the count is bounded by the stack.
static std::vector<Value> popArgs(std::vector<Value> &stack, uint8_t version)
{
    const double n = toNumber(pop(stack), version);
    // A count of 5 with two values on the stack gives two arguments, 3.7 takes three, and a NaN or
    // negative count takes none.
    const size_t count = n > 0 ? std::min(stack.size(), size_t(std::min(n, 1e9))) : 0;
    std::vector<Value> args;
    args.reserve(count);
    for (size_t i = 0; i < count; ++i)
        args.push_back(pop(stack));
    return args;
}

// Equal types compare directly: NaN is unequal to itself and objects compare by identity.
// Undefined equals null but nothing else. Numbers, strings and booleans of different types compare
// as numbers, so "1" == 1 and true == 1 are true, and null == 0 is false.
static bool looseEquals(const Value &a, const Value &b, uint8_t version, int level = 0)
{
    using T = Value::Type;
    if (a.type == b.type) {
        switch (a.type) {
        case T::Undefined:
        case T::Null: return true;
        case T::Boolean: return a.b == b.b;
        case T::Number: return a.n == b.n;
        case T::String: return a.str() == b.str();
        case T::Object: return a.o == b.o;
        }
    }
    if (a.isNullish() && b.isNullish())
        return true;
    if (a.isNullish() || b.isNullish() || level > 2)
        return false;
    if ((a.type == T::Number && b.type == T::String) || (a.type == T::String && b.type == T::Number)
        || a.type == T::Boolean || b.type == T::Boolean)
        return toNumber(a, version) == toNumber(b, version);
    // An object meeting a primitive is turned into its text for the version and compared again;
    // level stops this after a few rounds.
    if (a.isObject() || b.isObject())
        return looseEquals(a.isObject() ? Value::string(std::make_shared<const std::string>(toString(a, version))) : a,
                           b.isObject() ? Value::string(std::make_shared<const std::string>(toString(b, version))) : b,
                           version, level + 1) && !(a.isObject() && b.isObject());
    return false;
}

// Same type first, then the loose rules under version 7; with equal types those are plain
// comparisons, so 1 === "1" is false.
static bool strictEquals(const Value &a, const Value &b)
{
    return a.type == b.type && looseEquals(a, b, 7);
}

// Runs records from begin up to end. It returns true only when a Return ran, with the value in
// result, and false when it reaches end or an End action. inner marks with and try bodies, which
// hand a jump out of themselves up through cx.leaving.
bool Interpreter::execute(Context &cx, uint32_t begin, uint32_t end, unsigned depth, Value &result, bool inner)
{
    // Every nested body adds a level, so deeply nested with and try blocks also count against the
    // call depth.
    if (depth >= m_budget.callDepth)
        throw Stopped{Stop::CallDepth};
    const Code &code = *cx.code;
    // begin must fall on a record boundary; a body starting mid-record is a bad jump.
    size_t i = code.indexAt(begin);
    if (i == Code::npos)
        throw Stopped{Stop::BadJump};
    auto &stack = cx.stack;
    // Every push checks the stack budget, while pops from an empty stack give undefined.
    auto push = [&](Value v) {
        if (stack.size() >= m_budget.stack)
            throw Stopped{Stop::Stack};
        stack.push_back(std::move(v));
    };
    auto num = [&](const Value &v) { return toNumber(v, m_version); };
    auto str = [&](const Value &v) { return text(v); };
    // Targets are byte offsets. Inside begin..end they move to that record, and end itself means
    // finish. Outside, an inner body records the target and ends its loop; the outermost body
    // treats it as a bad jump. A target that is not a record boundary is also a bad jump.
    auto jumpTo = [&](uint32_t target) {
        if ((target < begin || target > end) && inner && target <= code.bytes.size()) {
            cx.leaving = target; // the block around this one goes on there
            i = code.records.size();
            return;
        }
        if (target < begin || target > end)
            throw Stopped{Stop::BadJump};
        const size_t at = target == end ? code.records.size() : code.indexAt(target);
        if (at == Code::npos)
            throw Stopped{Stop::BadJump};
        i = at;
    };
    // Dropped when there is no tellTarget or its node is gone.
    auto timeline = [&](TimelineOp op, int frame, const std::string &label) {
        if (cx.target && cx.target->host)
            m_host.timeline(*cx.target, op, frame, label);
    };
    // A frame given as a value: a number, or a label, either after an optional "path:".
    auto gotoValue = [&](const Value &v, bool play, int bias) {
        // A string "path:frame" retargets for this one call and restores cx.target afterwards. The
        // frame part is a number, or else a label. bias is added only to numeric frames: "5" with
        // bias 2 goes to frame 7. The clamp keeps the int conversion in range.
        const TimelineOp op = play ? TimelineOp::GotoAndPlay : TimelineOp::GotoAndStop;
        if (v.isString()) {
            std::string s = v.str();
            Object *saved = cx.target;
            if (const size_t colon = s.rfind(':'); colon != std::string::npos) {
                cx.target = resolveTarget(cx, s.substr(0, colon));
                s = s.substr(colon + 1);
            }
            // The frame text is converted under version-7 rules whatever the movie's version; if
            // that gives NaN the text is used as a label.
            const double n = toNumber(Value::string(std::make_shared<const std::string>(s)), 7);
            if (std::isnan(n))
                timeline(op, 0, s);
            else
                timeline(op, int(std::clamp(n, -1e6, 1e6)) + bias, {});
            cx.target = saved;
        } else {
            const double n = num(v);
            if (!std::isnan(n))
                timeline(op, int(std::clamp(n, -1e6, 1e6)) + bias, {});
        }
    };

    // jumpTo may set i to records.size() to end the loop early.
    while (i < code.records.size() && code.records[i].offset < end) {
        // m_instructions is not reset here, so the budget is a total for the interpreter's life,
        // not per run.
        if (m_instructions >= m_budget.instructions)
            throw Stopped{Stop::Instructions};
        ++m_instructions;
        const swf::ActionRecord &rec = code.records[i++];
        // A record too short for its operands throws ParseFailure, which becomes Malformed below.
        swf::BitReader r(rec.data);
        try {
            switch (ActionCode(rec.code)) {
            // Timeline
            case ActionCode::NextFrame: timeline(TimelineOp::NextFrame, 0, {}); break;
            case ActionCode::PrevFrame: timeline(TimelineOp::PrevFrame, 0, {}); break;
            case ActionCode::Play: timeline(TimelineOp::Play, 0, {}); break;
            case ActionCode::Stop: timeline(TimelineOp::Stop, 0, {}); break;
            // The stored frame number is shifted by one before it reaches the host.
            case ActionCode::GotoFrame: timeline(TimelineOp::GotoAndStop, int(r.u16()) + 1, {}); break;
            case ActionCode::GoToLabel: timeline(TimelineOp::GotoAndStop, 0, r.string()); break;
            case ActionCode::GotoFrame2: {
                const uint8_t flags = r.u8();
                // Flag bit 1 chooses play over stop; bit 2 says a bias follows.
                const int bias = (flags & 2) ? int(r.u16()) : 0;
                gotoValue(pop(stack), flags & 1, bias);
                break;
            }
            case ActionCode::SetTarget: {
                const std::string t = r.string();
                // An empty name returns to the timeline. An unknown path leaves a null target, so
                // timeline actions are dropped until the next SetTarget.
                cx.target = t.empty() ? cx.timeline : resolveTarget(cx, t);
                break;
            }
            case ActionCode::SetTarget2: {
                const Value t = pop(stack);
                cx.target = t.isObject() && t.o->kind == Object::Kind::Clip ? t.o
                    : str(t).empty()                                       ? cx.timeline
                                                                           : resolveTarget(cx, str(t));
                break;
            }
            case ActionCode::WaitForFrame: break;  // every frame is loaded
            case ActionCode::WaitForFrame2: pop(stack); break;
            case ActionCode::ToggleQuality:
            case ActionCode::StopSounds:
            case ActionCode::EndDrag: break;
            // Dragging is not done, but the operands are still popped to keep the stack in step:
            // two values and a flag, and four more when the flag is true.
            case ActionCode::StartDrag: {
                pop(stack);
                pop(stack);
                if (toBoolean(pop(stack), m_version))
                    for (int k = 0; k < 4; ++k)
                        pop(stack);
                break;
            }
            // Refused: nothing leaves the program, nothing is loaded.
            case ActionCode::GetUrl: break;
            // Popped so the stack stays balanced though nothing is loaded.
            case ActionCode::GetUrl2: pop(stack); pop(stack); break;
            case ActionCode::FsCommand2: popArgs(stack, m_version); break;
            // The frame reference is popped and the action only logged.
            case ActionCode::Call: pop(stack); unsupported("call of a frame"); break;
            case ActionCode::Trace: pop(stack); break;

            // Stack and constants
            case ActionCode::ConstantPool: {
                // A new pool replaces the old one for the rest of this Context; functions defined
                // earlier keep theirs.
                const unsigned n = r.u16();
                r.checkCount(n, 1);
                auto pool = std::make_shared<std::vector<std::string>>();
                pool->reserve(n);
                for (unsigned k = 0; k < n; ++k)
                    pool->push_back(r.string());
                cx.pool = std::move(pool);
                break;
            }
            case ActionCode::Push:
                // One Push carries several typed values, read until the record ends; an unknown
                // type tag stops the script as malformed.
                while (!r.atEnd()) {
                    const uint8_t type = r.u8();
                    switch (type) {
                    case 0: push(makeString(r.string())); break;
                    case 1: {
                        const uint32_t bits = r.u32();
                        float f;
                        // Type 1 is a 32-bit float, copied bit for bit and widened to double.
                        std::memcpy(&f, &bits, 4);
                        push(Value::number(f));
                        break;
                    }
                    case 2: push(Value::null()); break;
                    case 3: push(Value()); break;
                    case 4: {
                        const uint8_t reg = r.u8();
                        push(reg < cx.registers.size() ? cx.registers[reg] : Value());
                        break;
                    }
                    case 5: push(Value::boolean(r.u8() != 0)); break;
                    case 6: {
                        // Type 6 stores its high word first; the two words are joined, then copied
                        // into a double.
                        const uint64_t hi = r.u32(), lo = r.u32();
                        const uint64_t bits = hi << 32 | lo;
                        double d;
                        std::memcpy(&d, &bits, 8);
                        push(Value::number(d));
                        break;
                    }
                    // Type 7 is a signed 32-bit integer.
                    case 7: push(Value::number(double(int32_t(r.u32())))); break;
                    case 8:
                    case 9: {
                        // Types 8 and 9 index the constant pool with one or two bytes.
                        const size_t k = type == 8 ? r.u8() : r.u16();
                        // Past the pool: undefined, as Flash gives.
                        push(cx.pool && k < cx.pool->size() ? Value::string(std::make_shared<const std::string>((*cx.pool)[k]))
                                                            : Value());
                        break;
                    }
                    default: throw Stopped{Stop::Malformed};
                    }
                }
                break;
            case ActionCode::Pop: pop(stack); break;
            case ActionCode::PushDuplicate: {
                // Duplicating an empty stack pushes undefined.
                Value v = stack.empty() ? Value() : stack.back();
                push(std::move(v));
                break;
            }
            case ActionCode::StackSwap: {
                Value a = pop(stack), b = pop(stack);
                push(std::move(a));
                push(std::move(b));
                break;
            }
            case ActionCode::StoreRegister: {
                const uint8_t reg = r.u8();
                // The top is copied, not popped; a register out of range is ignored.
                if (reg < cx.registers.size())
                    cx.registers[reg] = stack.empty() ? Value() : stack.back();
                break;
            }

            // Arithmetic and comparison
            case ActionCode::Add: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::number(a + b)); break; }
            // The older arithmetic and comparison actions convert both operands to numbers; b is
            // popped first, being on top.
            case ActionCode::Subtract: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::number(a - b)); break; }
            case ActionCode::Multiply: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::number(a * b)); break; }
            case ActionCode::Divide: {
                const double b = num(pop(stack)), a = num(pop(stack));
                // Before SWF 5, dividing by zero pushes the string "#ERROR#" instead of an
                // infinity or NaN.
                if (b == 0 && m_version < 5)
                    push(makeString("#ERROR#"));
                else
                    push(Value::number(a / b));
                break;
            }
            // std::fmod keeps the dividend's sign: -7 % 3 gives -1.
            case ActionCode::Modulo: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::number(std::fmod(a, b))); break; }
            case ActionCode::Increment: push(Value::number(num(pop(stack)) + 1)); break;
            case ActionCode::Decrement: push(Value::number(num(pop(stack)) - 1)); break;
            case ActionCode::Equals: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::boolean(a == b)); break; }
            case ActionCode::Less: { const double b = num(pop(stack)), a = num(pop(stack)); push(Value::boolean(a < b)); break; }
            case ActionCode::Add2: {
                const Value b = pop(stack), a = pop(stack);
                // Concatenates when either side is a string or a non-function object, else adds
                // numbers: 1 + "2" gives "12", 1 + true gives 2. The combined length is checked
                // before the string is built.
                if (a.isString() || b.isString() || (a.isObject() && a.o->kind != Object::Kind::Function)
                    || (b.isObject() && b.o->kind != Object::Kind::Function)) {
                    const std::string sa = str(a), sb = str(b);
                    if (sa.size() + sb.size() > m_budget.stringBytes)
                        throw Stopped{Stop::StringSize};
                    push(makeString(sa + sb));
                } else {
                    push(Value::number(num(a) + num(b)));
                }
                break;
            }
            case ActionCode::Less2:
            case ActionCode::Greater: {
                // Greater swaps the operands and reuses Less: a > b is b < a. Two strings compare
                // bytewise; a NaN side gives undefined, not false.
                Value b = pop(stack), a = pop(stack);
                if (ActionCode(rec.code) == ActionCode::Greater)
                    std::swap(a, b);
                if (a.isString() && b.isString()) {
                    push(Value::boolean(a.str() < b.str()));
                } else {
                    const double x = num(a), y = num(b);
                    push(std::isnan(x) || std::isnan(y) ? Value() : Value::boolean(x < y));
                }
                break;
            }
            case ActionCode::Equals2: { const Value b = pop(stack), a = pop(stack); push(Value::boolean(looseEquals(a, b, m_version))); break; }
            case ActionCode::StrictEquals: { const Value b = pop(stack), a = pop(stack); push(Value::boolean(strictEquals(a, b))); break; }
            case ActionCode::And: { const bool b = toBoolean(pop(stack), m_version), a = toBoolean(pop(stack), m_version); push(Value::boolean(a && b)); break; }
            case ActionCode::Or: { const bool b = toBoolean(pop(stack), m_version), a = toBoolean(pop(stack), m_version); push(Value::boolean(a || b)); break; }
            case ActionCode::Not: push(Value::boolean(!toBoolean(pop(stack), m_version))); break;
            // Operands go through toInt32. Shifts use only the low five bits of the count, so x <<
            // 33 equals x << 1, and URShift gives an unsigned result up to 2^32 - 1.
            case ActionCode::BitAnd: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(a & b)); break; }
            case ActionCode::BitOr: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(a | b)); break; }
            case ActionCode::BitXor: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(a ^ b)); break; }
            case ActionCode::BitLShift: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(int32_t(uint32_t(a) << (b & 31)))); break; }
            case ActionCode::BitRShift: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(a >> (b & 31))); break; }
            case ActionCode::BitURShift: { const int32_t b = toInt32(num(pop(stack))), a = toInt32(num(pop(stack))); push(Value::number(uint32_t(a) >> (b & 31))); break; }
            case ActionCode::ToInteger: push(Value::number(std::trunc(num(pop(stack))))); break;
            case ActionCode::ToNumber: push(Value::number(num(pop(stack)))); break;
            case ActionCode::ToString: push(makeString(str(pop(stack)))); break;
            case ActionCode::TypeOf: push(makeString(typeOf(pop(stack)))); break;
            case ActionCode::RandomNumber: {
                const double max = num(pop(stack));
                // Its own generator in m_random, separate from Math.random's. The top 24 bits make
                // a fraction in [0, 1), which is scaled and floored, so random(10) gives 0..9 and
                // a max of 0 or less gives 0.
                m_random = m_random * 1103515245u + 12345u;
                push(Value::number(max > 0 ? std::floor(double(m_random >> 8) / double(1 << 24) * max) : 0));
                break;
            }
            case ActionCode::GetTime:
                // Milliseconds on a steady clock since static initialisation.
                push(Value::number(double(std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started).count())));
                break;

            // Strings (bytes: SWF 4 names them so)
            case ActionCode::StringAdd: {
                // The combined length is checked before the string is built.
                const std::string b = str(pop(stack)), a = str(pop(stack));
                if (a.size() + b.size() > m_budget.stringBytes)
                    throw Stopped{Stop::StringSize};
                push(makeString(a + b));
                break;
            }
            case ActionCode::StringEquals: { const std::string b = str(pop(stack)), a = str(pop(stack)); push(Value::boolean(a == b)); break; }
            case ActionCode::StringLess: { const std::string b = str(pop(stack)), a = str(pop(stack)); push(Value::boolean(a < b)); break; }
            case ActionCode::StringGreater: { const std::string b = str(pop(stack)), a = str(pop(stack)); push(Value::boolean(a > b)); break; }
            case ActionCode::StringLength:
            // The multibyte variants also count bytes.
            case ActionCode::MBStringLength: push(Value::number(double(str(pop(stack)).size()))); break;
            case ActionCode::StringExtract:
            case ActionCode::MBStringExtract: {
                // The index counts from 1: "hello" at index 2, count 3 gives "ell". A negative or
                // NaN count takes the rest of the string, and the start is clamped to the string.
                const double count = num(pop(stack)), index = num(pop(stack));
                const std::string s = str(pop(stack));
                const double from = std::clamp(std::isnan(index) ? 0.0 : index - 1, 0.0, double(s.size()));
                const double n = count < 0 || std::isnan(count) ? double(s.size()) : std::min(count, double(s.size()) - from);
                push(makeString(s.substr(size_t(from), size_t(n))));
                break;
            }
            case ActionCode::CharToAscii:
            case ActionCode::MBCharToAscii: {
                const std::string s = str(pop(stack));
                // The first byte's value; an empty string gives 0.
                push(Value::number(s.empty() ? 0 : double(uint8_t(s[0]))));
                break;
            }
            case ActionCode::AsciiToChar:
            case ActionCode::MBAsciiToChar: {
                // The code is cut to 16 bits and encoded as UTF-8 in one to three bytes: 65 gives
                // "A", 233 gives two bytes.
                const uint32_t c = uint32_t(toInt32(num(pop(stack)))) & 0xFFFF;
                std::string s;
                if (c < 0x80) {
                    s = std::string(1, char(c));
                } else if (c < 0x800) {
                    s = {char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))};
                } else {
                    s = {char(0xE0 | c >> 12), char(0x80 | (c >> 6 & 0x3F)), char(0x80 | (c & 0x3F))};
                }
                push(makeString(s));
                break;
            }

            // Control
            case ActionCode::Jump: jumpTo(rec.next() + uint32_t(int32_t(r.s16()))); break;
            // Jump and If offsets are signed 16-bit, relative to the end of this record.
            case ActionCode::If: {
                const int16_t offset = r.s16();
                if (toBoolean(pop(stack), m_version))
                    jumpTo(rec.next() + uint32_t(int32_t(offset)));
                break;
            }
            // true tells each enclosing with or try execute to return at once.
            case ActionCode::Return: result = pop(stack); return true;
            // The value travels as a C++ exception, caught by a Try below or, at the top, by run.
            case ActionCode::Throw: throw Thrown{pop(stack)};
            // The body size is checked against end. An object value goes on the scope chain for
            // the body and comes off however the body exits. A Return inside returns from the
            // whole body; a jump out arrives through cx.leaving.
            case ActionCode::With: {
                const uint32_t size = r.u16();
                const uint32_t bodyEnd = rec.next() + size;
                if (bodyEnd > end)
                    throw Stopped{Stop::BadJump};
                const Value o = pop(stack);
                if (o.isObject())
                    cx.scope.push_back(o.o);
                bool returned = false;
                try {
                    returned = execute(cx, rec.next(), bodyEnd, depth + 1, result, true);
                } catch (...) {
                    if (o.isObject())
                        cx.scope.pop_back();
                    throw;
                }
                if (o.isObject())
                    cx.scope.pop_back();
                if (returned)
                    return true;
                // Without a jump out, execution goes on after the body.
                jumpTo(cx.leaving ? *std::exchange(cx.leaving, std::nullopt) : bodyEnd);
                break;
            }
            case ActionCode::Try: {
                // Bit 1 says a catch block exists and bit 2 a finally block. Bit 4 puts the caught
                // value in a register, otherwise in a local variable named in the record.
                const uint8_t flags = r.u8();
                const uint32_t trySize = r.u16(), catchSize = r.u16(), finallySize = r.u16();
                std::string catchName;
                uint8_t catchRegister = 0;
                if (flags & 4)
                    catchRegister = r.u8();
                else
                    catchName = r.string();
                const uint32_t tryBegin = rec.next(), catchBegin = tryBegin + trySize, finallyBegin = catchBegin + catchSize,
                               after = finallyBegin + finallySize;
                if (after > end)
                    throw Stopped{Stop::BadJump};
                bool returned = false;
                // An exception to rethrow after finally: one thrown in try with no catch block, or
                // one thrown from catch.
                std::optional<Thrown> pending;
                std::optional<uint32_t> leaving; // a jump out of the try or catch block
                try {
                    returned = execute(cx, tryBegin, catchBegin, depth + 1, result, true);
                    leaving = std::exchange(cx.leaving, std::nullopt);
                } catch (const Thrown &t) {
                    if (flags & 1) {
                        if (flags & 4) {
                            if (catchRegister < cx.registers.size())
                                cx.registers[catchRegister] = t.value;
                        } else {
                            setVariable(cx, catchName, t.value, true);
                        }
                        try {
                            returned = execute(cx, catchBegin, finallyBegin, depth + 1, result, true);
                            leaving = std::exchange(cx.leaving, std::nullopt);
                        } catch (const Thrown &again) {
                            pending = again;
                        }
                    } else {
                        pending = t;
                    }
                }
                // finally runs whatever try and catch did. A Return in finally wins over a pending
                // exception or an earlier return, and a jump out of finally replaces one from try
                // or catch.
                if (flags & 2) {
                    Value finallyResult;
                    if (execute(cx, finallyBegin, after, depth + 1, finallyResult, true)) {
                        result = finallyResult;
                        return true;
                    }
                    if (cx.leaving)
                        leaving = std::exchange(cx.leaving, std::nullopt);
                }
                // Rethrown only after finally has run.
                if (pending)
                    throw *pending;
                if (returned)
                    return true;
                // A jump out of a block goes on at its target, otherwise after the finally block.
                jumpTo(leaving ? *leaving : after);
                break;
            }

            // Variables
            case ActionCode::GetVariable: push(getVariable(cx, str(pop(stack)))); break;
            // The value is popped first, then the name.
            case ActionCode::SetVariable: { Value v = pop(stack); setVariable(cx, str(pop(stack)), v); break; }
            case ActionCode::DefineLocal: { Value v = pop(stack); setVariable(cx, str(pop(stack)), v, true); break; }
            case ActionCode::DefineLocal2: {
                const std::string name = str(pop(stack));
                // Declares the name as undefined only when absent: in the locals inside a
                // function, on the timeline at top level.
                Object *where = cx.locals ? cx.locals : cx.timeline;
                if (where && !where->props.count(key(name)))
                    set(Value::object(where), name, Value());
                break;
            }
            case ActionCode::Delete: {
                const std::string name = str(pop(stack));
                const Value o = pop(stack);
                // Only own props are removed, so array elements stay; the result says whether
                // anything was removed.
                push(Value::boolean(o.isObject() && o.o->props.erase(key(name)) > 0));
                break;
            }
            case ActionCode::Delete2: {
                // Removes the first own match, searching the locals and then the scope chain
                // innermost first; _global can lose a name this way.
                const std::string k = key(str(pop(stack)));
                bool done = false;
                if (cx.locals)
                    done = cx.locals->props.erase(k) > 0;
                for (auto it = cx.scope.rbegin(); !done && it != cx.scope.rend(); ++it)
                    done = (*it)->props.erase(k) > 0;
                push(Value::boolean(done));
                break;
            }
            case ActionCode::GetProperty: {
                const double index = num(pop(stack));
                const Value t = pop(stack);
                // The target is a clip value or a path; the index truncates into propertyNames.
                Object *clip = t.isObject() && t.o->kind == Object::Kind::Clip ? t.o : resolveTarget(cx, str(t));
                Value out;
                if (clip && clip->host && index >= 0 && index < std::size(propertyNames))
                    m_host.getProperty(*clip, propertyNames[size_t(index)], out);
                push(out);
                break;
            }
            case ActionCode::SetProperty: {
                const Value v = pop(stack);
                const double index = num(pop(stack));
                const Value t = pop(stack);
                Object *clip = t.isObject() && t.o->kind == Object::Kind::Clip ? t.o : resolveTarget(cx, str(t));
                if (clip && clip->host && index >= 0 && index < std::size(propertyNames))
                    m_host.setProperty(*clip, propertyNames[size_t(index)], v);
                break;
            }
            case ActionCode::CloneSprite: {
                const double depthValue = num(pop(stack));
                const std::string name = str(pop(stack));
                const Value source = pop(stack);
                Object *clip = source.isObject() && source.o->kind == Object::Kind::Clip ? source.o : resolveTarget(cx, str(source));
                // The host gets the depth less 16384, clamped, so 16385 becomes 1; a NaN depth
                // gives 0.
                if (clip && clip->host)
                    m_host.duplicate(*clip, name, std::isnan(depthValue) ? 0 : int(std::clamp(depthValue - 16384, -1e6, 1e6)));
                break;
            }
            case ActionCode::RemoveSprite: {
                const Value t = pop(stack);
                Object *clip = t.isObject() && t.o->kind == Object::Kind::Clip ? t.o : resolveTarget(cx, str(t));
                if (clip && clip->host)
                    m_host.remove(*clip);
                break;
            }
            case ActionCode::TargetPath: {
                const Value t = pop(stack);
                // Undefined for anything but a live clip.
                push(t.isObject() && t.o->kind == Object::Kind::Clip && t.o->host ? makeString(m_host.targetPath(*t.o)) : Value());
                break;
            }

            // Objects
            case ActionCode::GetMember: {
                const Value name = pop(stack), o = pop(stack);
                push(get(o, str(name)));
                break;
            }
            case ActionCode::SetMember: {
                const Value v = pop(stack), name = pop(stack), o = pop(stack);
                set(o, str(name), v);
                break;
            }
            case ActionCode::InitArray: {
                std::vector<Value> elements = popArgs(stack, m_version);
                push(Value::object(newArray(std::move(elements))));
                break;
            }
            case ActionCode::InitObject: {
                const double n = num(pop(stack));
                // Pairs are popped value first, then name; the count is cut to half the stack, so
                // a count of 3 over four values makes two properties.
                const size_t count = n > 0 ? std::min(stack.size() / 2, size_t(std::min(n, 1e9))) : 0;
                Object *o = newObject();
                for (size_t k = 0; k < count; ++k) {
                    const Value v = pop(stack);
                    set(Value::object(o), str(pop(stack)), v);
                }
                push(Value::object(o));
                break;
            }
            case ActionCode::NewObject: {
                const std::string name = str(pop(stack));
                std::vector<Value> args = popArgs(stack, m_version);
                // The constructor is found by the same name lookup as a variable.
                push(construct(name, getVariable(cx, name), args, depth));
                break;
            }
            case ActionCode::NewMethod: {
                const Value name = pop(stack), o = pop(stack);
                std::vector<Value> args = popArgs(stack, m_version);
                const std::string n = str(name);
                // An empty method name uses o itself as the constructor.
                push(construct(n, n.empty() ? o : get(o, n), args, depth));
                break;
            }
            case ActionCode::CallFunction: {
                const std::string name = str(pop(stack));
                std::vector<Value> args = popArgs(stack, m_version);
                const Value fn = getVariable(cx, name);
                // A script function is called with undefined as this. Otherwise the nearest clip
                // or host object in scope may answer by name.
                if (fn.isObject() && fn.o->kind == Object::Kind::Function) {
                    push(callFunction(*fn.o, Value(), args, depth));
                    break;
                }
                Value out;
                if (!callHost(cx, name, args, out))
                    unsupported("function " + name);
                push(out);
                break;
            }
            case ActionCode::CallMethod: {
                const Value name = pop(stack), o = pop(stack);
                std::vector<Value> args = popArgs(stack, m_version);
                // A null, undefined or empty name calls o itself as a function.
                const std::string n = name.isNullish() ? std::string() : str(name);
                if (n.empty())
                    push(o.isObject() && o.o->kind == Object::Kind::Function ? callFunction(*o.o, Value(), args, depth) : Value());
                else
                    push(callMethod(o, n, args, depth));
                break;
            }
            case ActionCode::DefineFunction:
            case ActionCode::DefineFunction2: {
                // The body follows this record in the same code. The function keeps the shared
                // code, the current pool and a copy of the scope chain with the current locals
                // innermost; execution then jumps past the body.
                const bool v2 = ActionCode(rec.code) == ActionCode::DefineFunction2;
                auto fn = std::make_unique<Function>();
                const std::string name = r.string();
                const unsigned params = r.u16();
                r.checkCount(params, v2 ? 2 : 1);
                if (v2) {
                    fn->registerCount = r.u8();
                    fn->flags = r.u16();
                }
                for (unsigned k = 0; k < params; ++k) {
                    fn->paramRegisters.push_back(v2 ? r.u8() : 0);
                    fn->params.push_back(r.string());
                }
                const uint32_t size = r.u16();
                fn->version2 = v2;
                fn->code = cx.code;
                fn->begin = rec.next();
                fn->end = rec.next() + size;
                if (fn->end > end)
                    throw Stopped{Stop::BadJump};
                fn->pool = cx.pool;
                fn->scope = cx.scope;
                if (cx.locals)
                    fn->scope.push_back(cx.locals);
                if (cx.ownLocals) { // the new function keeps the locals: they live as long as any object
                    chargeObject();
                    m_objects.push_back(std::move(cx.ownLocals));
                }
                fn->timeline = cx.timeline;
                Object *f = newObject(Object::Kind::Function);
                f->fn = std::move(fn);
                // Every script function gets a fresh prototype whose constructor points back at
                // it.
                Object *proto = newObject();
                set(Value::object(proto), "constructor", Value::object(f));
                set(Value::object(f), "prototype", Value::object(proto));
                const uint32_t bodyEnd = f->fn->end;
                // An anonymous function is pushed. A named one is defined as a local, or on the
                // timeline at top level.
                if (name.empty())
                    push(Value::object(f));
                else
                    setVariable(cx, name, Value::object(f), true);
                jumpTo(bodyEnd);
                break;
            }
            case ActionCode::Enumerate:
            // Pushes a null first so the consumer can tell where the names end. Array indexes come
            // first as strings, then own props; prototypes are not walked.
            case ActionCode::Enumerate2: {
                const Value v = pop(stack);
                const Value o = ActionCode(rec.code) == ActionCode::Enumerate ? getVariable(cx, str(v)) : v;
                push(Value::null());
                if (o.isObject()) {
                    if (o.o->kind == Object::Kind::Array)
                        for (size_t k = 0; k < o.o->elements.size(); ++k)
                            push(makeString(std::to_string(k)));
                    for (const auto &[k, value] : o.o->props)
                        push(makeString(k));
                }
                break;
            }
            case ActionCode::InstanceOf: {
                const Value ctor = pop(stack), o = pop(stack);
                push(Value::boolean(Builtins::instanceOf(*this, o, ctor)));
                break;
            }
            case ActionCode::CastOp: {
                // The operands are popped in the opposite order to InstanceOf; the object is
                // passed on when it matches, otherwise null.
                const Value o = pop(stack), ctor = pop(stack);
                push(Builtins::instanceOf(*this, o, ctor) ? o : Value::null());
                break;
            }
            case ActionCode::ImplementsOp: {
                // The interface list is popped and otherwise ignored.
                pop(stack);
                popArgs(stack, m_version);
                break;
            }
            case ActionCode::Extends: {
                // The subclass gets a new prototype chained to the superclass's prototype, with
                // __constructor__ pointing at the superclass; the superclass constructor is not
                // run.
                const Value superclass = pop(stack), subclass = pop(stack);
                if (subclass.isObject()) {
                    const Value superProto = get(superclass, "prototype");
                    Object *proto = newObject(Object::Kind::Plain, superProto.isObject() ? superProto.o : nullptr);
                    set(Value::object(proto), "__constructor__", superclass);
                    set(subclass, "prototype", Value::object(proto));
                }
                break;
            }
            case ActionCode::End: return false;
            // An unknown action is logged once and skipped.
            default: unsupported("action " + std::to_string(rec.code)); break;
            }
        } catch (const swf::ParseFailure &) {
            // Truncated operands end the script as malformed, not with a parse exception.
            throw Stopped{Stop::Malformed};
        }
    }
    return false;
}

void Interpreter::setupGlobals()
{
    // Made before any budget can be spent: never throws for lack of one.
    auto make = [this](Object::Kind kind) {
        m_objects.push_back(std::make_unique<Object>());
        m_objects.back()->kind = kind;
        return m_objects.back().get();
    };
    // The prototypes come first because newObject and Builtins::install use them; functions,
    // arrays and _global all chain to m_objectProto.
    m_objectProto = make(Object::Kind::Plain);
    m_functionProto = make(Object::Kind::Plain);
    m_functionProto->proto = m_objectProto;
    m_arrayProto = make(Object::Kind::Plain);
    m_arrayProto->proto = m_objectProto;
    m_global = make(Object::Kind::Plain);
    m_global->proto = m_objectProto;
    Builtins::install(*this);
}

} // namespace script
