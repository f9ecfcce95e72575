/*
 * Converts script values between numbers, booleans, strings and type names, with the file's SWF
 * version changing a few results: what undefined, null and an empty string become as numbers, when
 * a string counts as true, and how undefined prints. toNumber and toBoolean share parseNumber, and
 * toString hands arrays to joinArray, which calls toString back for each element. Code reads its
 * records once from its bytes, and indexAt maps a byte offset to the record that starts there.
 */
#include "Value.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace script {

const std::string &Value::str() const
{
    // Static so that the reference returned for a value with no string stays valid after the call.
    static const std::string empty;
    return s ? *s : empty;
}

// Spaces at both ends are trimmed first. "0xFF" gives 255, and "0xFFFFFFFF" gives 4294967295 from
// strtoll, which the casts through uint32_t to int32_t turn into -1.
static double parseNumber(const std::string &text, uint8_t version)
{
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    if (a == b)
        return version >= 7 ? std::nan("") : 0;
    const std::string t = text.substr(a, b - a);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        char *end = nullptr;
        const long long v = std::strtoll(t.c_str() + 2, &end, 16);
        return *end ? std::nan("") : double(int32_t(uint32_t(v)));
    }
    if (t == "Infinity" || t == "+Infinity")
        return HUGE_VAL;
    if (t == "-Infinity")
        return -HUGE_VAL;
    char *end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // An exponent still passes this check, so "1e3" gives 1000.
    if (*end || t.find_first_of("xXnN") != std::string::npos) // no hex floats, no "nan"/"inf" spellings
        return std::nan("");
    return v;
}

double toNumber(const Value &v, uint8_t version)
{
    switch (v.type) {
    case Value::Type::Undefined:
    case Value::Type::Null: return version >= 7 ? std::nan("") : 0;
    case Value::Type::Boolean: return v.b ? 1 : 0;
    case Value::Type::Number: return v.n;
    case Value::Type::String: return parseNumber(v.str(), version);
    case Value::Type::Object: return std::nan("");
    }
    return std::nan("");
}

bool toBoolean(const Value &v, uint8_t version)
{
    switch (v.type) {
    case Value::Type::Undefined:
    case Value::Type::Null: return false;
    case Value::Type::Boolean: return v.b;
    case Value::Type::Number: return v.n != 0 && !std::isnan(v.n);
    case Value::Type::String: {
        // From version 7 on, any non-empty string is true, "0" included. Before that the string is
        // read as a number: "0" and "abc" (NaN) are false, and " 2 " is true.
        if (version >= 7)
            return !v.str().empty();
        const double d = parseNumber(v.str(), version);
        return d != 0 && !std::isnan(d);
    }
    case Value::Type::Object: return true;
    }
    return false;
}

std::string numberToString(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    // Whole numbers below 1e15 print without an exponent. The d == 0 test prints negative zero as
    // "0". Any other number uses %.15g, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    if (d == std::floor(d) && std::abs(d) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", d == 0 ? 0.0 : d);
        return buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

static std::string joinArray(const Object &a, uint8_t version, int level)
{
    std::string out;
    // Elements stop being added once the text reaches 1 MiB. Arrays nested deeper than 8 levels
    // print as nothing, and undefined or null elements leave an empty slot, so [1, null, 2] gives
    // "1,,2".
    for (size_t i = 0; i < a.elements.size() && out.size() < (1u << 20); ++i) {
        if (i)
            out += ',';
        const Value &e = a.elements[i];
        if (e.isObject() && e.o->kind == Object::Kind::Array)
            out += level < 8 ? joinArray(*e.o, version, level + 1) : std::string();
        else if (!e.isNullish())
            out += toString(e, version);
    }
    return out;
}

std::string toString(const Value &v, uint8_t version)
{
    switch (v.type) {
    case Value::Type::Undefined: return version >= 7 ? "undefined" : "";
    case Value::Type::Null: return "null";
    case Value::Type::Boolean: return v.b ? "true" : "false";
    case Value::Type::Number: return numberToString(v.n);
    case Value::Type::String: return v.str();
    case Value::Type::Object:
        if (v.o->kind == Object::Kind::Array)
            return joinArray(*v.o, version, 0);
        if (v.o->kind == Object::Kind::Function)
            return "[type Function]";
        return "[object Object]";
    }
    return {};
}

int32_t toInt32(double d)
{
    if (!std::isfinite(d))
        return 0;
    // Wraps modulo 2^32 and moves negatives up into range. For -1, fmod gives -1, adding 2^32
    // gives 4294967295, and that reads as int32 -1. 4294967297 gives 1, and 2147483648 gives
    // -2147483648.
    const double m = std::fmod(std::trunc(d), 4294967296.0);
    return int32_t(uint32_t(int64_t(m < 0 ? m + 4294967296.0 : m)));
}

const char *typeOf(const Value &v)
{
    switch (v.type) {
    case Value::Type::Undefined: return "undefined";
    case Value::Type::Null: return "null";
    case Value::Type::Boolean: return "boolean";
    case Value::Type::Number: return "number";
    case Value::Type::String: return "string";
    case Value::Type::Object:
        if (v.o->kind == Object::Kind::Function)
            return "function";
        if (v.o->kind == Object::Kind::Clip)
            return "movieclip";
        return "object";
    }
    return "undefined";
}

Code::Code(swf::Bytes b) : bytes(std::move(b)), records(swf::readActions(bytes)) {}

size_t Code::indexAt(uint32_t offset) const
{
    // Any offset from the end of the last record up to the size of the bytes counts as the end of
    // the code. lower_bound assumes records in ascending offset order, and an offset that falls
    // inside a record gives npos.
    const uint32_t end = records.empty() ? 0 : records.back().next();
    if (offset >= end && offset <= bytes.size()) // the end action, or the end of the bytes
        return records.size();
    auto it = std::lower_bound(records.begin(), records.end(), offset,
                               [](const swf::ActionRecord &r, uint32_t o) { return r.offset < o; });
    return it != records.end() && it->offset == offset ? size_t(it - records.begin()) : npos;
}

} // namespace script
