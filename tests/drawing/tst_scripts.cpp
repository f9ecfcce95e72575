// The scripts of frame 1, run through the real movie: the language, the budget that stops
// bad scripts, the timeline, object properties, the drawing API, Color and text fields, and
// what is refused. Every movie is written with our own writer and its action encoder.
#include "DrawingTestSupport.h"

#include "swf/Actions.h"
#include "swf/Builder.h"

#include <QTest>

using swf::ActionCode;
using swf::ActionWriter;
using swf::MovieBuilder;
using swf::PointPx;
using swf::Rgba;

// Registered so that ActionWriter and script::Stop can be columns in the QTest data tables below.
Q_DECLARE_METATYPE(ActionWriter)
Q_DECLARE_METATYPE(script::Stop)

namespace {

// The stage background; a pixel check that expects white is looking at bare stage.
const Rgba white{255, 255, 255, 255};
// The square's colour; checks at 120, 120 expect it when nothing recoloured the square.
const Rgba red{255, 0, 0, 255};

// Corners in order from the top left: square(0, 0, 40) gives 0,0 40,0 40,40 0,40.
std::vector<PointPx> square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A 200×150 stage: the field "out" at depth 1, the red square sprite "r" (40 px, its corner at
// its origin) at 100, 100 at depth 2, then the script on frame 1.
MovieBuilder stage(uint8_t version = 8)
{
    // Version defaults to 8; each test adds its own frame-1 script afterwards with addScript.
    MovieBuilder b(200, 150, white, version);
    b.add(MovieBuilder::place(1, b.textField(100, 20, ""), "out"));
    const uint16_t shape = b.polygon(square(0, 0, 40), red, std::nullopt);
    // The sprite's origin at 100, 100 puts the square over 100 to 140 on both axes, so stage point
    // 120, 120 lies inside it.
    b.add(MovieBuilder::place(2, b.sprite({MovieBuilder::place(1, shape)}), "r", MovieBuilder::at(100, 100)));
    return b;
}

// The DoAction tag is appended after whatever the builder holds, so in a stage() movie it follows
// the placements of "out" and "r" in frame 1.
void addScript(MovieBuilder &b, const ActionWriter &script) { b.add(swf::Tag{swf::DoAction{script.finished()}}); }

struct Loaded {
    Drawing drawing;
    // A missing field reads as "<no field>", so it cannot be mistaken for an empty text in a
    // comparison.
    QString out() const { return drawing.fieldText(QStringLiteral("out")).value_or(QStringLiteral("<no field>")); }
    // How the movie's scripts ended: the stop reason, the instruction count and whether any ran.
    const Movie::ScriptOutcome &outcome() const { return drawing.movie()->scripts(); }
};

std::unique_ptr<Loaded> load(const swf::Bytes &file)
{
    // Returns null when loadData refuses the bytes; every caller checks with QVERIFY(l) before
    // using it.
    auto l = std::make_unique<Loaded>();
    if (!l->drawing.loadData(QByteArray(reinterpret_cast<const char *>(file.data()), qsizetype(file.size()))))
        return nullptr;
    return l;
}

// out.text = the value the code leaves on the stack (kept in a variable first, so that the
// code may start on an empty stack).
ActionWriter showing(const ActionWriter &expression)
{
    ActionWriter w;
    w.raw(expression.bytes());
    // Stack trace: the value v is on top; pushing "result" and StackSwap give "result" below v,
    // and SetVariable sets result = v, leaving the stack as the expression found it.
    w.pushString("result").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    // Then the out object and "text" are pushed, result is read back, and SetMember writes
    // out.text = result.
    w.pushString("out").op(ActionCode::GetVariable).pushString("text");
    w.pushString("result").op(ActionCode::GetVariable).op(ActionCode::SetMember);
    return w;
}

ActionWriter setOut(const std::string &text)
{
    ActionWriter w;
    // Used as a marker: the text left in out shows how far a script got.
    w.setMember("out", "text", text);
    return w;
}

ActionWriter numbers(std::initializer_list<double> values)
{
    ActionWriter w;
    for (double v : values)
        w.pushNumber(v);
    return w;
}

} // namespace

class TestScripts : public QObject {
    Q_OBJECT
private slots:
    void language_data()
    {
        // Each row's code runs inside showing(), so the value it leaves on the stack ends up as
        // out.text.
        QTest::addColumn<ActionWriter>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbers add") << numbers({2, 3}).op(ActionCode::Add2) << "5";
        QTest::newRow("a string and a number join") << ActionWriter().pushString("ab").pushNumber(7).op(ActionCode::Add2) << "ab7";
        QTest::newRow("fractions") << numbers({1, 8}).op(ActionCode::Divide) << "0.125";
        QTest::newRow("less than") << numbers({1, 2}).op(ActionCode::Less2) << "true";
        QTest::newRow("equal by value") << ActionWriter().pushString("5").pushNumber(5).op(ActionCode::Equals2) << "true";
        QTest::newRow("strictly equal") << ActionWriter().pushString("5").pushNumber(5).op(ActionCode::StrictEquals) << "false";
        QTest::newRow("typeof") << ActionWriter().pushString("x").op(ActionCode::TypeOf) << "string";
        // 12 is 1100 and 10 is 1010 in binary; XOR gives 0110, which is 6.
        QTest::newRow("bits") << numbers({12, 10}).op(ActionCode::BitXor) << "6";
        // Constant indices start at 0, so index 1 is "world".
        QTest::newRow("constant pool") << ActionWriter().constantPool({"hello", "world"}).pushConstant(1) << "world";
        QTest::newRow("index past the pool is undefined")
            << ActionWriter().constantPool({"a"}).pushConstant(5).op(ActionCode::TypeOf) << "undefined";
        // Both Pops on the empty stack leave undefined for TypeOf, and the script carries on.
        QTest::newRow("pop from an empty stack is undefined")
            << ActionWriter().op(ActionCode::Pop).op(ActionCode::Pop).op(ActionCode::TypeOf) << "undefined";
        // Start 3 counts from 1, so a length of 4 extracts "lour" from "colouring".
        QTest::newRow("SWF 4 string extract") << ActionWriter().pushString("colouring").pushNumber(3).pushNumber(4)
                .op(ActionCode::StringExtract) << "lour";
        {
            // s = 0; i = 1; while (i <= 100) { s += i; i++ } push s
            ActionWriter w;
            w.setVariable("s", 0).setVariable("i", 1);
            // here() marks the loop's start for the backward jump; the position jumpForward
            // returns is given to land at the exit point after the loop.
            const size_t loop = w.here();
            // The If leaves the loop once i > 100; the sum 1 + 2 + … + 100 is 5050.
            w.pushString("i").op(ActionCode::GetVariable).pushNumber(100).op(ActionCode::Greater);
            const size_t exit = w.jumpForward(ActionCode::If);
            w.pushString("s").pushString("s").op(ActionCode::GetVariable).pushString("i").op(ActionCode::GetVariable)
                .op(ActionCode::Add2).op(ActionCode::SetVariable);
            w.pushString("i").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Increment).op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            w.land(exit);
            w.pushString("s").op(ActionCode::GetVariable);
            QTest::newRow("a loop with branches") << w << "5050";
        }
        {
            ActionWriter body; // return a * b + 1
            // The parameters are read by name inside the body: 6 × 7 + 1 = 43.
            body.pushString("a").op(ActionCode::GetVariable).pushString("b").op(ActionCode::GetVariable)
                .op(ActionCode::Multiply).pushNumber(1).op(ActionCode::Add2).op(ActionCode::Return);
            QTest::newRow("DefineFunction") << ActionWriter().defineFunction("f", {"a", "b"}, body).call("f", {6.0, 7.0}) << "43";
            // The extra argument 2 gives the DefineFunction2 form the row names; the same body
            // must give the same result.
            QTest::newRow("DefineFunction2") << ActionWriter().defineFunction("f", {"a", "b"}, body, 2).call("f", {6.0, 7.0}) << "43";
        }
        {
            // fact(n) { if (n <= 1) return 1; return n * fact(n - 1) }
            ActionWriter body;
            // When n > 1 the If jumps to more; otherwise 1 is returned.
            body.pushString("n").op(ActionCode::GetVariable).pushNumber(1).op(ActionCode::Greater);
            const size_t more = body.jumpForward(ActionCode::If);
            body.pushNumber(1).op(ActionCode::Return);
            body.land(more);
            body.pushString("n").op(ActionCode::GetVariable);
            // CallFunction takes its arguments, then their count, then the name, so n - 1, 1,
            // "fact" calls fact(n - 1); fact(10) is 10! = 3628800.
            body.pushString("n").op(ActionCode::GetVariable).op(ActionCode::Decrement).pushNumber(1).pushString("fact")
                .op(ActionCode::CallFunction).op(ActionCode::Multiply).op(ActionCode::Return);
            QTest::newRow("recursion") << ActionWriter().defineFunction("fact", {"n"}, body).call("fact", {10.0}) << "3628800";
        }
        // InitArray pops the count, then the elements, the first popped being the first element,
        // so 3, 2, 1, 3 builds [1, 2, 3], which join("-") turns into 1-2-3.
        QTest::newRow("array join") << ActionWriter().pushString("-").pushNumber(1).pushString("a").op(ActionCode::InitArray)
                .op(ActionCode::Pop).pushNumber(3).pushNumber(2).pushNumber(1).pushNumber(3).op(ActionCode::InitArray)
                .pushString("arr").op(ActionCode::StackSwap).op(ActionCode::SetVariable)
                .callMethod("arr", "join", {std::string("-")}) << "1-2-3";
        // InitObject takes name and value pairs and then their count: "k", 5, 1 builds { k: 5 }.
        QTest::newRow("object member") << ActionWriter().pushString("k").pushNumber(5).pushNumber(1).op(ActionCode::InitObject)
                .pushString("k").op(ActionCode::GetMember) << "5";
        {
            ActionWriter inside; // tmp = k, k found on the with object
            inside.pushString("tmp").pushString("k").op(ActionCode::GetVariable).op(ActionCode::SetVariable);
            // tmp is read after the with block ends, so it holds the k found on the object, "in".
            QTest::newRow("with") << ActionWriter().pushString("k").pushString("in").pushNumber(1).op(ActionCode::InitObject)
                    .with(inside).pushString("tmp").op(ActionCode::GetVariable) << "in";
        }
        // max(3, 9, 4) is 9 and floor(2.7) is 2, so the sum is 11.
        QTest::newRow("Math") << ActionWriter().callMethod("Math", "max", {3.0, 9.0, 4.0}).callMethod("Math", "floor", {2.7})
                .op(ActionCode::Add2) << "11";
        // CallMethod pops the method name, then the object, then the argument count: here zero
        // arguments on the string "Flash".
        QTest::newRow("string method") << ActionWriter().pushNumber(0).pushString("Flash").pushString("toUpperCase")
                .op(ActionCode::CallMethod) << "FLASH";
        {
            ActionWriter w; // function C() {} ; new C() instanceof C
            w.defineFunction("C", {}, ActionWriter());
            // NewObject builds a C with 0 arguments; InstanceOf then tests the new object against
            // C itself.
            w.pushNumber(0).pushString("C").op(ActionCode::NewObject).pushString("C").op(ActionCode::GetVariable).op(ActionCode::InstanceOf);
            QTest::newRow("instanceof") << w << "true";
        }
        {
            // function mk() { var n = 5; return function () { return n } }  mk()()
            ActionWriter inner;
            inner.pushString("n").op(ActionCode::GetVariable).op(ActionCode::Return);
            ActionWriter outer;
            // DefineLocal makes n local to mk, and the unnamed DefineFunction leaves the inner
            // function on the stack for Return.
            outer.pushString("n").pushNumber(5).op(ActionCode::DefineLocal).defineFunction("", {}, inner).op(ActionCode::Return);
            // mk() leaves the inner function; pushing 0 and swapping puts the count beneath it,
            // and an undefined method name makes CallMethod call the function itself, which must
            // still find n = 5.
            QTest::newRow("a closure keeps its scope") << ActionWriter().defineFunction("mk", {}, outer).call("mk", {})
                    .pushNumber(0).op(ActionCode::StackSwap).pushUndefined().op(ActionCode::CallMethod) << "5";
        }
        {
            // function f(a) { return arguments.length + a }  f(10, 20, 30)
            ActionWriter body;
            // Three arguments are passed but only a is named: arguments.length 3 plus a 10 gives
            // 13.
            body.pushString("arguments").op(ActionCode::GetVariable).pushString("length").op(ActionCode::GetMember)
                .pushString("a").op(ActionCode::GetVariable).op(ActionCode::Add2).op(ActionCode::Return);
            QTest::newRow("arguments") << ActionWriter().defineFunction("f", {"a"}, body).call("f", {10.0, 20.0, 30.0}) << "13";
        }
        {
            // try { [body] } catch (e) { tmp = e }, the try block jumping over the catch as compilers write it
            auto tryCatch = [](ActionWriter body) {
                ActionWriter handler;
                handler.pushString("tmp").pushString("e").op(ActionCode::GetVariable).op(ActionCode::SetVariable);
                // skip is the handler's size; the Jump appended to the body uses it, so a body
                // that ends normally lands past the catch.
                const size_t skip = handler.bytes().size();
                body.record(ActionCode::Jump, {uint8_t(skip), uint8_t(skip >> 8)});
                // trySize is measured after the Jump is appended, so the try block includes it.
                const size_t trySize = body.bytes().size();
                ActionWriter w;
                // The Try record carries the try and catch sizes low byte first, a finally size of
                // 0, and the catch variable name "e", ending in a zero byte.
                w.record(ActionCode::Try, {1, uint8_t(trySize), uint8_t(trySize >> 8), uint8_t(skip), uint8_t(skip >> 8), 0, 0, 'e', 0});
                w.raw(body.bytes()).raw(handler.bytes()).pushString("tmp").op(ActionCode::GetVariable);
                return w;
            };
            QTest::newRow("try, throw, catch") << tryCatch(ActionWriter().pushString("boom").op(ActionCode::Throw)) << "boom";
            // The body sets tmp itself and its Jump skips the handler, so tmp stays "fine".
            QTest::newRow("try without a throw skips the catch")
                << tryCatch(ActionWriter().pushString("tmp").pushString("fine").op(ActionCode::SetVariable)) << "fine";
        }
        // A dotted path reads a clip's property through GetVariable; r was placed at x = 100.
        QTest::newRow("a clip's property by path") << ActionWriter().pushString("_root.r._x").op(ActionCode::GetVariable) << "100";
    }

