#pragma once
// The built-in objects scripts find without a movie: Math, Array, String and Object methods,
// and the global functions (parseInt, isNaN...).

#include "Interpreter.h"

namespace script {

struct Builtins {
    static void install(Interpreter &in);
    static Value primitiveMethod(Interpreter &in, const Value &self, const std::string &name, std::vector<Value> &args);
    // Array and Object methods; false when name is not one.
    static bool objectMethod(Interpreter &in, Object &self, const std::string &name, std::vector<Value> &args, Value &result);
    static bool instanceOf(Interpreter &in, const Value &object, const Value &ctor);
};

} // namespace script
