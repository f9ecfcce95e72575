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

Q_DECLARE_METATYPE(ActionWriter)
Q_DECLARE_METATYPE(script::Stop)

namespace {

const Rgba white{255, 255, 255, 255};
const Rgba red{255, 0, 0, 255};

std::vector<PointPx> square(double x, double y, double size)
{
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// A 200×150 stage: the field "out" at depth 1, the red square sprite "r" (40 px, its corner at
// its origin) at 100, 100 at depth 2, then the script on frame 1.
MovieBuilder stage(uint8_t version = 8)
{
    MovieBuilder b(200, 150, white, version);
    b.add(MovieBuilder::place(1, b.textField(100, 20, ""), "out"));
    const uint16_t shape = b.polygon(square(0, 0, 40), red, std::nullopt);
    b.add(MovieBuilder::place(2, b.sprite({MovieBuilder::place(1, shape)}), "r", MovieBuilder::at(100, 100)));
    return b;
}

void addScript(MovieBuilder &b, const ActionWriter &script) { b.add(swf::Tag{swf::DoAction{script.finished()}}); }

struct Loaded {
    Drawing drawing;
    QString out() const { return drawing.fieldText(QStringLiteral("out")).value_or(QStringLiteral("<no field>")); }
    const Movie::ScriptOutcome &outcome() const { return drawing.movie()->scripts(); }
};

std::unique_ptr<Loaded> load(const swf::Bytes &file)
{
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
    w.pushString("result").op(ActionCode::StackSwap).op(ActionCode::SetVariable);
    w.pushString("out").op(ActionCode::GetVariable).pushString("text");
    w.pushString("result").op(ActionCode::GetVariable).op(ActionCode::SetMember);
    return w;
}

ActionWriter setOut(const std::string &text)
{
    ActionWriter w;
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
        QTest::addColumn<ActionWriter>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numbers add") << numbers({2, 3}).op(ActionCode::Add2) << "5";
        QTest::newRow("a string and a number join") << ActionWriter().pushString("ab").pushNumber(7).op(ActionCode::Add2) << "ab7";
        QTest::newRow("fractions") << numbers({1, 8}).op(ActionCode::Divide) << "0.125";
        QTest::newRow("less than") << numbers({1, 2}).op(ActionCode::Less2) << "true";
        QTest::newRow("equal by value") << ActionWriter().pushString("5").pushNumber(5).op(ActionCode::Equals2) << "true";
        QTest::newRow("strictly equal") << ActionWriter().pushString("5").pushNumber(5).op(ActionCode::StrictEquals) << "false";
        QTest::newRow("typeof") << ActionWriter().pushString("x").op(ActionCode::TypeOf) << "string";
        QTest::newRow("bits") << numbers({12, 10}).op(ActionCode::BitXor) << "6";
        QTest::newRow("constant pool") << ActionWriter().constantPool({"hello", "world"}).pushConstant(1) << "world";
        QTest::newRow("index past the pool is undefined")
            << ActionWriter().constantPool({"a"}).pushConstant(5).op(ActionCode::TypeOf) << "undefined";
        QTest::newRow("pop from an empty stack is undefined")
            << ActionWriter().op(ActionCode::Pop).op(ActionCode::Pop).op(ActionCode::TypeOf) << "undefined";
        QTest::newRow("SWF 4 string extract") << ActionWriter().pushString("colouring").pushNumber(3).pushNumber(4)
                .op(ActionCode::StringExtract) << "lour";
        {
            // s = 0; i = 1; while (i <= 100) { s += i; i++ } push s
            ActionWriter w;
            w.setVariable("s", 0).setVariable("i", 1);
            const size_t loop = w.here();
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
            body.pushString("a").op(ActionCode::GetVariable).pushString("b").op(ActionCode::GetVariable)
                .op(ActionCode::Multiply).pushNumber(1).op(ActionCode::Add2).op(ActionCode::Return);
            QTest::newRow("DefineFunction") << ActionWriter().defineFunction("f", {"a", "b"}, body).call("f", {6.0, 7.0}) << "43";
            QTest::newRow("DefineFunction2") << ActionWriter().defineFunction("f", {"a", "b"}, body, 2).call("f", {6.0, 7.0}) << "43";
        }
        {
            // fact(n) { if (n <= 1) return 1; return n * fact(n - 1) }
            ActionWriter body;
            body.pushString("n").op(ActionCode::GetVariable).pushNumber(1).op(ActionCode::Greater);
            const size_t more = body.jumpForward(ActionCode::If);
            body.pushNumber(1).op(ActionCode::Return);
            body.land(more);
            body.pushString("n").op(ActionCode::GetVariable);
            body.pushString("n").op(ActionCode::GetVariable).op(ActionCode::Decrement).pushNumber(1).pushString("fact")
                .op(ActionCode::CallFunction).op(ActionCode::Multiply).op(ActionCode::Return);
            QTest::newRow("recursion") << ActionWriter().defineFunction("fact", {"n"}, body).call("fact", {10.0}) << "3628800";
        }
        QTest::newRow("array join") << ActionWriter().pushString("-").pushNumber(1).pushString("a").op(ActionCode::InitArray)
                .op(ActionCode::Pop).pushNumber(3).pushNumber(2).pushNumber(1).pushNumber(3).op(ActionCode::InitArray)
                .pushString("arr").op(ActionCode::StackSwap).op(ActionCode::SetVariable)
                .callMethod("arr", "join", {std::string("-")}) << "1-2-3";
        QTest::newRow("object member") << ActionWriter().pushString("k").pushNumber(5).pushNumber(1).op(ActionCode::InitObject)
                .pushString("k").op(ActionCode::GetMember) << "5";
        {
            ActionWriter inside; // tmp = k, k found on the with object
            inside.pushString("tmp").pushString("k").op(ActionCode::GetVariable).op(ActionCode::SetVariable);
            QTest::newRow("with") << ActionWriter().pushString("k").pushString("in").pushNumber(1).op(ActionCode::InitObject)
                    .with(inside).pushString("tmp").op(ActionCode::GetVariable) << "in";
        }
        QTest::newRow("Math") << ActionWriter().callMethod("Math", "max", {3.0, 9.0, 4.0}).callMethod("Math", "floor", {2.7})
                .op(ActionCode::Add2) << "11";
        QTest::newRow("string method") << ActionWriter().pushNumber(0).pushString("Flash").pushString("toUpperCase")
                .op(ActionCode::CallMethod) << "FLASH";
        {
            ActionWriter w; // function C() {} ; new C() instanceof C
            w.defineFunction("C", {}, ActionWriter());
            w.pushNumber(0).pushString("C").op(ActionCode::NewObject).pushString("C").op(ActionCode::GetVariable).op(ActionCode::InstanceOf);
            QTest::newRow("instanceof") << w << "true";
        }
        QTest::newRow("a clip's property by path") << ActionWriter().pushString("_root.r._x").op(ActionCode::GetVariable) << "100";
    }

    void language()
    {
        QFETCH(ActionWriter, expression);
        QFETCH(QString, expected);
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
        QTest::addColumn<QString>("expected");
        {
            ActionWriter w;
            w.jump(ActionCode::Jump, 0);
            QTest::newRow("endless loop") << w << script::Stop::Instructions << "before";
        }
        {
            ActionWriter body;
            body.call("f", {}).op(ActionCode::Return);
            QTest::newRow("endless recursion") << ActionWriter().defineFunction("f", {}, body).call("f", {}) << script::Stop::CallDepth << "before";
        }
        {
            ActionWriter w; // s = "x"; for (;;) s = s + s  (100 MB and more)
            w.pushString("s").pushString("xxxxxxxxxx").op(ActionCode::SetVariable);
            const size_t loop = w.here();
            w.pushString("s").pushString("s").op(ActionCode::GetVariable).pushString("s").op(ActionCode::GetVariable)
                .op(ActionCode::Add2).op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            QTest::newRow("a 100 MB string") << w << script::Stop::StringSize << "before";
        }
        QTest::newRow("jump outside the code") << ActionWriter().record(ActionCode::Jump, {0xE8, 0x03}) << script::Stop::BadJump << "before";
        QTest::newRow("jump backwards out of the code") << ActionWriter().record(ActionCode::Jump, {0x00, 0x80}) << script::Stop::BadJump << "before";
        QTest::newRow("jump into the middle of a record")
            << ActionWriter().record(ActionCode::Jump, {0x01, 0x00}).pushNumber(1) << script::Stop::BadJump << "before";
        QTest::newRow("constant-pool index past the pool") << ActionWriter().constantPool({"a"}).pushConstant(300).op(ActionCode::Pop)
                                                           << script::Stop::None << "after";
        QTest::newRow("pop from an empty stack") << ActionWriter().op(ActionCode::Pop).op(ActionCode::Pop).op(ActionCode::Add2).op(ActionCode::Pop)
                                                 << script::Stop::None << "after";
        {
            ActionWriter w; // for (;;) push 1
            w.pushNumber(1).jump(ActionCode::Jump, 0);
            QTest::newRow("a stack that only grows") << w << script::Stop::Stack << "before";
        }
        {
            ActionWriter w; // a = []; a.length = 1e9
            w.pushString("a").pushNumber(0).op(ActionCode::InitArray).op(ActionCode::SetVariable);
            w.setMember("a", "length", 1e9);
            QTest::newRow("an array of a billion elements") << w << script::Stop::Cells << "before";
        }
        {
            ActionWriter w; // for (i = 0; i < 1e6; i++) duplicateMovieClip("r", "d" + i, i)
            w.setVariable("i", 0);
            const size_t loop = w.here();
            w.pushString("i").op(ActionCode::GetVariable).pushNumber(1e6).op(ActionCode::Less2).op(ActionCode::Not);
            const size_t exit = w.jumpForward(ActionCode::If);
            w.pushString("r").pushString("d").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Add2)
                .pushString("i").op(ActionCode::GetVariable).pushNumber(16384).op(ActionCode::Add2).op(ActionCode::CloneSprite);
            w.pushString("i").pushString("i").op(ActionCode::GetVariable).op(ActionCode::Increment).op(ActionCode::SetVariable);
            w.jump(ActionCode::Jump, loop);
            w.land(exit);
            QTest::newRow("duplicateMovieClip a million times") << w << script::Stop::Objects << "before";
        }
        QTest::newRow("a push cut short") << ActionWriter().record(ActionCode::Push, {7, 1}) << script::Stop::Malformed << "before";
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
        w.raw(bad.bytes()).raw(setOut("after").bytes());
        addScript(b, w);
        auto l = load(b.finish());
        QVERIFY(l);
        QCOMPARE(l->outcome().stop, stop);
        QCOMPARE(l->out(), expected);
        QVERIFY(l->outcome().instructions <= script::Budget{}.instructions);
        QVERIFY(l->drawing.exists(QStringLiteral("r")));
        QVERIFY(l->drawing.movie()->nodeCount() <= Movie::maxNodes);
        const QImage image = renderDrawing(l->drawing, QSize(200, 150));
        QCOMPARE(pixelAtStage(l->drawing, image, {120, 120}), QColor(Qt::red));
    }
};

QTEST_MAIN(TestScripts)
#include "tst_scripts.moc"