    void language()
    {
        QFETCH(ActionWriter, expression);
        QFETCH(QString, expected);
        // Every row runs inside the standard stage, so rows that name r or _root reach the placed
        // clip, and the script must end with no stop reason.
        MovieBuilder b = stage();
        addScript(b, showing(expression));
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        QCOMPARE(l->out(), expected);
    }

    // Each bad script stops within its budget; what it did before stays, the drawing draws.
    void badScriptsStop_data()
    {
        QTest::addColumn<ActionWriter>("bad");
        QTest::addColumn<script::Stop>("stop");
        // "before" when the bad code stops the script, "after" when the script runs to its end.
        QTest::addColumn<QString>("expected");
        {
            ActionWriter w;
            // The jump's target is a position in this writer, so 0 is the jump itself: it loops
            // until the instruction budget runs out.
            w.jump(ActionCode::Jump, 0);
            QTest::newRow("endless loop") << w << script::Stop::Instructions << "before";
        }
        {
            ActionWriter body;
            // f calls itself with no base case, so only the call-depth limit ends it.
            body.call("f", {}).op(ActionCode::Return);
            QTest::newRow("endless recursion") << ActionWriter().defineFunction("f", {}, body).call("f", {}) << script::Stop::CallDepth << "before";
        }
        {
            ActionWriter w; // s = "x"; for (;;) s = s + s  (100 MB and more)
            // Starting from 10 characters and doubling each turn, the string passes 100 million
            // characters after 24 turns: 10 × 2^24 = 167,772,160.
            w.pushString("s").pushString("xxxxxxxxxx").op(ActionCode::SetVariable);
            const size_t loop = w.here();
            w.pushString("s").pushString("s").op(ActionCode::GetVariable).pushString("s").op(ActionCode::GetVariable)
                .op(ActionCode::Add2).op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            QTest::newRow("a 100 MB string") << w << script::Stop::StringSize << "before";
        }
        // The two bytes are the offset, low byte first as in the Try record of language_data:
        // 0x03E8 is 1000, far past this short code.
        QTest::newRow("jump outside the code") << ActionWriter().record(ActionCode::Jump, {0xE8, 0x03}) << script::Stop::BadJump << "before";
        // 0x8000 read as a signed 16-bit offset is −32768, which lands before the start of the
        // code.
        QTest::newRow("jump backwards out of the code") << ActionWriter().record(ActionCode::Jump, {0x00, 0x80}) << script::Stop::BadJump << "before";
        // Offset 1 lands one byte inside the push record that follows, not on a record boundary.
        QTest::newRow("jump into the middle of a record")
            << ActionWriter().record(ActionCode::Jump, {0x01, 0x00}).pushNumber(1) << script::Stop::BadJump << "before";
        // Index 300 past a one-entry pool pushes undefined, which the Pop discards, so the script
        // runs on to "after".
        QTest::newRow("constant-pool index past the pool") << ActionWriter().constantPool({"a"}).pushConstant(300).op(ActionCode::Pop)
                                                           << script::Stop::None << "after";
        // Two Pops on an empty stack, Add2 of two undefined values, then a Pop: none of it stops
        // the script.
        QTest::newRow("pop from an empty stack") << ActionWriter().op(ActionCode::Pop).op(ActionCode::Pop).op(ActionCode::Add2).op(ActionCode::Pop)
                                                 << script::Stop::None << "after";
        {
            ActionWriter w; // for (;;) push 1
            // Each turn pushes 1 and jumps back to the push, so the stack grows until its limit.
            w.pushNumber(1).jump(ActionCode::Jump, 0);
            QTest::newRow("a stack that only grows") << w << script::Stop::Stack << "before";
        }
        {
            ActionWriter w; // a = []; a.length = 1e9
            w.pushString("a").pushNumber(0).op(ActionCode::InitArray).op(ActionCode::SetVariable);
            // Setting length to 1e9 asks for a billion cells, which the cell limit refuses.
            w.setMember("a", "length", 1e9);
            QTest::newRow("an array of a billion elements") << w << script::Stop::Cells << "before";
        }
        {
            ActionWriter w; // for (i = 0; i < 1e6; i++) duplicateMovieClip("r", "d" + i, i)
            w.setVariable("i", 0);
            const size_t loop = w.here();
            w.pushString("i").op(ActionCode::GetVariable).pushNumber(1e6).op(ActionCode::Less2).op(ActionCode::Not);
            const size_t exit = w.jumpForward(ActionCode::If);
            // CloneSprite takes the target "r", the name "d" + i and the depth i + 16384, so each
            // copy gets its own depth; the object limit stops the loop before it ends.
            w.pushString("r").pushString("d").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Add2)
                .pushString("i").op(ActionCode::GetVariable).pushNumber(16384).op(ActionCode::Add2).op(ActionCode::CloneSprite);
            w.pushString("i").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Increment).op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            w.land(exit);
            QTest::newRow("duplicateMovieClip a million times") << w << script::Stop::Objects << "before";
        }
        {
            ActionWriter body; // return a + 1
            body.pushString("a").op(ActionCode::GetVariable).pushNumber(1).op(ActionCode::Add2).op(ActionCode::Return);
            // 52,000 turns of 19 actions come to 988,000 actions, and the row still expects the
            // script to finish with no stop.
            ActionWriter w; // for (i = 0; i < 52000; i = f(i)) {}: calls free what they made (19 actions a turn)
            w.defineFunction("f", {"a"}, body).setVariable("i", 0);
            const size_t loop = w.here();
            w.pushString("i").op(ActionCode::GetVariable).pushNumber(52000).op(ActionCode::Less2).op(ActionCode::Not);
            const size_t exit = w.jumpForward(ActionCode::If);
            w.pushString("i").pushString("i").op(ActionCode::GetVariable).pushNumber(1).pushString("f").op(ActionCode::CallFunction)
                .op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            w.land(exit);
            QTest::newRow("a function called 52,000 times runs to its end") << w << script::Stop::None << "after";
        }
        // The push record ends before its value is complete, so the script stops as malformed.
        QTest::newRow("a push cut short") << ActionWriter().record(ActionCode::Push, {7, 1}) << script::Stop::Malformed << "before";
        // Nothing catches the thrown 1, so the script stops and "after" is never written.
        QTest::newRow("an exception nobody catches") << ActionWriter().pushNumber(1).op(ActionCode::Throw) << script::Stop::Thrown << "before";
    }

    void badScriptsStop()
    {
        QFETCH(ActionWriter, bad);
        QFETCH(script::Stop, stop);
        QFETCH(QString, expected);
        MovieBuilder b = stage();
        // Jumps are relative to their record: the row's code works after another.
        ActionWriter w = setOut("before");
        // The markers bracket the bad code: "before" stays when the bad code stops the script,
        // "after" replaces it when the script runs to its end.
        w.raw(bad.bytes()).raw(setOut("after").bytes());
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, stop);
        QCOMPARE(l->out(), expected);
        // Whatever the stop, the instruction count must stay within the default budget's limit.
        QVERIFY(l->outcome().instructions <= script::Budget{}.instructions);
        // A stop must not undo frame 1: r still exists, nodes stay within Movie::maxNodes, and the
        // square still draws red at 120, 120.
        QVERIFY(l->drawing.exists(QStringLiteral("r")));
        QVERIFY(l->drawing.movie()->nodeCount() <= Movie::maxNodes);
        const QImage image = renderDrawing(l->drawing, QSize(200, 150));
        QCOMPARE(pixelAtStage(l->drawing, image, {120, 120}), QColor(Qt::red));
    }

    // A goto shows the frame it names as the first, and that frame's script runs.
    void timeline_data()
    {
        QTest::addColumn<ActionWriter>("frameOne");
        QTest::addColumn<QString>("shown");    // the object that must be there
        QTest::addColumn<QString>("absent");   // and the one that must not
        QTest::addColumn<QString>("expected"); // out.text
        // Stop keeps frame 1, and frame 3's script never runs, so out stays empty.
        QTest::newRow("stop stays on frame 1") << ActionWriter().op(ActionCode::Stop) << "one" << "three" << "";
        // gotoFrame counts from 0, so 2 is frame 3; GotoFrame2 takes its number from the stack
        // counted from 1, so 3 is frame 3 as well.
        QTest::newRow("gotoAndStop(3)") << ActionWriter().gotoFrame(2) << "three" << "one" << "frame 3";
        QTest::newRow("gotoAndPlay(3) by value") << ActionWriter().pushNumber(3).record(ActionCode::GotoFrame2, {1}) << "three" << "one" << "frame 3";
        // The label "end" is written as a zero-terminated name; the movie attaches it to frame 3.
        QTest::newRow("gotoAndStop by label") << ActionWriter().record(ActionCode::GoToLabel, {'e', 'n', 'd', 0}) << "three" << "one" << "frame 3";
        QTest::newRow("nextFrame") << ActionWriter().op(ActionCode::NextFrame) << "two" << "one" << "frame 2";
        QTest::newRow("prevFrame on frame 1 stays") << ActionWriter().op(ActionCode::PrevFrame) << "one" << "two" << "";
        // The movie has three frames, so frame index 9 is ignored and frame 1 stays.
        QTest::newRow("a frame past the last stays") << ActionWriter().gotoFrame(9) << "one" << "three" << "";
        QTest::newRow("a cycle between frames 1 and 2 ends") << ActionWriter().pushNumber(2).record(ActionCode::GotoFrame2, {1})
                                                            << "out" << "three" << "frame 2";
    }

    void timeline()
    {
        QFETCH(ActionWriter, frameOne);
        QFETCH(QString, shown);
        QFETCH(QString, absent);
        QFETCH(QString, expected);
        // The cycle row is recognised by its data tag, so renaming that row changes the movie
        // built for it.
        const bool cycle = QByteArray(QTest::currentDataTag()).contains("cycle");
        // Three frames: frame 1 places "one", frame 2 removes it and places "two", frame 3 removes
        // "two" and places "three"; each later frame's script writes its name into out.
        MovieBuilder b(200, 150, white);
        b.add(MovieBuilder::place(1, b.textField(100, 20, ""), "out"));
        const uint16_t shape = b.polygon(square(0, 0, 40), red, std::nullopt);
        b.add(MovieBuilder::place(2, shape, "one"));
        addScript(b, frameOne);
        b.add(swf::Tag{swf::ShowFrame{}});
        b.add(swf::Tag{swf::RemoveObject{2, std::nullopt, 2}});
        b.add(MovieBuilder::place(3, shape, "two"));
        ActionWriter two = setOut("frame 2");
        // Only in the cycle row: frame 2 sends the movie back to frame 1 by GotoFrame2.
        if (cycle)
            two.pushNumber(1).record(ActionCode::GotoFrame2, {1});
        addScript(b, two);
        b.add(swf::Tag{swf::ShowFrame{}});
        // The label comes after the second ShowFrame, so it names frame 3.
        b.add(swf::Tag{swf::FrameLabel{"end", false}});
        b.add(swf::Tag{swf::RemoveObject{2, std::nullopt, 3}});
        b.add(MovieBuilder::place(4, shape, "three"));
        addScript(b, setOut("frame 3"));
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        QVERIFY2(l->drawing.exists(shown), qPrintable(shown));
        QVERIFY2(!l->drawing.exists(absent), qPrintable(absent));
        // out is not compared for the cycle row; only the shown and absent objects tell where the
        // run ended.
        if (!cycle)
            QCOMPARE(l->out(), expected);
        // Even the cycle between frames 1 and 2 must end well under 100,000 instructions.
        QVERIFY(l->outcome().instructions < 100000);
    }

    void spriteTimeline()
    {
        // A sprite's own frame-1 script sends it to its frame 2.
        MovieBuilder b(200, 150, white);
        const uint16_t shape = b.polygon(square(0, 0, 40), red, std::nullopt);
        swf::DefineSprite s;
        // The sprite gets its own id; its six tags form two frames, each ended by ShowFrame.
        s.id = b.newId();
        s.frameCount = 2;
        // Frame 1's gotoFrame(1) counts from 0, so it targets the sprite's frame 2, where "first"
        // is removed and "second" placed.
        s.tags = {{MovieBuilder::place(1, shape, "first")}, {swf::DoAction{ActionWriter().gotoFrame(1).finished()}}, {swf::ShowFrame{}},
                  {swf::RemoveObject{2, std::nullopt, 1}}, {MovieBuilder::place(2, shape, "second")}, {swf::ShowFrame{}}};
        b.add(swf::Tag{s});
        b.add(MovieBuilder::place(1, s.id, "clip"));
        auto l = load(b.finish());
        QVERIFY(l);
        // The sprite's children are found by dotted path from its placed name "clip".
        QVERIFY(l->drawing.exists(QStringLiteral("clip.second")));
        QVERIFY(!l->drawing.exists(QStringLiteral("clip.first")));
    }

    void properties_data()
    {
        QTest::addColumn<ActionWriter>("script");
        QTest::addColumn<QRectF>("bounds"); // of "r", stage pixels
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("expected");
        // r's untouched bounds, for rows that change no geometry.
        const QRectF at(100, 100, 40, 40);
        QTest::newRow("_x, _y") << ActionWriter().setMember("r", "_x", 20).setMember("r", "_y", 30) << QRectF(20, 30, 40, 40) << true << "";
        // SetProperty takes target, property index and value; index 2 is the _xscale the row
        // names, and 200 % doubles the width to 80.
        QTest::newRow("_xscale by SetProperty") << ActionWriter().pushString("r").pushNumber(2).pushNumber(200).op(ActionCode::SetProperty)
                                                << QRectF(100, 100, 80, 40) << true << "";
        QTest::newRow("_width") << ActionWriter().setMember("r", "_width", 10) << QRectF(100, 100, 10, 40) << true << "";
        // Rotating 90° about the sprite's origin at 100, 100 turns the square's x range 0 to 40
        // into −40 to 0 and its y range into 0 to 40, so the bounds start at x = 60.
        QTest::newRow("_rotation") << ActionWriter().setMember("r", "_rotation", 90) << QRectF(60, 100, 40, 40) << true << "";
        QTest::newRow("_visible") << ActionWriter().setMember("r", "_visible", 0) << at << false << "";
        // Property index 9 is the _height the row names; the square is 40 high.
        QTest::newRow("_height by GetProperty")
            << showing(ActionWriter().pushString("r").pushNumber(9).op(ActionCode::GetProperty)) << at << true << "40";
        // _target gives the clip's slash path, "/r".
        QTest::newRow("_name and _target") << showing(ActionWriter().pushString("r._target").op(ActionCode::GetVariable)) << at << true << "/r";
        QTest::newRow("_alpha read back") << ActionWriter().setMember("r", "_alpha", 50).raw(showing(
            ActionWriter().pushString("r._alpha").op(ActionCode::GetVariable)).bytes()) << at << true << "50";
    }

    void properties()
    {
        QFETCH(ActionWriter, script);
        QFETCH(QRectF, bounds);
        QFETCH(bool, visible);
        QFETCH(QString, expected);
        MovieBuilder b = stage();
        addScript(b, script);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        const QRectF got = l->drawing.bounds(QStringLiteral("r"));
        // bounds() is in twips, 20 to a pixel, so the expected rectangle is scaled: 100, 100, 40,
        // 40 becomes 2000, 2000, 800, 800, and each edge may be off by less than 2 twips.
        const QRectF want(bounds.topLeft() * 20, bounds.size() * 20);
        QVERIFY2(std::abs(got.left() - want.left()) < 2 && std::abs(got.top() - want.top()) < 2 && std::abs(got.width() - want.width()) < 2
                     && std::abs(got.height() - want.height()) < 2,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.left()).arg(got.top()).arg(got.width()).arg(got.height())));
        QCOMPARE(l->drawing.isVisible(QStringLiteral("r")), visible);
        QCOMPARE(l->out(), expected);
    }

    // What scripts paint: the drawing API, Color and text-field boxes, as pixels.
    void painting_data()
    {
        QTest::addColumn<ActionWriter>("script");
        QTest::addColumn<QPointF>("at"); // stage pixels
        QTest::addColumn<QColor>("colour");
        ActionWriter fill;
        // Fill 0x3366CC from 10, 10 to 60, 10, then a curve to 10, 60 controlled by 60, 60;
        // endFill closes the shape back to its start.
        fill.callMethod("_root", "createEmptyMovieClip", {std::string("d"), 5.0}).op(ActionCode::Pop)
            .callMethod("d", "beginFill", {double(0x3366CC), 100.0}).op(ActionCode::Pop)
            .callMethod("d", "moveTo", {10.0, 10.0}).op(ActionCode::Pop)
            .callMethod("d", "lineTo", {60.0, 10.0}).op(ActionCode::Pop)
            .callMethod("d", "curveTo", {60.0, 60.0, 10.0, 60.0}).op(ActionCode::Pop)
            .callMethod("d", "endFill", {}).op(ActionCode::Pop);
        // 30, 30 lies inside the filled shape; 5, 30 lies left of its x = 10 edge, on the white
        // stage.
        QTest::newRow("beginFill, lineTo, curveTo, endFill") << fill << QPointF(30, 30) << QColor(0x33, 0x66, 0xCC);
        QTest::newRow("outside the fill") << fill << QPointF(5, 30) << QColor(Qt::white);
        ActionWriter line;
        // A 6-pixel green line along y = 130 from x 10 to 190; 50, 130 sits on it.
        line.callMethod("_root", "createEmptyMovieClip", {std::string("d"), 5.0}).op(ActionCode::Pop)
            .callMethod("d", "lineStyle", {6.0, double(0x008000), 100.0}).op(ActionCode::Pop)
            .callMethod("d", "moveTo", {10.0, 130.0}).op(ActionCode::Pop)
            .callMethod("d", "lineTo", {190.0, 130.0}).op(ActionCode::Pop);
        QTest::newRow("lineStyle") << line << QPointF(50, 130) << QColor(0, 0x80, 0);
        ActionWriter gradient; // a linear gradient red to blue over the box 50, 0, 100, 150: pure colours pad either side
        gradient.callMethod("_root", "createEmptyMovieClip", {std::string("g"), 5.0}).op(ActionCode::Pop);
        // Six name and value pairs: the box matrix with x 50, y 0, width 100, height 150 and
        // rotation 0.
        gradient.pushString("matrixType").pushString("box").pushString("x").pushNumber(50).pushString("y").pushNumber(0)
            .pushString("w").pushNumber(100).pushString("h").pushNumber(150).pushString("r").pushNumber(0).pushNumber(6)
            .op(ActionCode::InitObject);
        // InitArray's first popped element comes first, so these build ratios [0, 255], alphas
        // [100, 100] and colours [0xFF0000, 0x0000FF]: red at the left end, blue at the right.
        gradient.pushNumber(255).pushNumber(0).pushNumber(2).op(ActionCode::InitArray);     // ratios
        gradient.pushNumber(100).pushNumber(100).pushNumber(2).op(ActionCode::InitArray);   // alphas
        gradient.pushNumber(0x0000FF).pushNumber(0xFF0000).pushNumber(2).op(ActionCode::InitArray); // colours
        // Arguments are pushed last to first, so the 5 arguments reach beginGradientFill in the
        // order "linear", colours, alphas, ratios, matrix.
        gradient.pushString("linear").pushNumber(5).pushString("g").op(ActionCode::GetVariable).pushString("beginGradientFill")
            .op(ActionCode::CallMethod).op(ActionCode::Pop);
        // The fill covers the whole stage but the ramp only x 50 to 150, so 20 and 180 lie in the
        // pure colours on either side.
        for (const auto &[x, y] : std::vector<std::pair<double, double>>{{0, 0}, {200, 0}, {200, 150}, {0, 150}})
            gradient.callMethod("g", x == 0 && y == 0 ? "moveTo" : "lineTo", {x, y}).op(ActionCode::Pop);
        gradient.callMethod("g", "endFill", {}).op(ActionCode::Pop);
        QTest::newRow("beginGradientFill: red on the left") << gradient << QPointF(20, 75) << QColor(255, 0, 0);
        QTest::newRow("beginGradientFill: blue on the right") << gradient << QPointF(180, 75) << QColor(0, 0, 255);
        ActionWriter cleared = fill;
        // clear() removes the fill, so 30, 30 shows the stage again.
        cleared.callMethod("d", "clear", {}).op(ActionCode::Pop);
        QTest::newRow("clear") << cleared << QPointF(30, 30) << QColor(Qt::white);
        ActionWriter colour; // new Color(r).setRGB(0x0000FF)
        // new Color with the clip r as its one argument, stored in c; setRGB(0x0000FF) turns the
        // red square blue.
        colour.pushString("r").op(ActionCode::GetVariable).pushNumber(1).pushString("Color").op(ActionCode::NewObject)
            .pushString("c").op(ActionCode::StackSwap).op(ActionCode::SetVariable)
            .callMethod("c", "setRGB", {double(0x0000FF)}).op(ActionCode::Pop);
        QTest::newRow("Color.setRGB") << colour << QPointF(120, 120) << QColor(Qt::blue);
        ActionWriter transform; // new Color(r).setTransform({rb: 0, ra: 0, gb: 255, ga: 0})
        // The transform object holds ra 0, ga 0 and gb 255: red is multiplied away and green
        // offset to full, so 255, 0, 0 becomes 0, 255, 0.
        transform.pushString("r").op(ActionCode::GetVariable).pushNumber(1).pushString("Color").op(ActionCode::NewObject)
            .pushString("c").op(ActionCode::StackSwap).op(ActionCode::SetVariable)
            .pushString("ra").pushNumber(0).pushString("ga").pushNumber(0).pushString("gb").pushNumber(255).pushNumber(3)
            .op(ActionCode::InitObject).pushNumber(1).pushString("c").op(ActionCode::GetVariable).pushString("setTransform")
            .op(ActionCode::CallMethod).op(ActionCode::Pop);
        QTest::newRow("Color.setTransform") << transform << QPointF(120, 120) << QColor(0, 255, 0);
        ActionWriter mask; // a circle drawn by script masks the square: its corner is cut away
        // The mask clip m is a black rectangle over x 130 to 140 and y 100 to 140, inside the
        // square's right edge.
        mask.callMethod("_root", "createEmptyMovieClip", {std::string("m"), 5.0}).op(ActionCode::Pop)
            .callMethod("m", "beginFill", {0.0, 100.0}).op(ActionCode::Pop)
            .callMethod("m", "moveTo", {130.0, 100.0}).op(ActionCode::Pop)
            .callMethod("m", "lineTo", {140.0, 100.0}).op(ActionCode::Pop)
            .callMethod("m", "lineTo", {140.0, 140.0}).op(ActionCode::Pop)
            .callMethod("m", "lineTo", {130.0, 140.0}).op(ActionCode::Pop)
            .callMethod("m", "endFill", {}).op(ActionCode::Pop);
        // r.setMask(m): the square shows only where m covers it, so 110, 120 is white and 135, 120
        // red.
        mask.pushString("m").op(ActionCode::GetVariable).pushNumber(1).pushString("r").op(ActionCode::GetVariable)
            .pushString("setMask").op(ActionCode::CallMethod).op(ActionCode::Pop);
        QTest::newRow("setMask: outside the mask") << mask << QPointF(110, 120) << QColor(Qt::white);
        QTest::newRow("setMask: inside the mask") << mask << QPointF(135, 120) << QColor(Qt::red);
        ActionWriter unmasked = mask; // r.setMask(null): the square whole, and the mask drawn again
        // setMask(null) ends the masking: the square is whole at 110, 120, and m itself draws
        // black at 135, 102.
        unmasked.pushNull().pushNumber(1).pushString("r").op(ActionCode::GetVariable).pushString("setMask")
            .op(ActionCode::CallMethod).op(ActionCode::Pop);
        QTest::newRow("setMask(null): the square whole again") << unmasked << QPointF(110, 120) << QColor(Qt::red);
        QTest::newRow("setMask(null): the mask shows again") << unmasked << QPointF(135, 102) << QColor(Qt::black);
        ActionWriter box;
        // out sits at the stage origin, 100 by 20 pixels, so 50, 10 falls inside its box.
        box.setMember("out", "background", 1).setMember("out", "backgroundColor", double(0xFFCC00));
        QTest::newRow("TextField background") << box << QPointF(50, 10) << QColor(0xFF, 0xCC, 0);
    }

    void painting()
    {
        QFETCH(ActionWriter, script);
        QFETCH(QPointF, at);
        QFETCH(QColor, colour);
        MovieBuilder b = stage();
        addScript(b, script);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        // Each row renders the 200×150 stage after the script and reads one stage point.
        const QImage image = renderDrawing(l->drawing, QSize(200, 150));
        QCOMPARE(pixelAtStage(l->drawing, image, at), colour);
    }

    // A field named by a variable shows the value a script gives the variable; HTML set by a
    // script reads back as its plain text.
    void fieldsFollowScripts()
    {
        MovieBuilder b = stage();
        swf::DefineEditText t;
        t.id = b.newId();
        // A read-only field 80 by 20 pixels bound to the variable score, placed at 0, 50 as
        // scoreField.
        t.bounds = {swf::Twips(0), swf::Twips::fromPixels(80), swf::Twips(0), swf::Twips::fromPixels(20)};
        t.flags = swf::DefineEditText::ReadOnly;
        t.variableName = "score";
        b.add(swf::Tag{t});
        b.add(MovieBuilder::place(5, t.id, "scoreField", MovieBuilder::at(0, 50)));
        ActionWriter w;
        // Setting score to 42 must update the bound field's text to "42".
        w.setVariable("score", 42);
        // With html on, the tags of htmlText are dropped and &amp; becomes &, so out.text reads
        // "big & small"; the "!" appended by Add2 shows the value read back joins as text.
        w.setMember("out", "html", 1).setMember("out", "htmlText", "<b>big</b> &amp; small");
        w.raw(showing(ActionWriter().pushString("out.text").op(ActionCode::GetVariable).pushString("!").op(ActionCode::Add2)).bytes());
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->drawing.fieldText(QStringLiteral("scoreField")), QStringLiteral("42"));
        QCOMPARE(l->out(), QStringLiteral("big & small!"));
    }

    // attachMovie places an exported symbol; duplicateMovieClip copies a placed clip with its
    // place; both are found by their new names.
    void attachAndDuplicate()
    {
        MovieBuilder b = stage();
        // A 20-pixel blue square inside a sprite exported as "Blue".
        const uint16_t shape = b.polygon(square(0, 0, 20), Rgba{0, 0, 255, 255}, std::nullopt);
        const uint16_t symbol = b.sprite({MovieBuilder::place(1, shape)});
        b.add(swf::Tag{swf::ExportAssets{{{symbol, "Blue"}}}});
        ActionWriter w;
        w.callMethod("_root", "attachMovie", {std::string("Blue"), std::string("a1"), 3.0}).op(ActionCode::Pop);
        w.setMember("a1", "_x", 10).setMember("a1", "_y", 20);
        w.callMethod("r", "duplicateMovieClip", {std::string("r2"), 4.0}).op(ActionCode::Pop);
        w.setMember("r2", "_y", 40);
        w.callMethod("_root", "attachMovie", {std::string("NoSuchSymbol"), std::string("a2"), 5.0}).op(ActionCode::Pop);
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        // a1, moved to 10, 20, has twip bounds 200, 400, 400, 400; r2, a copy of r moved to y 40,
        // keeps x 100: 2000, 800, 800, 800.
        QCOMPARE(l->drawing.bounds(QStringLiteral("a1")), QRectF(200, 400, 400, 400));
        QCOMPARE(l->drawing.bounds(QStringLiteral("r2")), QRectF(2000, 800, 800, 800));
        QVERIFY(l->drawing.exists(QStringLiteral("r")));
        // An unknown symbol name creates nothing and does not stop the script.
        QVERIFY(!l->drawing.exists(QStringLiteral("a2")));
        const QImage image = renderDrawing(l->drawing, QSize(200, 150));
        // 20, 30 lies in a1, which covers 10 to 30 by 20 to 40.
        QCOMPARE(pixelAtStage(l->drawing, image, {20, 30}), QColor(Qt::blue));
    }

    // A clip that removes itself: what its script does next reaches nothing and breaks nothing.
    void clipRemovesItself()
    {
        MovieBuilder b = stage();
        ActionWriter w;
        w.callMethod("_root", "createEmptyMovieClip", {std::string("gone"), 3.0}).op(ActionCode::Pop);
        // g keeps a reference to the clip, so the calls after removeMovieClip go to a clip that is
        // gone.
        w.pushString("gone").op(ActionCode::GetVariable).pushString("g").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
        w.callMethod("g", "removeMovieClip", {}).op(ActionCode::Pop);
        w.callMethod("g", "lineTo", {5.0, 5.0}).op(ActionCode::Pop);
        w.callMethod("g", "gotoAndStop", {2.0}).op(ActionCode::Pop);
        w.setMember("g", "_x", 30);
        w.raw(showing(ActionWriter().pushString("g").op(ActionCode::GetVariable).pushString("_parent").op(ActionCode::GetMember)
                          .op(ActionCode::TypeOf)).bytes());
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, script::Stop::None);
        QVERIFY(!l->drawing.exists(QStringLiteral("gone")));
        // typeof g._parent is "undefined" once the clip is removed.
        QCOMPARE(l->out(), QStringLiteral("undefined"));
    }

    // The program's colour holds whatever a script did to the region.
    void programColourWins()
    {
        MovieBuilder b = stage();
        ActionWriter w;
        w.pushString("r").op(ActionCode::GetVariable).pushNumber(1).pushString("Color").op(ActionCode::NewObject)
            .pushString("c").op(ActionCode::StackSwap).op(ActionCode::SetVariable)
            .callMethod("c", "setRGB", {double(0x0000FF)}).op(ActionCode::Pop);
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        // paint is applied after the script turned r blue, and the rendered pixel must be the
        // painted colour.
        QVERIFY(l->drawing.paint(QStringLiteral("r"), qRgb(250, 200, 10)));
        const QImage image = renderDrawing(l->drawing, QSize(200, 150));
        QCOMPARE(pixelAtStage(l->drawing, image, {120, 120}), QColor(250, 200, 10));
    }

    // Nothing leaves the program; what is not known is a no-op logged once per kind.
    void refusedAndUnknown()
    {
        // static because the handler is passed as a plain function: the lambda captures nothing
        // and reaches lines directly.
        static QStringList lines;
        lines.clear();
        const auto previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { lines << m; });
        MovieBuilder b = stage();
        ActionWriter w;
        // getURL, loadMovie, loadVariables and an fscommand: none of their addresses may appear in
        // the log.
        w.getUrl("http://example.org/", "_blank");
        w.pushString("http://example.org/x.swf").pushString("_level1").record(ActionCode::GetUrl2, {0x40}); // loadMovie
        w.pushString("vars.txt").pushString("_root").record(ActionCode::GetUrl2, {0xC0});                  // loadVariables
        w.pushString("quit").pushNumber(1).op(ActionCode::FsCommand2);
        // Three calls to one unknown method must produce one log line that names it.
        for (int i = 0; i < 3; ++i)
            w.callMethod("r", "noSuchMethod", {1.0}).op(ActionCode::Pop);
        // "after" shows the script ran past every refused and unknown action.
        w.raw(setOut("after").bytes());
        addScript(b, w);
        auto l = load(b.finish());
        // The previous handler is restored before any check, so a failing QVERIFY cannot leave
        // this one installed.
        qInstallMessageHandler(previous);
        QVERIFY(l);
        QCOMPARE(l->out(), QStringLiteral("after"));
        QCOMPARE(lines.filter(QStringLiteral("noSuchMethod")).size(), 1);
        QVERIFY(lines.filter(QStringLiteral("example.org")).isEmpty());
    }

    // A script makes the later frames count, but a file of many empty frames keeps only so many
    // of their tags: frame 1 is whole, the cut is reported, and the last frame is not reached.
    void manyFramesStaySmall()
    {
        MovieBuilder b = stage();
        // Frame 1's script asks for frame 300000 by GotoFrame2 and then writes "ran"; 300000
        // ShowFrame tags follow.
        addScript(b, ActionWriter().pushNumber(300000).record(ActionCode::GotoFrame2, {0}).raw(setOut("ran").bytes()));
        for (int i = 0; i < 300000; ++i)
            b.add(swf::Tag{swf::ShowFrame{}});
        auto l = load(b.finish());
        QVERIFY(l);
        QVERIFY(l->drawing.exists(QStringLiteral("r")));
        QCOMPARE(l->out(), QStringLiteral("ran"));
        // The cut is reported through problem(), which must mention a limit.
        QVERIFY2(l->drawing.problem().contains(QStringLiteral("limit")), qPrintable(l->drawing.problem()));
    }

    // A drawing without scripts is built as before: nothing runs.
    void noScriptNoRun()
    {
        // The stage movie holds no DoAction tag, so outcome().ran must be false.
        auto l = load(stage().finish());
        QVERIFY(l);
        QVERIFY(!l->outcome().ran);
    }
};

QTEST_MAIN(TestScripts)
#include "tst_scripts.moc"
