/*
 * Reads action bytecode into a flat list of records and writes it back through ActionWriter, which
 * appends encoded records to one growing byte buffer. Codes 0x80 and up carry a two-byte
 * little-endian length and a payload, and lower codes are a single byte. Writer helpers build
 * calls, member sets and functions from push records followed by one-byte operations, in the stack
 * order those operations pop. Jumps are relative to the byte after the jump record, and forward
 * jumps are patched through land().
 */
#include "Actions.h"

#include <cmath>
#include <cstring>

namespace swf {

std::vector<ActionRecord> readActions(std::span<const uint8_t> code, size_t maxRecords)
{
    std::vector<ActionRecord> out;
    size_t pos = 0;
    while (pos < code.size() && out.size() < maxRecords) {
        ActionRecord a;
        a.code = code[pos];
        a.offset = uint32_t(pos);
        // A zero code is the end action; it is not added, so the list stops before it.
        if (a.code == 0)
            break;
        if (a.code >= 0x80) {
            // A long record needs the code byte plus two length bytes; with fewer than three left,
            // reading ends.
            if (code.size() - pos < 3)
                break;
            // Little-endian length: bytes 0x05 0x01 give 261.
            const size_t length = size_t(code[pos + 1]) | size_t(code[pos + 2]) << 8;
            if (length > code.size() - pos - 3)
                break; // cut short: what came before still runs
            // data points into the caller's buffer, so records are usable only while that code
            // stays alive.
            a.data = code.subspan(pos + 3, length);
            pos += 3 + length;
        } else {
            ++pos;
        }
        out.push_back(a);
    }
    return out;
}

void ActionWriter::u16(uint16_t v)
{
    m_out.push_back(uint8_t(v));
    m_out.push_back(uint8_t(v >> 8));
}

ActionWriter &ActionWriter::op(ActionCode c)
{
    m_out.push_back(uint8_t(c));
    return *this;
}

ActionWriter &ActionWriter::record(ActionCode c, const Bytes &payload)
{
    m_out.push_back(uint8_t(c));
    u16(uint16_t(payload.size()));
    m_out.insert(m_out.end(), payload.begin(), payload.end());
    return *this;
}

static void putString(Bytes &b, const std::string &s)
{
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

ActionWriter &ActionWriter::pushString(const std::string &s)
{
    Bytes p{0};
    putString(p, s);
    return record(ActionCode::Push, p);
}

ActionWriter &ActionWriter::pushNumber(double v)
{
    // Whole values in int32 range go out as type 7, a 32-bit integer. Negative zero stays a double
    // so its sign survives: 3.0 becomes 07 03 00 00 00, while 3.5 and -0.0 take the double path
    // below.
    if (v == std::floor(v) && std::abs(v) < 2147483648.0 && !(v == 0 && std::signbit(v))) {
        const uint32_t i = uint32_t(int32_t(v));
        return record(ActionCode::Push, {7, uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16), uint8_t(i >> 24)});
    }
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    Bytes p{6};
    const uint32_t hi = uint32_t(bits >> 32), lo = uint32_t(bits);
    for (uint32_t w : {hi, lo}) // the high word first, each little-endian
        for (int k = 0; k < 4; ++k)
            p.push_back(uint8_t(w >> (8 * k)));
    return record(ActionCode::Push, p);
}

ActionWriter &ActionWriter::pushBool(bool v) { return record(ActionCode::Push, {5, uint8_t(v ? 1 : 0)}); }
ActionWriter &ActionWriter::pushNull() { return record(ActionCode::Push, {2}); }
ActionWriter &ActionWriter::pushUndefined() { return record(ActionCode::Push, {3}); }
ActionWriter &ActionWriter::pushRegister(uint8_t r) { return record(ActionCode::Push, {4, r}); }

ActionWriter &ActionWriter::pushConstant(uint16_t index)
{
    // Indexes under 256 use type 8 with one byte, and larger ones use type 9 with a two-byte
    // little-endian index.
    if (index < 256)
        return record(ActionCode::Push, {8, uint8_t(index)});
    return record(ActionCode::Push, {9, uint8_t(index), uint8_t(index >> 8)});
}

ActionWriter &ActionWriter::constantPool(const std::vector<std::string> &strings)
{
    Bytes p{uint8_t(strings.size()), uint8_t(strings.size() >> 8)};
    for (const auto &s : strings)
        putString(p, s);
    return record(ActionCode::ConstantPool, p);
}

ActionWriter &ActionWriter::gotoFrame(uint16_t frame) { return record(ActionCode::GotoFrame, {uint8_t(frame), uint8_t(frame >> 8)}); }

ActionWriter &ActionWriter::getUrl(const std::string &url, const std::string &target)
{
    Bytes p;
    putString(p, url);
    putString(p, target);
    return record(ActionCode::GetUrl, p);
}

ActionWriter &ActionWriter::storeRegister(uint8_t r) { return record(ActionCode::StoreRegister, {r}); }

ActionWriter &ActionWriter::push(const Arg &a)
{
    if (const auto *d = std::get_if<double>(&a))
        return pushNumber(*d);
    return pushString(std::get<std::string>(a));
}

ActionWriter &ActionWriter::call(const std::string &name, const std::vector<Arg> &args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        push(*it);
    pushNumber(double(args.size()));
    pushString(name);
    return op(ActionCode::CallFunction);
}

ActionWriter &ActionWriter::callMethod(const std::string &object, const std::string &method, const std::vector<Arg> &args)
{
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        push(*it);
    pushNumber(double(args.size()));
    pushString(object);
    // GetVariable replaces the object's name on the stack with the object it names, before the
    // method name goes on top.
    op(ActionCode::GetVariable);
    pushString(method);
    return op(ActionCode::CallMethod);
}

ActionWriter &ActionWriter::setVariable(const std::string &name, double v)
{
    pushString(name);
    pushNumber(v);
    return op(ActionCode::SetVariable);
}

ActionWriter &ActionWriter::setMember(const std::string &object, const std::string &member, double v)
{
    pushString(object);
    op(ActionCode::GetVariable);
    pushString(member);
    pushNumber(v);
    return op(ActionCode::SetMember);
}

ActionWriter &ActionWriter::setMember(const std::string &object, const std::string &member, const std::string &v)
{
    pushString(object);
    op(ActionCode::GetVariable);
    pushString(member);
    pushString(v);
    return op(ActionCode::SetMember);
}

ActionWriter &ActionWriter::jump(ActionCode c, size_t target)
{
    // The offset counts from the end of the five-byte jump record: code, two length bytes and two
    // offset bytes. A jump written at byte 10 to byte 4 stores 4 - 15 = -11, truncated to 16 bits.
    const long long offset = (long long)target - (long long)(m_out.size() + 5);
    const auto o = uint16_t(int16_t(offset));
    return record(c, {uint8_t(o), uint8_t(o >> 8)});
}

size_t ActionWriter::jumpForward(ActionCode c)
{
    record(c, {0, 0});
    // Returns the position of the two zero placeholder bytes just written, which land()
    // overwrites.
    return m_out.size() - 2;
}

void ActionWriter::land(size_t patch)
{
    // Counts from the byte after the placeholders to the current end: with placeholders at 20 and
    // a 40-byte buffer, 40 - 22 = 18 is stored.
    const auto o = uint16_t(int16_t((long long)m_out.size() - (long long)(patch + 2)));
    m_out[patch] = uint8_t(o);
    m_out[patch + 1] = uint8_t(o >> 8);
}

ActionWriter &ActionWriter::defineFunction(const std::string &name, const std::vector<std::string> &params,
                                           const ActionWriter &body, int version)
{
    Bytes p;
    putString(p, name);
    p.push_back(uint8_t(params.size()));
    p.push_back(uint8_t(params.size() >> 8));
    if (version == 2) {
        p.push_back(0); // no registers
        p.push_back(0); // flags: this, arguments and super made, nothing preloaded
        p.push_back(0);
        for (const auto &param : params) {
            p.push_back(0); // not in a register
            putString(p, param);
        }
    } else {
        for (const auto &param : params)
            putString(p, param);
    }
    // The record holds only the body's size. The body is appended right after the record, so the
    // record's own length field covers just the name, parameters and size.
    const size_t size = body.bytes().size();
    p.push_back(uint8_t(size));
    p.push_back(uint8_t(size >> 8));
    record(version == 2 ? ActionCode::DefineFunction2 : ActionCode::DefineFunction, p);
    return raw(body.bytes());
}

ActionWriter &ActionWriter::with(const ActionWriter &body)
{
    const size_t size = body.bytes().size();
    record(ActionCode::With, {uint8_t(size), uint8_t(size >> 8)});
    return raw(body.bytes());
}

ActionWriter &ActionWriter::raw(const Bytes &b)
{
    m_out.insert(m_out.end(), b.begin(), b.end());
    return *this;
}

Bytes ActionWriter::finished() const
{
    Bytes b = m_out;
    b.push_back(0);
    return b;
}

} // namespace swf
