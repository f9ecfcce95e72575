// The manual and the teachers' guide are in the program folder as PDF, and the tool that
// writes them refuses a document whose pictures are missing.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pages of a PDF written by Qt: the /Count of its page tree; -1 when it is no PDF.
int pageCount(const QString &fileName)
{
    // The whole file is read into memory. A file that is missing or cannot be opened gives -1, so
    // any minimum-page check on it fails.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    // A file that exists but lacks the PDF header also gives -1, which keeps stray files from
    // being counted.
    if (!data.startsWith("%PDF-"))
        return -1;
    // Every node of a PDF page tree carries its own /Count of the pages beneath it, so the largest
    // one found is the root's total. For example, a root with /Count 5 over kids with /Count 3 and
    // /Count 2 yields 5. fromLatin1 maps each byte to one character, so binary streams in the file
    // cannot break the match.
    static const QRegularExpression count(QStringLiteral("/Count (\\d+)"));
    // Stays -1 when the file has no /Count at all.
    int pages = -1;
    for (auto it = count.globalMatch(QString::fromLatin1(data)); it.hasNext();)
        pages = std::max(pages, it.next().captured(1).toInt());
    return pages;
}

int runTool(const QString &input, const QString &output)
{
    QProcess tool;
    tool.start(QStringLiteral(DOCS_TOOL), {input, output});
    // Gives -1 when the tool does not finish within 60 seconds, and also when it cannot be
    // started.
    if (!tool.waitForFinished(60000))
        return -1;
    // A crash gives -1, so only a normal exit passes its own code back to the caller.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

void writeFile(const QString &name, const QByteArray &text)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void inProgramFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("minimumPages");
        // Each row names a file in the program folder and the fewest pages it must have.
        QTest::newRow("manual") << "tingolo.pdf" << 4;
        QTest::newRow("teachers' guide") << "documento.pdf" << 2;
    }
    void inProgramFolder()
    {
        QFETCH(QString, file);
        QFETCH(int, minimumPages);
        QVERIFY(pageCount(QStringLiteral(PROGRAM_DIR "/") + file) >= minimumPages);
    }

    void toolWritesPdf()
    {
        QTemporaryDir dir;
        // The picture is referenced by a relative src, so the tool must find it beside the HTML
        // file in the same temporary folder.
        writeFile(dir.filePath(QStringLiteral("prova.html")),
                  "<html><body><h1>Prova</h1><p>Un disegno.</p>"
                  "<img src=\"punto.svg\" width=\"20\" height=\"20\"></body></html>");
        writeFile(dir.filePath(QStringLiteral("punto.svg")),
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><circle cx=\"5\" cy=\"5\" "
                  "r=\"4\"/></svg>");
        QCOMPARE(runTool(dir.filePath(QStringLiteral("prova.html")), dir.filePath(QStringLiteral("prova.pdf"))), 0);
        QCOMPARE(pageCount(dir.filePath(QStringLiteral("prova.pdf"))), 1);
    }

    void toolRefusesMissingPicture()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("prova.html")),
                  "<html><body><img src=\"manca.svg\" width=\"20\" height=\"20\"></body></html>");
        // Exit code 1 is the refusal, and no partial PDF may be left behind.
        QCOMPARE(runTool(dir.filePath(QStringLiteral("prova.html")), dir.filePath(QStringLiteral("prova.pdf"))), 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("prova.pdf"))));
    }
};

QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
