// The committed fixture drawings are exactly what their generator makes.
#include "ContractFixtures.h"
#include "RenderingFixtures.h"

#include <QFile>
#include <QTest>

class TestFixtures : public QObject {
    Q_OBJECT
private slots:
    void committedFilesMatchGenerator()
    {
        // Contract fixtures live under swf/ and rendering fixtures under rendering/, each compared
        // by file name with what its generator returns.
        compare(fixtures::contractFixtures(), QStringLiteral("swf/"));
        compare(fixtures::renderingFixtures(), QStringLiteral("rendering/"));
    }

private:
    // Each generated file is read from the fixtures folder under FIXTURES_DIR and must equal the
    // generator's bytes exactly; a missing file fails with its path, and a differing one fails
    // with a message naming make_swf_fixtures.
    void compare(const std::vector<fixtures::NamedFile> &files, const QString &folder)
    {
        for (const auto &f : files) {
            QFile file(QStringLiteral(FIXTURES_DIR "/fixtures/") + folder + QString::fromStdString(f.name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const QByteArray committed = file.readAll();
            // The generator's bytes are viewed as chars so that both sides are QByteArrays
            // compared byte for byte.
            QVERIFY2(committed == QByteArray(reinterpret_cast<const char *>(f.bytes.data()), qsizetype(f.bytes.size())),
                     qPrintable(file.fileName() + QStringLiteral(" differs: run make_swf_fixtures")));
        }
    }
};

QTEST_MAIN(TestFixtures)
#include "tst_fixtures.moc"
