// The settings' colour number 0x00BBGGRR and the toolkit's 0xAARRGGBB: one table for every
// number a settings file may hold.
#include "state/ColourNumber.h"

#include <QTest>

// Each row gives a stored number, the channels it must yield, the 0xAARRGGBB value with alpha FF,
// and the number written back again.
class TestColourNumber : public QObject {
    Q_OBJECT
private slots:
    void conversions_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<uint>("rgb");
        QTest::addColumn<double>("backAgain");

        QTest::newRow("black") << 0.0 << 0 << 0 << 0 << 0xFF000000u << 0.0;
        QTest::newRow("red is the low byte") << 255.0 << 255 << 0 << 0 << 0xFFFF0000u << 255.0;
        QTest::newRow("blue is the high byte") << 16711680.0 << 0 << 0 << 255 << 0xFF0000FFu << 16711680.0;
        // 0x123456 yields red 0x56, green 0x34 and blue 0x12, so the toolkit value is 0xFF563412,
        // with the three bytes in reverse order.
        QTest::newRow("every byte in its place") << double(0x123456) << 0x56 << 0x34 << 0x12 << 0xFF563412u << double(0x123456);
        QTest::newRow("white") << 16777215.0 << 255 << 255 << 255 << 0xFFFFFFFFu << 16777215.0;
        QTest::newRow("a fraction counts by its whole part") << 254.7 << 254 << 0 << 0 << 0xFFFE0000u << 254.0;
        QTest::newRow("above 24 bits: the low 24 count") << double(0x1000005) << 5 << 0 << 0 << 0xFF050000u << 5.0;
        // The two's complement of -1 is all ones. Its low 24 bits, 0xFFFFFF, read as white and are
        // written back as 16777215.
        QTest::newRow("negative: the low 24 bits of its two's complement")
            << -1.0 << 255 << 255 << 255 << 0xFFFFFFFFu << 16777215.0;
    }
    void conversions()
    {
        QFETCH(double, number);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(uint, rgb);
        QFETCH(double, backAgain);
        const ColourNumber c = ColourNumber::fromNumber(number);
        QCOMPARE(c.red(), red);
        QCOMPARE(c.green(), green);
        QCOMPARE(c.blue(), blue);
        QCOMPARE(uint(c.rgb()), rgb);
        QCOMPARE(c.number(), backAgain);
        // fromRgb must give back the same value as fromNumber for the toolkit form.
        QCOMPARE(ColourNumber::fromRgb(rgb), c);
        QCOMPARE(ColourNumber::fromRgb(rgb & 0x00FFFFFFu), c); // the alpha does not count
    }
};

QTEST_GUILESS_MAIN(TestColourNumber)
#include "tst_colournumber.moc"
