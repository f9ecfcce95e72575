/*
 * Fills the interpreter's global object with native functions and constants, and answers method
 * calls that have no script function behind them. Builtins::install runs from the interpreter's
 * setupGlobals and adds Math, parseInt, Array, Object and the like as native function objects.
 * Interpreter::callMethod hands strings, numbers and booleans to primitiveMethod. For objects it
 * tries objectMethod only after script members and the host have declined. Every native takes the
 * interpreter, the receiver and the argument vector, reads a missing argument as undefined through
 * arg, and charges the interpreter's cell budget when it grows an array.
 */
#include "Builtins.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace script {

namespace {

// A missing argument reads as an undefined Value, so no native indexes past args: Math.pow(2) sees
// undefined as its exponent.
Value arg(const std::vector<Value> &args, size_t i) { return i < args.size() ? args[i] : Value(); }

// An argument converted by the interpreter's own number rule; a missing one converts from
// undefined.
double num(Interpreter &in, const std::vector<Value> &args, size_t i) { return in.number(arg(args, i)); }

// Wraps any double(double) function as a native that reads its first argument, so abs, sqrt, sin
// and the rest share one wrapper.
template <double (*F)(double)> Value unary(Interpreter &in, Object *, std::vector<Value> &args)
{
    return Value::number(F(num(in, args, 0)));
}

// Halves always go up, not away from zero: 2.5 gives floor(3.0) = 3 and -2.5 gives floor(-2.0) =
// -2.
double roundFlash(double d) { return std::floor(d + 0.5); }

Value mathMin(Interpreter &in, Object *, std::vector<Value> &args)
{
    // With no arguments min gives +infinity.
    if (args.empty())
        return Value::number(HUGE_VAL);
    double m = num(in, args, 0);
    for (size_t i = 1; i < args.size(); ++i) {
        const double d = num(in, args, i);
        // Once either side is NaN the result stays NaN; std::min alone would keep or drop a NaN
        // depending on argument order. min(1, NaN, 0) gives NaN.
        m = std::isnan(d) || std::isnan(m) ? std::nan("") : std::min(m, d);
    }
    return Value::number(m);
}

Value mathMax(Interpreter &in, Object *, std::vector<Value> &args)
{
    // With no arguments max gives -infinity, mirroring mathMin, and NaN is kept the same way
    // below.
    if (args.empty())
        return Value::number(-HUGE_VAL);
    double m = num(in, args, 0);
    for (size_t i = 1; i < args.size(); ++i) {
        const double d = num(in, args, i);
        m = std::isnan(d) || std::isnan(m) ? std::nan("") : std::max(m, d);
    }
    return Value::number(m);
}

Value mathPow(Interpreter &in, Object *, std::vector<Value> &args) { return Value::number(std::pow(num(in, args, 0), num(in, args, 1))); }
Value mathAtan2(Interpreter &in, Object *, std::vector<Value> &args) { return Value::number(std::atan2(num(in, args, 0), num(in, args, 1))); }

Value mathRandom(Interpreter &, Object *, std::vector<Value> &)
{
    static uint32_t seed = 987654321; // the same drawing every time
    // A linear congruential step on a function-level static, so every interpreter in the process
    // draws from one sequence and each call advances it for all of them.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 of the 32 seed bits divided by 2^24 give a value in [0, 1), never 1.
    return Value::number(double(seed >> 8) / double(1 << 24));
}

Value parseIntFn(Interpreter &in, Object *, std::vector<Value> &args)
{
    // The string is read byte by byte. A NaN or 0 radix means 10, or 16 when a 0x prefix follows,
    // so parseInt("ff", 16) = 255 and parseInt("17") = 17.
    const std::string s = in.text(arg(args, 0));
    const double radixValue = num(in, args, 1);
    // A fractional radix is truncated: 16.9 reads as 16.
    int radix = std::isnan(radixValue) || radixValue == 0 ? 10 : int(radixValue);
    size_t i = 0;
    // Leading whitespace is skipped, then one optional sign.
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    // A 0x or 0X prefix counts only when the radix is 16, NaN or 0, and then forces 16:
    // parseInt("0x1A") reads "1A" as 26, while with radix 10 the scan stops at the x and gives 0.
    if ((radix == 16 || std::isnan(radixValue) || radixValue == 0) && i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        radix = 16;
        i += 2;
    }
    // Radices outside 2..36, negative ones included, give NaN.
    if (radix < 2 || radix > 36)
        return Value::number(std::nan(""));
    double v = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i, ++digits) {
        const char c = s[i];
        // Letters in either case count from 10, and any other character maps to 99, which no radix
        // accepts. The scan therefore stops at the first foreign character: parseInt("12px") gives
        // 12.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'z' ? c - 'a' + 10 : c >= 'A' && c <= 'Z' ? c - 'A' + 10 : 99;
        if (d >= radix)
            break;
        v = v * radix + d;
    }
    // With no digit read, even after a sign or prefix, the result is NaN: parseInt("-") and
    // parseInt("0x") both give NaN.
    return Value::number(digits ? (negative ? -v : v) : std::nan(""));
}

