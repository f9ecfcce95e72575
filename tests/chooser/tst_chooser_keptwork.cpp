// The chooser as the child's gallery: with KeepWork each thumbnail shows the colours kept for
// its drawing; without it, or for a drawing that changed, the thumbnail stays blank.
#include "ChooserTestSetup.h"
#include "state/KeptWork.h"
#include "state/ScanOptions.h"

class TestChooserKeptWork : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

    // The thumbnail of slot 0 as shown, after the page is loaded again.
    static QImage thumbnail(ChooserTestSetup &t)
    {
        t.form->ApriFileSWF();
        return t.form->ShockwaveFlash1(0)->grab().toImage();
    }

private slots:
    void initTestCase() { setSettingsRoot(m_config.path()); }

    void thumbnailsShowTheKeptColours_data()
    {
        QTest::addColumn<int>("keepWork");
        QTest::addColumn<bool>("drawingChanged");
        QTest::addColumn<bool>("shown");
        QTest::newRow("kept") << 1 << false << true;
        QTest::newRow("option off") << 0 << false << false;
        QTest::newRow("drawing changed") << 1 << true << false;
    }
    void thumbnailsShowTheKeptColours()
    {
        QFETCH(int, keepWork);
        QFETCH(bool, drawingChanged);
        QFETCH(bool, shown);
        ChooserTestSetup t;
        QVERIFY(t.prepare(6));
        ScanOptions = {};
        ScanOptions.KeepWork = keepWork;
        QVERIFY(t.start());
        const QImage blank = thumbnail(t);
        const QString drawing = catalogueEntryPath(0);
        const QString kept = keptWorkPath(DrawingFiles[0], DrawingOrigins[0]);
        RegionColours every;
        for (int n = 1; n <= 12; ++n)
            every.insert(n, ColourNumber::fromNumber(255)); // red
        QVERIFY(writeKeptWork(drawing, kept, every).ok);
        if (drawingChanged) {
            QFile f(drawing);
            QVERIFY(f.open(QIODevice::Append));
            f.write("x");
            f.close();
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another version")));
        }
        const QImage after = thumbnail(t);
        QCOMPARE(after != blank, shown);
        ScanOptions = {};
        QDir(keptWorkFolder()).removeRecursively();
    }
};

QTEST_MAIN(TestChooserKeptWork)
#include "tst_chooser_keptwork.moc"
