// The tingolo-swf command-line tool: info as JSON, render like the view, clear failures.
#include "ToolRun.h"
#include "swf/Actions.h"
#include "swf/Builder.h"
#include "view/DrawingView.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the exit code, standard output as bytes and standard error split into lines, plus err()
// for the whole text.
ToolRun tool(const QStringList &args) { return runTingoloSwf(args); }

// FIXTURES_DIR is a string macro joined at compile time with the subfolder name.
QString fixture(const char *name) { return QStringLiteral(FIXTURES_DIR "/fixtures/swf/") + QLatin1String(name); }

} // namespace

class TestTingoloSwf : public QObject {
    Q_OBJECT
private slots:
    // Covers one plain and one compressed container (CWS). The last column lists the names the
    // tool must report, in that order, in its "missing" array.
    void info_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("regions");
        QTest::addColumn<QStringList>("missing");
        QTest::newRow("three regions") << fixture("regions3.swf") << "FWS" << 400 << 3 << QStringList();
        QTest::newRow("compressed") << fixture("regions12.swf") << "CWS" << 480 << 12 << QStringList();
        QTest::newRow("no count") << fixture("nocount.swf") << "FWS" << 200 << 0 << QStringList{QStringLiteral("QuanteIstanze")};
        QTest::newRow("no line art") << fixture("masked.swf") << "FWS" << 400 << 2 << QStringList{QStringLiteral("profilo")};
    }
    void info()
    {
        QFETCH(QString, file);
        QFETCH(QString, container);
        QFETCH(int, width);
        QFETCH(int, regions);
        QFETCH(QStringList, missing);
        // Every row expects version 8, 24 frames per second and one frame, which is what the
        // builder writes by default.
        const ToolRun r = tool({QStringLiteral("info"), file});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value(QStringLiteral("container")).toString(), container);
        QCOMPARE(o.value(QStringLiteral("version")).toInt(), 8);
        QCOMPARE(o.value(QStringLiteral("stage")).toObject().value(QStringLiteral("width")).toInt(), width);
        QCOMPARE(o.value(QStringLiteral("frameRate")).toDouble(), 24.0);
        QCOMPARE(o.value(QStringLiteral("frameCount")).toInt(), 1);
        QCOMPARE(o.value(QStringLiteral("regions")).toInt(), regions);
        QStringList gotMissing;
        for (const auto &v : o.value(QStringLiteral("missing")).toArray())
            gotMissing << v.toString();
        QCOMPARE(gotMissing, missing);
        // The object list must name "matita.colore" for every fixture in the table.
        QVERIFY(o.value(QStringLiteral("objects")).toArray().contains(QStringLiteral("matita.colore")));
    }

    // What the frame-one scripts did: the actions they ran, and why they stopped when they did.
    void infoScripts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<QString>("stopped");
        const QString rendering = QStringLiteral(FIXTURES_DIR "/fixtures/rendering/");
        // An empty stopped value means the scripts gave no reason for stopping. The "no script"
        // row expects no scripts key at all.
        QTest::newRow("gotos") << rendering + QStringLiteral("script-goto.swf") << true << QString();
        QTest::newRow("no script") << rendering + QStringLiteral("gradient-ramps.swf") << false << QString();
        // "@loop" is not a file. The test builds the movie itself.
        QTest::newRow("an endless loop") << QStringLiteral("@loop") << true << QStringLiteral("too many instructions");
    }
    void infoScripts()
    {
        QFETCH(QString, file);
        QFETCH(bool, ran);
        QFETCH(QString, stopped);
        QTemporaryDir dir;
        if (file == QLatin1String("@loop")) {
            swf::MovieBuilder b(100, 100, swf::Rgba{255, 255, 255, 255});
            // The only frame script is a single jump, which the test expects to keep running until
            // the instruction limit stops it.
            b.add(swf::Tag{swf::DoAction{swf::ActionWriter().jump(swf::ActionCode::Jump, 0).finished()}});
            const swf::Bytes bytes = b.finish();
            file = dir.filePath(QStringLiteral("loop.swf"));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // f goes out of scope at the end of this block, which closes the file before the tool
            // reads it. The temporary folder lasts until the test returns.
            f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        }
        const ToolRun r = tool({QStringLiteral("info"), file});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // The scripts object appears only when frame-one scripts ran.
        QCOMPARE(o.contains(QStringLiteral("scripts")), ran);
        if (!ran)
            return;
        const QJsonObject s = o.value(QStringLiteral("scripts")).toObject();
        QVERIFY(s.value(QStringLiteral("actions")).toInt() > 0);
        QCOMPARE(s.value(QStringLiteral("stopped")).toString(), stopped);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("content"); // written to the input file when not empty
        // "@" stands for a file in a temporary folder, so "@.png" becomes that path with ".png"
        // appended. "render unreadable" writes only a signature with nothing after it, and "bad
        // paint" gives a colour that is not hex digits.
        QTest::newRow("not SWF") << QStringList{QStringLiteral("info"), QStringLiteral("@")} << QByteArray("GIF89a, not a drawing");
        QTest::newRow("missing file") << QStringList{QStringLiteral("info"), QStringLiteral("/nonexistent.swf")} << QByteArray();
        QTest::newRow("render unreadable") << QStringList{QStringLiteral("render"), QStringLiteral("@"), QStringLiteral("@.png"),
                                                          QStringLiteral("--size"), QStringLiteral("10x10")}
                                           << QByteArray("FWS");
        QTest::newRow("bad paint") << QStringList{QStringLiteral("render"), fixture("regions3.swf"), QStringLiteral("@.png"),
                                                  QStringLiteral("--size"), QStringLiteral("10x10"), QStringLiteral("--paint"),
                                                  QStringLiteral("1.i=red")}
                                   << QByteArray();
        QTest::newRow("no size") << QStringList{QStringLiteral("render"), fixture("regions3.swf"), QStringLiteral("@.png")} << QByteArray();
        QTest::newRow("unknown subcommand") << QStringList{QStringLiteral("paint")} << QByteArray();
    }
    // Every failure must give a non-zero status, an empty standard output and at least one error
    // line. info must say it in exactly one line.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("input.swf"));
        if (!content.isEmpty()) {
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Every "@" in every argument is replaced, including the one inside "@.png".
        for (QString &a : args)
            a.replace(QLatin1Char('@'), input);
        const ToolRun r = tool(args);
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.errLines.isEmpty());
        if (args.first() == QLatin1String("info"))
            QCOMPARE(r.errLines.size(), 1);
    }

    // Help and version on standard output with status 0; a mistyped option is one Italian line
    // and the usage on standard error, status 2.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outStart");
        QTest::addColumn<QString>("firstErrLine");
        // An empty outStart requires an empty standard output, and an empty firstErrLine requires
        // an empty standard error. TINGOLO_VERSION is joined in as a string literal.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Uso:\n  tingolo-swf info FILE.swf\n" << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "Uso:\n  tingolo-swf info FILE.swf\n" << QString();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "tingolo-swf " TINGOLO_VERSION "\n" << QString();
        QTest::newRow("unknown option") << QStringList{"--aiuto"} << 2 << QString() << "tingolo-swf: opzione sconosciuta «--aiuto»";
        QTest::newRow("unknown subcommand") << QStringList{"paint"} << 2 << QString() << "tingolo-swf: comando sconosciuto «paint»";
        // Without arguments the usage goes to standard error with status 2, so its first line is
        // "Uso:".
        QTest::newRow("nothing") << QStringList{} << 2 << QString() << "Uso:";
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outStart);
        QFETCH(QString, firstErrLine);
        const ToolRun r = tool(args);
        QCOMPARE(r.exitCode, exitCode);
        if (outStart.isEmpty())
            QVERIFY(r.out.isEmpty());
        else
            QVERIFY2(QString::fromUtf8(r.out).startsWith(outStart), r.out.constData());
        if (firstErrLine.isEmpty()) {
            QVERIFY2(r.errLines.isEmpty(), qPrintable(r.err()));
        } else {
            QVERIFY(!r.errLines.isEmpty());
            QCOMPARE(r.errLines.first(), firstErrLine);
            // Each error row must also print the full usage, which is detected through its import
            // line.
            QVERIFY2(r.err().contains(QStringLiteral("tingolo-swf import PICTURE")), qPrintable(r.err()));
        }
    }

    // The manual page shows every command and option the help lists, and groff has nothing
    // to say about it.
    void manPageNamesEveryCommandAndOption()
    {
        const QString page = QStringLiteral(SOURCE_DIR "/packaging/tingolo-swf.1");
        QProcess check;
        // -z throws away the output and -ww turns on every warning, so any text on standard error
        // is a warning and fails the test.
        check.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(check.readAllStandardError()), QString());
        QProcess groff;
        // The grotty flags drop escape sequences and overstriking, HY=0 turns off hyphenation and
        // LL makes lines very wide. Together they keep every command and option whole on one line
        // for the substring search below.
        groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"),
                                              QStringLiteral("-rHY=0"), QStringLiteral("-rLL=300n"), page});
        QVERIFY(groff.waitForFinished(30000));
        const QString text = QString::fromUtf8(groff.readAllStandardOutput());

        const ToolRun help = tool({QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        QStringList words;
        // Help lines that begin with two spaces and "tingolo-swf WORD" give the command names, for
        // example "tingolo-swf import".
        const QRegularExpression command(QStringLiteral("^  tingolo-swf ([a-z]+)"), QRegularExpression::MultilineOption);
        for (auto it = command.globalMatch(QString::fromUtf8(help.out)); it.hasNext();)
            words << QStringLiteral("tingolo-swf ") + it.next().captured(1);
        // The lookbehind stops a match from starting inside a word or in the middle of a dash run.
        // "--close-gaps" matches whole, while the "-run" in "re-run" is skipped.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        for (auto it = option.globalMatch(QString::fromUtf8(help.out)); it.hasNext();)
            words << it.next().captured();
        // Both patterns must find something, so an empty word list cannot pass without checking
        // anything.
        QVERIFY(words.contains(QStringLiteral("tingolo-swf import")));
        QVERIFY(words.contains(QStringLiteral("--close-gaps")));
        QStringList missing;
        for (const QString &w : words)
            if (!text.contains(w))
                missing << w;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // render draws exactly what the view shows after the same paints and hides.
    void renderMatchesView()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("out.png"));
        // The tool gets a background, paints region 2's interior orange, hides region 1 and paints
        // "profilo" blue, in that order. The view below receives the same steps in the same order.
        const ToolRun r = tool({QStringLiteral("render"), fixture("regions3.swf"), png, QStringLiteral("--size"), QStringLiteral("500x300"),
                            QStringLiteral("--background"), QStringLiteral("202020"), QStringLiteral("--paint"),
                            QStringLiteral("2.i=FF8000"), QStringLiteral("--hide"), QStringLiteral("1"), QStringLiteral("--paint"),
                            QStringLiteral("profilo=0000ff")});
        QCOMPARE(r.exitCode, 0);
        const QImage rendered(png);
        QCOMPARE(rendered.size(), QSize(500, 300));

        DrawingView view;
        view.resize(500, 300);
        QVERIFY(view.setMovie(fixture("regions3.swf")));
        view.setBGColor(QStringLiteral("202020"));
        // The protocol first names the target in QualeOggetto, and then setting
        // TestoColore.QualeColore applies the colour to it. The TSetProperty call stands for
        // --hide 1.
        view.SetVariable(QStringLiteral("QualeOggetto"), QStringLiteral("2.i"));
        view.SetVariable(QStringLiteral("TestoColore.QualeColore"), QStringLiteral("FF8000"));
        view.TSetProperty(QStringLiteral("1"), 7, QStringLiteral("0"));
        view.SetVariable(QStringLiteral("QualeOggetto"), QStringLiteral("profilo"));
        // The colour is upper-case here and lower-case on the command line, so the comparison also
        // expects case not to matter.
        view.SetVariable(QStringLiteral("TestoColore.QualeColore"), QStringLiteral("0000FF"));
        QImage expected(500, 300, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&expected);
            view.paintMovie(p, QRectF(0, 0, 500, 300));
        }
        // Every pixel must match, not just the two sampled below.
        QCOMPARE(rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
        QCOMPARE(rendered.pixelColor(250, 120), QColor(0xFF, 0x80, 0x00)); // circle centre, stage (200,120)
        // Region 1's area shows the 202020 background, because that region is hidden.
        QCOMPARE(rendered.pixelColor(125, 120), QColor(0x20, 0x20, 0x20)); // region 1 hidden
    }
};

QTEST_MAIN(TestTingoloSwf)
#include "tst_tingoloswf.moc"