Value parseFloatFn(Interpreter &in, Object *, std::vector<Value> &args)
{
    const std::string s = in.text(arg(args, 0));
    char *end = nullptr;
    // std::strtod reads the longest numeric prefix after leading whitespace, so "3.5kg" gives 3.5.
    // When it reads nothing, end stays at the start and the result is NaN.
    const double v = std::strtod(s.c_str(), &end);
    return Value::number(end == s.c_str() ? std::nan("") : v);
}

Value isNaNFn(Interpreter &in, Object *, std::vector<Value> &args) { return Value::boolean(std::isnan(num(in, args, 0))); }
Value isFiniteFn(Interpreter &in, Object *, std::vector<Value> &args) { return Value::boolean(std::isfinite(num(in, args, 0))); }
Value numberFn(Interpreter &in, Object *, std::vector<Value> &args) { return Value::number(num(in, args, 0)); }
Value stringFn(Interpreter &in, Object *, std::vector<Value> &args) { return in.makeString(in.text(arg(args, 0))); }
// Converts with toBoolean for the interpreter's SWF version.
Value booleanFn(Interpreter &in, Object *, std::vector<Value> &args) { return Value::boolean(toBoolean(arg(args, 0), in.version())); }
// Gives undefined and does nothing. It is installed as ASSetPropFlags, so scripts that call it go
// on.
Value nothingFn(Interpreter &, Object *, std::vector<Value> &) { return {}; }

Value arrayFn(Interpreter &in, Object *, std::vector<Value> &args)
{
    // A single number argument sets the length, going through set's length path, which charges the
    // cells and stops on a negative or NaN length: Array(3) is three undefined elements. Any other
    // argument list becomes the elements, so Array("3") holds one string.
    if (args.size() == 1 && args[0].type == Value::Type::Number) {
        Object *a = in.newArray();
        in.set(Value::object(a), "length", args[0]);
        return Value::object(a);
    }
    return Value::object(in.newArray(args));
}

Value objectFn(Interpreter &in, Object *, std::vector<Value> &args)
{
    // An object argument is returned as the same object; anything else gives a new empty plain
    // object.
    if (!args.empty() && args[0].isObject())
        return args[0];
    return Value::object(in.newObject());
}

} // namespace

