// Every input of the fuzzing corpus (seeds and the crashes fuzzing found) runs again here,
// through the same code as the fuzzer, on every test run.
#include "FuzzOne.h"

#include <QDir>
#include <QTest>

class TestFuzzCorpus : public QObject {
    Q_OBJECT
private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(FIXTURES_DIR "/fuzz-corpus"));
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
        fuzzOne(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    }
};

QTEST_MAIN(TestFuzzCorpus)
#include "tst_fuzzcorpus.moc"
