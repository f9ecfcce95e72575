// The school's configuration folders: which folders are looked at and which file wins.

#include "state/SystemSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A failing QVERIFY here returns only from this helper, not from the calling test; the failure is
// still recorded, but the test goes on.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Both tests build their expected paths with this helper, so the folder a root maps to is written
// down in one place.
QString tingoloFolder(const QString &root) { return root + QStringLiteral("/ImpostazioniProgrammiVelmora/Tingolo"); }

} // namespace

class TestSystemSettings : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Runs after every data row as well as after every test, so a value set by one row never
    // reaches the next. The unset row checks the default only because of this.
    void cleanup() { qunsetenv("XDG_CONFIG_DIRS"); }

    void folders_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QStringList>("roots");
        QTest::newRow("unset is /etc/xdg") << QByteArray() << QStringList{"/etc/xdg"};
        QTest::newRow("in order") << QByteArray("/a:/b") << QStringList{"/a", "/b"};
        // "rel" is relative, the empty entry between the colons is skipped, and "~/c" is not
        // absolute because "~" is never expanded. That leaves only /b.
        QTest::newRow("relative and empty entries ignored") << QByteArray("rel::/b:~/c") << QStringList{"/b"};
        QTest::newRow("a folder named twice counts once") << QByteArray("/a:/a/:/b") << QStringList{"/a", "/b"};
        QTest::newRow("only relative entries: none") << QByteArray("x:y") << QStringList{};
    }

    void folders()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QStringList, roots);
        // Only the null array leaves the variable unset. An empty but non-null value would set it
        // to the empty string, which is a different case.
        if (!variable.isNull())
            qputenv("XDG_CONFIG_DIRS", variable);
        QStringList expected;
        for (const QString &root : roots)
            expected << tingoloFolder(root);
        QCOMPARE(systemSettingsFolders(), expected);
    }

    void firstFolderHoldingTheFileWins()
    {
        const QString first = dir.filePath("first"), second = dir.filePath("second");
        makeFile(tingoloFolder(second) + "/tingolo.ini");
        makeFile(tingoloFolder(second) + "/scansione.ini");
        makeFile(tingoloFolder(first) + "/scansione.ini");
        QDir().mkpath(tingoloFolder(first) + "/bloccate.ini"); // a folder is not the file
        // first is searched before second. tingolo.ini exists only under second, so second wins;
        // scansione.ini exists under both, so first wins. cartelle.ini exists under neither, so
        // the result is empty.
        qputenv("XDG_CONFIG_DIRS", (first + ":" + second).toLocal8Bit());

        QCOMPARE(systemSettingsFile("tingolo.ini"), tingoloFolder(second) + "/tingolo.ini");
        QCOMPARE(systemSettingsFile("scansione.ini"), tingoloFolder(first) + "/scansione.ini");
        QVERIFY(systemSettingsFile("bloccate.ini").isEmpty());
        QVERIFY(systemSettingsFile("cartelle.ini").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSystemSettings)
#include "tst_systemsettings.moc"