void Builtins::install(Interpreter &in)
{
    // Built before any budget is spent, so never stopped; a few hundred cells at most.
    Object *global = in.m_global;
    // Stores a new native function object under the name's key, so before SWF 7 the name is
    // lowered like every other property.
    auto fn = [&](Object *on, const char *name, Native f) { on->props[in.key(name)] = Value::object(in.newNative(f)); };
    Object *math = in.newObject();
    global->props[in.key("Math")] = Value::object(math);
    using namespace std::numbers;
    // Math constants come from std::numbers; SQRT1_2 is computed as 1 / sqrt2.
    const std::pair<const char *, double> constants[] = {{"PI", pi}, {"E", e}, {"SQRT2", sqrt2}, {"SQRT1_2", 1 / sqrt2},
                                                         {"LN2", ln2}, {"LN10", ln10}, {"LOG2E", log2e}, {"LOG10E", log10e}};
    for (const auto &[name, v] : constants)
        math->props[in.key(name)] = Value::number(v);
    fn(math, "abs", unary<std::fabs>);
    fn(math, "ceil", unary<std::ceil>);
    fn(math, "floor", unary<std::floor>);
    // round uses roundFlash, not std::round, so halves go up.
    fn(math, "round", unary<roundFlash>);
    fn(math, "sqrt", unary<std::sqrt>);
    fn(math, "sin", unary<std::sin>);
    fn(math, "cos", unary<std::cos>);
    fn(math, "tan", unary<std::tan>);
    fn(math, "asin", unary<std::asin>);
    fn(math, "acos", unary<std::acos>);
    fn(math, "atan", unary<std::atan>);
    fn(math, "exp", unary<std::exp>);
    fn(math, "log", unary<std::log>);
    fn(math, "min", mathMin);
    fn(math, "max", mathMax);
    fn(math, "pow", mathPow);
    fn(math, "atan2", mathAtan2);
    fn(math, "random", mathRandom);
    fn(global, "parseInt", parseIntFn);
    fn(global, "parseFloat", parseFloatFn);
    fn(global, "isNaN", isNaNFn);
    fn(global, "isFinite", isFiniteFn);
    fn(global, "Number", numberFn);
    fn(global, "String", stringFn);
    fn(global, "Boolean", booleanFn);
    fn(global, "ASSetPropFlags", nothingFn);
    // Array and Object are natives whose prototype property is the interpreter's shared prototype.
    // instanceOf, construct and newObject therefore all meet the same objects.
    Object *array = in.newNative(arrayFn);
    array->props[in.key("prototype")] = Value::object(in.m_arrayProto);
    global->props[in.key("Array")] = Value::object(array);
    Object *object = in.newNative(objectFn);
    object->props[in.key("prototype")] = Value::object(in.m_objectProto);
    global->props[in.key("Object")] = Value::object(object);
}

bool Builtins::instanceOf(Interpreter &in, const Value &object, const Value &ctor)
{
    // Primitives are never instances, and a ctor whose prototype is not an object matches nothing.
    if (!object.isObject() || !ctor.isObject())
        return false;
    const Value proto = in.get(ctor, "prototype");
    if (!proto.isObject())
        return false;
    // Only the prototype chain is walked, not the object itself, and at most 64 links, so a chain
    // that loops ends with false.
    int guard = 0;
    for (Object *p = object.o->proto; p && guard < 64; p = p->proto, ++guard)
        if (p == proto.o)
            return true;
    return false;
}

