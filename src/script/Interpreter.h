#pragma once
// A small ActionScript 1/2 interpreter (the SWF 4 to 7 action set) for the scripts drawing
// files carry on their first frame. It knows nothing of drawing: movie clips, text fields and
// colours reach it through a Host. Every script runs within a Budget; one that goes past it
// stops there, and what it did until then stays.

#include "Value.h"

#include <functional>
#include <set>
#include <span>
#include <string>

namespace script {

struct Budget {
    size_t instructions = 1'000'000; // actions run, over all scripts of a load
    unsigned callDepth = 64;         // function calls and with/try blocks nested
    size_t objects = 100'000;        // objects made (a clip's object included); a call's own locals are freed with it
    size_t cells = 2'000'000;        // array elements and properties set
    size_t stringBytes = 1 << 20;    // the longest string
    size_t allStringBytes = 64 << 20; // all strings made
    size_t stack = 65'536;
};

// Why a script stopped early, or None.
enum class Stop { None, Instructions, CallDepth, Objects, Cells, StringSize, Stack, BadJump, Malformed, Thrown, Memory };
const char *describe(Stop s);

enum class TimelineOp { Stop, Play, GotoAndStop, GotoAndPlay, NextFrame, PrevFrame };

// What scripts see of the movie. Clip objects carry their node in Object::host.
class Host {
public:
    virtual ~Host() = default;
    // A clip's built-in property (_x, text...): false when name is not one.
    virtual bool getProperty(Object &clip, const std::string &name, Value &out) = 0;
    virtual bool setProperty(Object &clip, const std::string &name, const Value &v) = 0;
    // A placed child by instance name.
    virtual Object *child(Object &clip, const std::string &name) = 0;
    virtual Object *parent(Object &clip) = 0;
    virtual Object *root() = 0;
    virtual std::string targetPath(Object &clip) = 0;
    // A method of a clip, text field or host object; false when the host does not know it.
    virtual bool call(Object &self, const std::string &name, std::vector<Value> &args, Value &result) = 0;
    // new NAME(args) for a class the host provides (Color); nullptr when it is not one.
    virtual Object *construct(const std::string &name, std::vector<Value> &args) = 0;
    // frame: 1-based; label: a frame label (frame 0 then).
    virtual void timeline(Object &clip, TimelineOp op, int frame, const std::string &label) = 0;
    virtual void duplicate(Object &clip, const std::string &name, int depth) = 0;
    virtual void remove(Object &clip) = 0;
};

class Interpreter {
public:
    Interpreter(Host &host, uint8_t swfVersion, Budget budget = {});
    ~Interpreter();

    // Runs code with timeline as its this and first scope. Returns why it stopped, or Stop::None.
    // Once a budget is spent, every later run stops at once too.
    Stop run(const swf::Bytes &code, Object *timeline);
    Stop stopped() const { return m_stopped; }
    size_t instructionsRun() const { return m_instructions; }

    // For the host and the built-ins.
    uint8_t version() const { return m_version; }
    Host &host() { return m_host; }
    Object *newObject(Object::Kind kind = Object::Kind::Plain, Object *proto = nullptr);
    Object *newArray(std::vector<Value> elements = {});
    Object *newNative(Native f);
    Object *clipObject(void *node);      // the one object of a node, made when first asked
    void forgetClip(void *node);         // the node is gone: its object no longer reaches it
    Object *existingClip(void *node) const; // nothing when no script asked for it
    Value makeString(std::string s);
    std::string key(std::string name) const; // property names fold case before version 7
    Value get(const Value &object, const std::string &name);
    void set(const Value &object, const std::string &name, const Value &v);
    Value callValue(const Value &fn, const Value &self, std::vector<Value> &args);
    void chargeCells(size_t n);
    void chargeObject();
    // One log line per kind of thing not understood, whatever the number of times.
    void unsupported(const std::string &what);
    std::function<void(const std::string &)> log; // where those lines go; nothing when empty
    Object *global() const { return m_global; }
    double number(const Value &v) const { return toNumber(v, m_version); }
    std::string text(const Value &v);

    struct Stopped { Stop why; };

private:
    struct Context;
    struct Thrown { Value value; };
    // Runs the records from begin up to end; true when a return ended it, with its value in result.
    // A with or try block (inner) may jump out of itself: it ends, and the block around it goes on
    // at the target. Any other jump outside its code stops the script.
    bool execute(Context &cx, uint32_t begin, uint32_t end, unsigned depth, Value &result, bool inner = false);
    Value callFunction(Object &fn, const Value &self, std::vector<Value> &args, unsigned depth);
    bool callHost(Context &cx, const std::string &name, std::vector<Value> &args, Value &result);
    Value callMethod(const Value &object, const std::string &name, std::vector<Value> &args, unsigned depth);
    bool lookup(Object *o, const std::string &name, Value &out);
    bool exhausted() const;
    Value getVariable(Context &cx, const std::string &name);
    void setVariable(Context &cx, const std::string &name, const Value &v, bool local = false);
    Object *resolveTarget(Context &cx, const std::string &path);
    Value construct(const std::string &name, const Value &ctor, std::vector<Value> &args, unsigned depth);
    void setupGlobals();
    unsigned m_depth = 0; // of the call being run, for calls made by built-ins

    Host &m_host;
    uint8_t m_version;
    Budget m_budget;
    size_t m_instructions = 0;
    size_t m_cells = 0;
    size_t m_stringBytes = 0;
    Stop m_stopped = Stop::None;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::map<void *, Object *> m_clips;
    Object *m_global = nullptr;
    Object *m_objectProto = nullptr;
    Object *m_arrayProto = nullptr;
    Object *m_functionProto = nullptr;
    std::set<std::string> m_logged;
    uint32_t m_random = 12345;
    friend struct Builtins;
};

} // namespace script
