#pragma once
// The values of the script language: undefined, null, booleans, numbers, strings and objects,
// with the conversions between them as Flash 6 to 8 make them.

#include "swf/Actions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace script {

struct Object;

struct Value {
    enum class Type : uint8_t { Undefined, Null, Boolean, Number, String, Object };
    Type type = Type::Undefined;
    bool b = false;
    double n = 0;
    std::shared_ptr<const std::string> s;
    Object *o = nullptr;

    static Value null() { Value v; v.type = Type::Null; return v; }
    static Value boolean(bool x) { Value v; v.type = Type::Boolean; v.b = x; return v; }
    static Value number(double x) { Value v; v.type = Type::Number; v.n = x; return v; }
    static Value string(std::shared_ptr<const std::string> x) { Value v; v.type = Type::String; v.s = std::move(x); return v; }
    static Value object(Object *x) { if (!x) return null(); Value v; v.type = Type::Object; v.o = x; return v; }

    bool isUndefined() const { return type == Type::Undefined; }
    bool isNullish() const { return type == Type::Undefined || type == Type::Null; }
    bool isString() const { return type == Type::String; }
    bool isObject() const { return type == Type::Object; }
    const std::string &str() const; // strings only
};

// Conversions (version: the file's SWF version, which changes a few of them).
double toNumber(const Value &v, uint8_t version);
bool toBoolean(const Value &v, uint8_t version);
std::string toString(const Value &v, uint8_t version);
std::string numberToString(double d);
int32_t toInt32(double d);
const char *typeOf(const Value &v);

// A piece of code that runs: its bytes and their records.
struct Code {
    swf::Bytes bytes;
    std::vector<swf::ActionRecord> records;
    explicit Code(swf::Bytes b);
    // The record starting at offset; records.size() at the end of the code; npos when none.
    size_t indexAt(uint32_t offset) const;
    static constexpr size_t npos = size_t(-1);
};

class Interpreter;
using Native = Value (*)(Interpreter &in, Object *self, std::vector<Value> &args);

struct Function {
    Native native = nullptr;
    std::shared_ptr<const Code> code;
    uint32_t begin = 0, end = 0;                  // the body's bytes in code
    std::vector<std::string> params;
    std::vector<uint8_t> paramRegisters;          // DefineFunction2: 0 for a local variable
    uint8_t registerCount = 0;                    // DefineFunction2
    uint16_t flags = 0;                           // DefineFunction2
    bool version2 = false;
    std::shared_ptr<const std::vector<std::string>> pool; // the constant pool where it was defined
    std::vector<Object *> scope;                  // the scope chain where it was defined
    Object *timeline = nullptr;
};

struct Object {
    enum class Kind : uint8_t { Plain, Array, Function, Clip, Host };
    Kind kind = Kind::Plain;
    std::map<std::string, Value> props;  // keys folded to lower case before version 7
    std::vector<Value> elements;         // Array
    Object *proto = nullptr;
    std::unique_ptr<Function> fn;        // Function
    void *host = nullptr;                // Clip: its node; Host: what the host keeps
    int hostKind = 0;                    // Host: what it is
    Object *target = nullptr;            // Host: the clip it works on (Color)
};

} // namespace script
