#pragma once
// Action records (the code of DoAction, DoInitAction and function bodies), read into a flat
// list with their byte offsets, and an encoder that writes them (test fixtures, benchmarks).
// Reading never trusts a length: a record that claims more bytes than are left ends the list.

#include "Tags.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace swf {

enum class ActionCode : uint8_t {
    End = 0x00, NextFrame = 0x04, PrevFrame = 0x05, Play = 0x06, Stop = 0x07, ToggleQuality = 0x08, StopSounds = 0x09,
    Add = 0x0A, Subtract = 0x0B, Multiply = 0x0C, Divide = 0x0D, Equals = 0x0E, Less = 0x0F, And = 0x10, Or = 0x11,
    Not = 0x12, StringEquals = 0x13, StringLength = 0x14, StringExtract = 0x15, Pop = 0x17, ToInteger = 0x18,
    GetVariable = 0x1C, SetVariable = 0x1D, SetTarget2 = 0x20, StringAdd = 0x21, GetProperty = 0x22, SetProperty = 0x23,
    CloneSprite = 0x24, RemoveSprite = 0x25, Trace = 0x26, StartDrag = 0x27, EndDrag = 0x28, StringLess = 0x29,
    Throw = 0x2A, CastOp = 0x2B, ImplementsOp = 0x2C, FsCommand2 = 0x2D, RandomNumber = 0x30, MBStringLength = 0x31,
    CharToAscii = 0x32, AsciiToChar = 0x33, GetTime = 0x34, MBStringExtract = 0x35, MBCharToAscii = 0x36,
    MBAsciiToChar = 0x37, Delete = 0x3A, Delete2 = 0x3B, DefineLocal = 0x3C, CallFunction = 0x3D, Return = 0x3E,
    Modulo = 0x3F, NewObject = 0x40, DefineLocal2 = 0x41, InitArray = 0x42, InitObject = 0x43, TypeOf = 0x44,
    TargetPath = 0x45, Enumerate = 0x46, Add2 = 0x47, Less2 = 0x48, Equals2 = 0x49, ToNumber = 0x4A, ToString = 0x4B,
    PushDuplicate = 0x4C, StackSwap = 0x4D, GetMember = 0x4E, SetMember = 0x4F, Increment = 0x50, Decrement = 0x51,
    CallMethod = 0x52, NewMethod = 0x53, InstanceOf = 0x54, Enumerate2 = 0x55, BitAnd = 0x60, BitOr = 0x61,
    BitXor = 0x62, BitLShift = 0x63, BitRShift = 0x64, BitURShift = 0x65, StrictEquals = 0x66, Greater = 0x67,
    StringGreater = 0x68, Extends = 0x69,
    GotoFrame = 0x81, GetUrl = 0x83, StoreRegister = 0x87, ConstantPool = 0x88, WaitForFrame = 0x8A, SetTarget = 0x8B,
    GoToLabel = 0x8C, WaitForFrame2 = 0x8D, DefineFunction2 = 0x8E, Try = 0x8F, With = 0x94, Push = 0x96, Jump = 0x99,
    GetUrl2 = 0x9A, DefineFunction = 0x9B, If = 0x9D, Call = 0x9E, GotoFrame2 = 0x9F,
};

struct ActionRecord {
    uint8_t code = 0;
    uint32_t offset = 0;              // of the record's first byte in the code
    std::span<const uint8_t> data;    // the payload of codes 0x80 and up, inside the code
    uint32_t next() const { return offset + (code >= 0x80 ? 3 : 1) + uint32_t(data.size()); }
};

// The records up to the end action, the end of the code or the first record cut short.
// At most maxRecords are kept.
std::vector<ActionRecord> readActions(std::span<const uint8_t> code, size_t maxRecords = size_t(1) << 20);

// Writes action code. Offsets for jumps are byte positions in bytes(); forward jumps are
// patched once their target is known.
class ActionWriter {
public:
    ActionWriter &op(ActionCode c);
    ActionWriter &record(ActionCode c, const Bytes &payload);
    ActionWriter &pushString(const std::string &s);
    ActionWriter &pushNumber(double v);  // a double, or an integer when it is one
    ActionWriter &pushBool(bool v);
    ActionWriter &pushNull();
    ActionWriter &pushUndefined();
    ActionWriter &pushRegister(uint8_t r);
    ActionWriter &pushConstant(uint16_t index);
    ActionWriter &constantPool(const std::vector<std::string> &strings);
    ActionWriter &gotoFrame(uint16_t frame);  // 0-based
    ActionWriter &getUrl(const std::string &url, const std::string &target);
    ActionWriter &storeRegister(uint8_t r);
    using Arg = std::variant<double, std::string>;
    ActionWriter &push(const Arg &a);
    // Calls: the arguments last to first, then their count, then the name; the result stays on the stack.
    ActionWriter &call(const std::string &name, const std::vector<Arg> &args);
    // object.method(args) on the object a variable (or a dotted path) names.
    ActionWriter &callMethod(const std::string &object, const std::string &method, const std::vector<Arg> &args);
    ActionWriter &setVariable(const std::string &name, double v);
    ActionWriter &setMember(const std::string &object, const std::string &member, double v);
    ActionWriter &setMember(const std::string &object, const std::string &member, const std::string &v);

    size_t here() const { return m_out.size(); }
    ActionWriter &jump(ActionCode c, size_t target);   // Jump or If to a known offset
    size_t jumpForward(ActionCode c);                  // Jump or If; give the result to land()
    void land(size_t patch);                           // the forward jump lands here
    // DefineFunction (version 1) or DefineFunction2 (2, registers not preloaded, every
    // parameter in no register) with the body written by body.
    ActionWriter &defineFunction(const std::string &name, const std::vector<std::string> &params,
                                 const ActionWriter &body, int version = 1);
    ActionWriter &with(const ActionWriter &body);
    ActionWriter &raw(const Bytes &b);

    const Bytes &bytes() const { return m_out; }
    Bytes finished() const; // with the end action

private:
    void u16(uint16_t v);
    Bytes m_out;
};

} // namespace swf