Value Builtins::primitiveMethod(Interpreter &in, const Value &self, const std::string &name, std::vector<Value> &args)
{
    // The receiver is read as text first, so toString works on numbers and booleans too; every
    // other method needs a real string.
    const std::string s = in.text(self);
    // An argument as a position: the fallback when it is absent, 0 for NaN. Negative and oversize
    // values are left for each method to clamp.
    auto index = [&](size_t i, double fallback) {
        const double d = i < args.size() ? in.number(args[i]) : fallback;
        return std::isnan(d) ? 0.0 : d;
    };
    if (name == "toString")
        return in.makeString(s);
    if (!self.isString()) {
        in.unsupported("method " + name);
        return {};
    }
    const double size = double(s.size());
    if (name == "charAt" || name == "charCodeAt") {
        const double i = index(0, 0);
        // Positions count bytes. Out of range, charAt gives an empty string and charCodeAt NaN.
        // charCodeAt gives a byte value 0..255, so a multibyte character reads as its first byte.
        if (i < 0 || i >= size)
            return name == "charAt" ? in.makeString({}) : Value::number(std::nan(""));
        return name == "charAt" ? in.makeString(s.substr(size_t(i), 1)) : Value::number(uint8_t(s[size_t(i)]));
    }
    if (name == "substr") {
        // A negative start counts from the end, and the length defaults to the rest and is clamped
        // to what remains: "hello".substr(-3, 2) starts at 5 - 3 = 2 and gives "ll".
        double from = index(0, 0);
        if (from < 0)
            from = std::max(0.0, size + from);
        from = std::min(from, size);
        const double n = std::clamp(index(1, size), 0.0, size - from);
        return in.makeString(s.substr(size_t(from), size_t(n)));
    }
    if (name == "substring" || name == "slice") {
        double a = index(0, 0), b = index(1, size);
        // slice counts negative ends from the end and gives empty when the ends cross:
        // "hello".slice(-3, -1) is bytes 2..4, "ll".
        if (name == "slice") {
            a = a < 0 ? std::max(0.0, size + a) : std::min(a, size);
            b = b < 0 ? std::max(0.0, size + b) : std::min(b, size);
            return in.makeString(b > a ? s.substr(size_t(a), size_t(b - a)) : std::string());
        }
        // substring clamps negatives to 0 and swaps reversed ends, so "hello".substring(4, 1) is
        // "ell".
        a = std::clamp(a, 0.0, size);
        b = std::clamp(b, 0.0, size);
        if (a > b)
            std::swap(a, b);
        return in.makeString(s.substr(size_t(a), size_t(b - a)));
    }
    if (name == "indexOf" || name == "lastIndexOf") {
        const std::string what = in.text(arg(args, 0));
        // indexOf searches forward from the second argument (default 0), lastIndexOf backward from
        // it (default the end). Both clamp the start to the string and give -1 when nothing is
        // found.
        const size_t at = name == "indexOf" ? s.find(what, size_t(std::clamp(index(1, 0), 0.0, size)))
                                            : s.rfind(what, size_t(std::clamp(index(1, size), 0.0, size)));
        return Value::number(at == std::string::npos ? -1.0 : double(at));
    }
    if (name == "toUpperCase" || name == "toLowerCase") {
        std::string out = s;
        // Each byte is cast to unsigned char before toupper or tolower, as those functions
        // require.
        for (char &c : out)
            c = char(name == "toUpperCase" ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
        return in.makeString(out);
    }
    if (name == "split") {
        // No separator, or undefined, gives a one-element array of the whole string. An empty
        // separator splits into single bytes. Otherwise every piece between separators is kept,
        // empty ones too: "a,,b".split(",") gives ["a", "", "b"].
        const std::string sep = args.empty() || arg(args, 0).isUndefined() ? std::string() : in.text(args[0]);
        std::vector<Value> parts;
        if (args.empty() || arg(args, 0).isUndefined()) {
            parts.push_back(in.makeString(s));
        } else if (sep.empty()) {
            // Cells are charged before the pieces are built, so a string too long for the budget
            // stops the script first.
            in.chargeCells(s.size());
            for (char c : s)
                parts.push_back(in.makeString(std::string(1, c)));
        } else {
            size_t from = 0;
            for (;;) {
                const size_t at = s.find(sep, from);
                in.chargeCells(1);
                parts.push_back(in.makeString(s.substr(from, at == std::string::npos ? std::string::npos : at - from)));
                if (at == std::string::npos)
                    break;
                // The search resumes past the whole separator, so matches never overlap:
                // "aaa".split("aa") gives ["", "a"].
                from = at + sep.size();
            }
        }
        return Value::object(in.newArray(std::move(parts)));
    }
    in.unsupported("method String." + name);
    return {};
}

bool Builtins::objectMethod(Interpreter &in, Object &self, const std::string &name, std::vector<Value> &args, Value &result)
{
    if (self.kind == Object::Kind::Array) {
        auto &e = self.elements;
        if (name == "push") {
            in.chargeCells(args.size());
            // push and unshift charge one cell per added element and return the new length.
            e.insert(e.end(), args.begin(), args.end());
            result = Value::number(double(e.size()));
        } else if (name == "pop") {
            // pop and shift on an empty array give undefined and leave it as it is.
            result = e.empty() ? Value() : e.back();
            if (!e.empty())
                e.pop_back();
        } else if (name == "shift") {
            result = e.empty() ? Value() : e.front();
            if (!e.empty())
                e.erase(e.begin());
        } else if (name == "unshift") {
            in.chargeCells(args.size());
            e.insert(e.begin(), args.begin(), args.end());
            result = Value::number(double(e.size()));
        } else if (name == "reverse") {
            // Reverses in place and returns the same array.
            std::reverse(e.begin(), e.end());
            result = Value::object(&self);
        } else if (name == "join") {
            // The separator defaults to ","; undefined and null elements join as empty text. The
            // text is capped at 1 << 20 bytes while it grows, stopping with StringSize before one
            // huge string is built.
            const std::string sep = args.empty() || args[0].isUndefined() ? std::string(",") : in.text(args[0]);
            std::string out;
            for (size_t i = 0; i < e.size(); ++i) {
                const std::string part = (i ? sep : std::string()) + (e[i].isNullish() ? std::string() : in.text(e[i]));
                if (out.size() + part.size() > (size_t(1) << 20))
                    throw Interpreter::Stopped{Stop::StringSize};
                out += part;
            }
            result = in.makeString(std::move(out));
        } else if (name == "slice") {
            const double size = double(e.size());
            // Like string slice: negative ends count from the end and NaN reads as 0, so [1, 2, 3,
            // 4].slice(1, -1) gives [2, 3].
            double a = args.empty() ? 0 : in.number(args[0]), b = args.size() < 2 ? size : in.number(args[1]);
            a = std::isnan(a) ? 0 : a < 0 ? std::max(0.0, size + a) : std::min(a, size);
            b = std::isnan(b) ? 0 : b < 0 ? std::max(0.0, size + b) : std::min(b, size);
            result = Value::object(in.newArray(b > a ? std::vector<Value>(e.begin() + ptrdiff_t(a), e.begin() + ptrdiff_t(b)) : std::vector<Value>()));
        } else if (name == "concat") {
            // The receiver is copied, not changed. Array arguments are spread one level and
            // charged per element; anything else is appended as it is.
            std::vector<Value> out = e;
            for (const Value &v : args) {
                if (v.isObject() && v.o->kind == Object::Kind::Array) {
                    in.chargeCells(v.o->elements.size());
                    out.insert(out.end(), v.o->elements.begin(), v.o->elements.end());
                } else {
                    out.push_back(v);
                }
            }
            result = Value::object(in.newArray(std::move(out)));
        } else if (name == "toString") {
            result = in.makeString(in.text(Value::object(&self)));
        } else {
            // Unknown array methods return false, so the caller can log them.
            return false;
        }
        return true;
    }
    // Only the object's own props are checked, under the version's key, so array elements, length
    // and inherited members all answer false.
    if (name == "hasOwnProperty") {
        result = Value::boolean(self.props.count(in.key(in.text(arg(args, 0)))) > 0);
        return true;
    }
    if (name == "toString") {
        result = in.makeString(in.text(Value::object(&self)));
        return true;
    }
    if (name == "valueOf") {
        result = Value::object(&self);
        return true;
    }
    // call passes the arguments after the first. apply takes its list only from an array second
    // argument, otherwise it passes none. Both go through callValue, so the call depth still
    // counts.
    if (self.kind == Object::Kind::Function && (name == "call" || name == "apply")) {
        const Value thisValue = arg(args, 0);
        std::vector<Value> rest;
        if (name == "call") {
            // Starting at 0 for an empty list keeps begin() + 1 from passing end().
            rest.assign(args.begin() + (args.empty() ? 0 : 1), args.end());
        } else if (const Value list = arg(args, 1); list.isObject() && list.o->kind == Object::Kind::Array) {
            rest = list.o->elements;
        }
        result = in.callValue(Value::object(&self), thisValue, rest);
        return true;
    }
    return false;
}

} // namespace script
