// tingolo-swf compile: writes the drawing, or for a drawing that breaks the convention says
// which element is at fault, fails and writes nothing.
#include "ToolRun.h"
#include "compiler/SvgReader.h"

#include "drawing/Drawing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every run goes through runTingoloSwf with "compile" put in front of the given arguments; the
// tests then read exitCode and err() from the returned ToolRun.
ToolRun compile(const QStringList &args) { return runTingoloSwf(QStringList{QStringLiteral("compile")} + args); }

// The folder comes from TESTS_DIR at build time, so a name such as "good.svg" maps to that
// folder's fixtures sub-folder.
QString fixture(const QString &name) { return QStringLiteral(TESTS_DIR "/fixtures/") + name; }

} // namespace

class TestCompileCommand : public QObject {
    Q_OBJECT
private slots:
    void writesTheDrawing_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QString>("regions");
        // The signature column is the first three bytes of the output: "CWS" by default and "FWS"
        // with --uncompressed. The regions column is the text the drawing's QuanteIstanze variable
        // must hold, which is the number of regions as a string.
        QTest::newRow("compressed") << "good.svg" << QStringList() << QByteArray("CWS") << "6";
        QTest::newRow("uncompressed") << "good.svg" << QStringList{QStringLiteral("--uncompressed")} << QByteArray("FWS") << "6";
        // Lines and curves longer than one edge can hold.
        QTest::newRow("A4 at 300 dpi") << "a4-300dpi.svg" << QStringList() << QByteArray("CWS") << "2";
    }
    void writesTheDrawing()
    {
        QFETCH(QString, svg);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, signature);
        QFETCH(QString, regions);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("disegno.swf"));
        const ToolRun r = compile(QStringList{fixture(svg), QStringLiteral("-o"), out} + options);
        QCOMPARE(r.exitCode, 0);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The fourth header byte is the file version, so the expected bytes are, for example,
        // "CWS" followed by the byte 8.
        QCOMPARE(file.read(4), signature + char(8));
        Drawing drawing;
        QVERIFY(drawing.load(out));
        QCOMPARE(drawing.variable(QStringLiteral("QuanteIstanze.text")), regions);
        // A successful load() is not enough on its own: an empty problem() shows that the reader
        // found nothing at fault in the written drawing.
        QVERIFY(drawing.problem().isEmpty());
    }

    void refusesBrokenDrawings_data()
    {
        QTest::addColumn<QString>("svg");
        // Rows come from every fixture SVG that the reader itself refuses, so a new broken fixture
        // is tested without a new row. Fixtures that read well are left out by the same check.
        const QDir dir(QStringLiteral(TESTS_DIR "/fixtures"));
        for (const QString &name : dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
            if (std::holds_alternative<SvgReadError>(readSvgDrawingFile(dir.filePath(name))))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
        // A path with no file must also give an SvgReadError, which the test's first QVERIFY
        // checks before the tool is run.
        QTest::newRow("missing file") << dir.filePath(QStringLiteral("nessuno.svg"));
    }
    // The message is the reader's, naming the element; an older drawing of the same name stays.
    void refusesBrokenDrawings()
    {
        QFETCH(QString, svg);
        // The expected message is taken from a direct call to the reader, so the test follows the
        // reader's wording and does not copy it.
        const auto read = readSvgDrawingFile(svg);
        QVERIFY(std::holds_alternative<SvgReadError>(read));
        const QString message = std::get<SvgReadError>(read).text();

        QTemporaryDir dir;
        const QString fresh = dir.filePath(QStringLiteral("nuovo.swf")), older = dir.filePath(QStringLiteral("vecchio.swf"));
        ToolRun r = compile({svg, QStringLiteral("-o"), fresh});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err().contains(message), qPrintable(r.err()));
        QVERIFY(!QFile::exists(fresh));
        // This check covers more than the named output: no file of any name, partial or temporary,
        // may be left in the folder after a refusal.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        QFile keep(older);
        // A file with known bytes is put at the output path. After the failed run its contents
        // must still be those three bytes, so a refused compile leaves an existing drawing
        // untouched.
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("FWS") == 3);
        keep.close();
        r = compile({svg, QStringLiteral("-o"), older});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("FWS"));
    }

    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        // The rows cover no arguments, no -o, -o with no input, and an unknown option after
        // otherwise valid arguments.
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("no output") << QStringList{fixture(QStringLiteral("good.svg"))};
        QTest::newRow("no input") << QStringList{QStringLiteral("-o"), QStringLiteral("x.swf")};
        QTest::newRow("unknown option") << QStringList{fixture(QStringLiteral("good.svg")), QStringLiteral("-o"), QStringLiteral("x.swf"),
                                                       QStringLiteral("--lzma")};
    }
    void usage()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        QProcess p;
        // The fresh folder is the working directory, so the relative "x.swf" of the rows would be
        // made there. The final check then proves that nothing was written.
        p.setWorkingDirectory(dir.path());
        // The process is started here directly, not through compile(), so that its working
        // directory can be set.
        p.start(QStringLiteral(TINGOLO_SWF_TOOL), QStringList{QStringLiteral("compile")} + args);
        QVERIFY(p.waitForFinished(30000));
        // Exit code 2 marks a usage error, apart from the 1 that refusesBrokenDrawings expects for
        // a drawing that breaks the convention.
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("usage: compile"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestCompileCommand)
#include "tst_compile_command.moc"
