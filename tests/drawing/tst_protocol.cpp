// Colour texts, region paths, click reports and region counts as the drawings expect them.
#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"

#include <QTest>

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void colourText_data()
    {
        // A colour number keeps red in its lowest byte: 16576 is 0x0040C0, so red C0, green 40,
        // blue 00 gives C04000, and 16711680, 0xFF0000, comes out as blue.
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << 255.0 << "FF0000";
        QTest::newRow("yellow") << 65535.0 << "FFFF00";
        QTest::newRow("green") << 49152.0 << "00C000";
        QTest::newRow("brown") << 16576.0 << "C04000";
        QTest::newRow("blue") << 16711680.0 << "0000FF";
        QTest::newRow("black") << 0.0 << "000000";
        QTest::newRow("white") << 16777215.0 << "FFFFFF";
        QTest::newRow("one") << 1.0 << "010000";
    }
    void colourText()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        // Both the text conversion and the QColor conversion must give the same six upper-case
        // digits; QColor::name gives '#rrggbb', so the '#' is dropped and the case raised.
        QCOMPARE(ColoreInEsadecimale(number), text);
        QCOMPARE(colourFromNumber(number).name(QColor::HexRgb).mid(1).toUpper(), text);
    }

    // The caption on a coloured box: the one of black and white with the higher contrast.
    void textReadsOnItsBox_data()
    {
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("text");
        QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("blue") << QColor(0, 0, 255) << QColor(Qt::white);
        QTest::newRow("yellow") << QColor(255, 255, 0) << QColor(Qt::black);
        // Mid grey (128) and green (0, 192, 0) take black captions; brown and pure blue take
        // white.
        QTest::newRow("bright green") << QColor(0, 192, 0) << QColor(Qt::black);
        QTest::newRow("brown") << QColor(192, 64, 0) << QColor(Qt::white);
        QTest::newRow("dark grey") << QColor(128, 128, 128) << QColor(Qt::black);
    }
    void textReadsOnItsBox()
    {
        QFETCH(QColor, back);
        QFETCH(QColor, text);
        QCOMPARE(textColourOn(back), text);
    }

    void regionPaths()
    {
        // Interior and contour paths are the region number with '.i' or '.c' appended.
        QCOMPARE(interiorPath(10), QStringLiteral("10.i"));
        QCOMPARE(contourPath(3), QStringLiteral("3.c"));
        // A command with the FSCMD___ prefix yields what follows it; eight digits without it yield
        // an empty region, which the '.i' concatenation makes visible; text that is not a command
        // yields an empty string.
        QCOMPARE(regionFromCommand(QStringLiteral("FSCMD___3")), QStringLiteral("3"));
        QCOMPARE(regionFromCommand(QStringLiteral("12345678")) + QStringLiteral(".i"), QStringLiteral(".i"));
        QCOMPARE(regionFromCommand(QStringLiteral("abc")), QString());
    }

    void regionCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << "12" << 12;
        QTest::newRow("blanks before") << "  7" << 7;
        QTest::newRow("number then words") << "9 regioni" << 9;
        QTest::newRow("no number") << "regioni" << 0;
        QTest::newRow("empty") << "" << 0;
        // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; leading blanks are
        // skipped, trailing words ignored, no number gives 0, and a value too large is capped,
        // 99999 becoming 32767.
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("too large") << "99999" << 32767;
    }
    void regionCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(int(regionCountFromText(text)), count);
    }

    void schemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("outline");
        // The panel colour is a colour number rather than text: 16777215 is 0xFFFFFF, and 14737632
        // is 0xE0E0E0, lighter than the CCCCCC fill of scheme 2.
        QTest::addColumn<double>("panel");
        QTest::newRow("black on white") << 0 << "FFFFFF" << "000000" << 16777215.0;
        QTest::newRow("white on black") << 1 << "000000" << "FFFFFF" << 0.0;
        QTest::newRow("black on grey") << 2 << "CCCCCC" << "000000" << 14737632.0;
        QTest::newRow("grey on black") << 3 << "000000" << "CCCCCC" << 0.0;
    }
    void schemes()
    {
        QFETCH(int, scheme);
        QFETCH(QString, fill);
        QFETCH(QString, outline);
        QFETCH(double, panel);
        // contrastScheme gives a usable result only for the four schemes; 4 and -1, either side of
        // them, give an empty one on every row.
        const auto s = contrastScheme(scheme);
        QVERIFY(s);
        QCOMPARE(s->fill, fill);
        QCOMPARE(s->outline, outline);
        QCOMPARE(s->panelColour, panel);
        QVERIFY(!contrastScheme(4));
        QVERIFY(!contrastScheme(-1));
    }
};

// Runs under a core application: these checks convert values and draw nothing.
QTEST_GUILESS_MAIN(TestProtocol)
#include "tst_protocol.moc"
