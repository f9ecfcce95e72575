// Every input of a fuzzing corpus (seeds and the crashes fuzzing found) runs again here,
// through the same code as its fuzzer, on every test run: the drawing reader's corpus, with
// FUZZ_IMPORT the import engine's, with FUZZ_SCRIPT the frame-one scripts'.
#if defined(FUZZ_SCRIPT)
#include "FuzzScriptOne.h"
#define CORPUS "/fuzz-corpus-script"
#define FUZZ_ONE fuzzScriptOne
#elif defined(FUZZ_IMPORT)
#include "FuzzImportOne.h"
#define CORPUS "/fuzz-corpus-import"
#define FUZZ_ONE fuzzImportOne
#else
#include "FuzzOne.h"
#define CORPUS "/fuzz-corpus"
#define FUZZ_ONE fuzzOne
#endif

#include <QDir>
#include <QTest>

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(FIXTURES_DIR CORPUS));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            if (name != QLatin1String("README.md"))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void corpus()
    {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        FUZZ_ONE(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    }
};

QTEST_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
