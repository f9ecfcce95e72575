// tingolo-swf import: one line on success, one Italian line and exit 1 on failure, and never a
// file written (nor an older one replaced) when there is nothing to colour.
#include "ImportFixtures.h"
#include "ToolRun.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the command said, its output as text.
struct Run {
    // Stays -1 only if never set; tool always fills it from the run.
    int exitCode = -1;
    QString out, err;
};

// Runs the tool with "import" put before the given arguments, decodes standard output as UTF-8 and
// takes standard error from ToolRun's err().
Run tool(const QStringList &args)
{
    const ToolRun r = runTingoloSwf(QStringList{QStringLiteral("import")} + args);
    return {r.exitCode, QString::fromUtf8(r.out), r.err()};
}

} // namespace

// Every file the tests write goes in this temporary directory, which is removed with the test
// object.
class TestImportCommand : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Each row pairs extra options with the part of the summary line they must yield for the scan
    // fixture: --max-size 400 halves 800 × 600 to 400 × 300, and the line still names the size
    // read.
    void importsAPageAndSaysWhatItDid_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defaults") << QStringList() << ": 14 zone, 800 × 600 pixel, ";
        QTest::newRow("no outside") << QStringList{"--no-background"} << ": 13 zone, 800 × 600 pixel, ";
        QTest::newRow("scaled down") << QStringList{"--max-size", "400"} << ": 14 zone, 400 × 300 pixel (ridotta da 800 × 600), ";
    }
    void importsAPageAndSaysWhatItDid()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        const QString out = m_dir.filePath(QStringLiteral("albero.swf"));
        // Removed first, so the check that the file starts with CWS can only pass on a file this
        // run wrote.
        QFile::remove(out);
        const Run r = tool(QStringList{importFixture(QStringLiteral("albero-scan.jpg")), QStringLiteral("-o"), out} + options);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // Exactly one line of output, ending in a time in seconds.
        QCOMPARE(r.out.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.out.contains(expected), qPrintable(r.out));
        QVERIFY(r.out.trimmed().endsWith(QLatin1String(" s")));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // CWS is the signature of a zlib-compressed SWF file.
        QVERIFY(f.read(3) == "CWS");
    }

    void failuresWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        // Inputs with nothing to colour or nothing readable: a blank page, an all-black page,
        // bytes that are no picture and an empty file.
        QImage white = whitePage(300, 200);
        QImage black(300, 200, QImage::Format_RGB32);
        black.fill(Qt::black);
        QByteArray whitePng, blackPng;
        QBuffer wb(&whitePng), bb(&blackPng);
        wb.open(QIODevice::WriteOnly);
        bb.open(QIODevice::WriteOnly);
        white.save(&wb, "PNG");
        black.save(&bb, "PNG");
        QTest::newRow("all white") << whitePng << QStringList();
        QTest::newRow("all black") << blackPng << QStringList();
        QTest::newRow("not a picture") << QByteArray("ciao") << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }
    void failuresWriteNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        const QString in = m_dir.filePath(QStringLiteral("pagina.png")), out = m_dir.filePath(QStringLiteral("vecchio.swf"));
        // The input gets this row's bytes; the output path gets an older file whose content must
        // survive the failed run.
        for (const auto &[path, bytes] : {std::pair{in, content}, std::pair{out, QByteArray("older drawing")}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const Run r = tool(QStringList{in, QStringLiteral("-o"), out} + options);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // The error is one line with no newline of its own, and not empty.
        QCOMPARE(r.err.count(QLatin1Char('\n')), 0);
        QVERIFY(!r.err.isEmpty());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("older drawing"));
    }

    void wrongArgumentsShowTheUsage()
    {
        // Exit code 2 when -o is missing and when --close-gaps gets a value the tool does not
        // accept.
        QCOMPARE(tool({importFixture(QStringLiteral("albero.png"))}).exitCode, 2);
        QCOMPARE(tool({importFixture(QStringLiteral("albero.png")), QStringLiteral("-o"), m_dir.filePath(QStringLiteral("x.swf")),
                       QStringLiteral("--close-gaps"), QStringLiteral("tanti")})
                     .exitCode,
                 2);
    }
};

QTEST_MAIN(TestImportCommand)
#include "tst_import_command.moc"
