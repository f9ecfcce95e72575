// The palette bar's cell geometry in twips, with the worked examples of the design sizes.
#include "colouring/PaletteGeometry.h"

#include <QTest>

class TestPaletteGeometry : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bar position (0 bottom, 1 top, 2 left, 3 right, as the row names use
    // them), the bar size in twips, the number of colours and a cell index. Index colorCount is
    // the menu cell that follows the colours.
    void cells_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("barWidth");
        QTest::addColumn<int>("barHeight");
        QTest::addColumn<int>("colorCount");
        QTest::addColumn<int>("cell");
        QTest::addColumn<TwipsRect>("expected"); // left, top, width, height

        // Bottom bar 8655 × 1095 with 6 colours: 577 wide, 730 high at top 182.
        const int lefts[] = {577, 1731, 2885, 4039, 5193, 6347, 7501};
        // Seven cells cut the bar into 15 equal units, and 8655 / 15 = 577, so cell i starts at
        // 577 × (2i + 1) with a one-unit gap on each side. The height 730 is two thirds of 1095,
        // and the top 182 is 1095 / 6 = 182.5 rounded to even.
        for (int i = 0; i < 7; ++i)
            QTest::addRow("bottom, 6 colours, cell %d", i) << 0 << 8655 << 1095 << 6 << i << TwipsRect{lefts[i], 182, 577, 730};
        // The top bar has the same cells.
        QTest::newRow("top, 6 colours, menu cell") << 1 << 8655 << 1095 << 6 << 6 << TwipsRect{7501, 182, 577, 730};
        // 20 colours: 201 wide, lefts 201, 603, ..., 8241.
        QTest::newRow("bottom, 20 colours, first") << 0 << 8655 << 1095 << 20 << 0 << TwipsRect{201, 182, 201, 730};
        // Twenty-one cells give 43 units, and 8655 / 43 = 201.27 is cut to 201, so the second cell
        // starts at 3 × 201 = 603.
        QTest::newRow("bottom, 20 colours, second") << 0 << 8655 << 1095 << 20 << 1 << TwipsRect{603, 182, 201, 730};
        // The menu cell is index 20, at 41 × 201 = 8241.
        QTest::newRow("bottom, 20 colours, menu cell") << 0 << 8655 << 1095 << 20 << 20 << TwipsRect{8241, 182, 201, 730};
        // Right bar 1455 × 6135 with 6 colours: 970 wide at left 242, 409 high.
        QTest::newRow("right, 6 colours, first") << 3 << 1455 << 6135 << 6 << 0 << TwipsRect{242, 409, 970, 409};
        // On an upright bar the units run down the height: 6135 / 15 = 409, so the second cell
        // starts at 3 × 409 = 1227. The left 242 is 1455 / 6 = 242.5 rounded to even.
        QTest::newRow("right, 6 colours, second") << 3 << 1455 << 6135 << 6 << 1 << TwipsRect{242, 1227, 970, 409};
        QTest::newRow("right, 6 colours, menu cell") << 3 << 1455 << 6135 << 6 << 6 << TwipsRect{242, 5317, 970, 409};
        // A left bar gets the same cells as a right bar.
        QTest::newRow("left, 6 colours, menu cell") << 2 << 1455 << 6135 << 6 << 6 << TwipsRect{242, 5317, 970, 409};
        // Right bar with 2 colours: 876 high at tops 876, 2628, 4380.
        for (int i = 0; i < 3; ++i)
            QTest::addRow("right, 2 colours, cell %d", i) << 3 << 1455 << 6135 << 2 << i << TwipsRect{242, 876 + 1752 * i, 970, 876};
        // 28800 / 43 = 669.8 is cut down to 669, not rounded, and 3500 / 6 = 583.3 gives the top
        // 583.
        QTest::newRow("full-screen bottom bar, 20 colours") << 0 << 28800 << 3500 << 20 << 0 << TwipsRect{669, 583, 669, 2334};
    }

    void cells()
    {
        QFETCH(int, position);
        QFETCH(int, barWidth);
        QFETCH(int, barHeight);
        QFETCH(int, colorCount);
        QFETCH(int, cell);
        QFETCH(TwipsRect, expected);
        // The menu cell counts as a cell, so 6 colours are passed as 7 cells.
        const TwipsRect r = paletteCell(position, barWidth, barHeight, colorCount + 1, cell);
        QCOMPARE(r.left, expected.left);
        QCOMPARE(r.top, expected.top);
        QCOMPARE(r.width, expected.width);
        QCOMPARE(r.height, expected.height);
    }

    void twentyColoursCutTheBarInFortyThreeUnits()
    {
        for (int width : {8655, 9000, 28800, 12345}) {
            const TwipsRect first = paletteCell(0, width, 1095, 21, 0);
            // This is integer division, the same truncation that turns 201.27 into 201 above.
            QCOMPARE(first.width, width / 43);
            // The leftover of the division stays after the last gap.
            const TwipsRect last = paletteCell(0, width, 1095, 21, 20);
            // For 8655 the last cell ends at 8241 + 201 = 8442 and its gap at 8643, which leaves
            // 12 twips unused at the far end.
            QVERIFY(last.left + 2 * last.width <= width);
        }
    }

    // A half goes to the even neighbour, which is how 182.5 and 242.5 above become 182 and 242.
    void halvesRoundToEven()
    {
        QCOMPARE(roundHalfEven(1094.5), 1094);
        QCOMPARE(roundHalfEven(1095.5), 1096);
        QCOMPARE(roundHalfEven(-0.5), 0);
    }

    // One stored value feeds both clamps. The colour count lands in 2 to 20 and the bar position
    // in 0 to 3, so 40 gives 20 and 3, and −7 gives 2 and 0.
    void editedSettingsAreBounded_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("colours");
        QTest::addColumn<int>("position");
        QTest::newRow("too many colours, position past the right edge") << 40 << 20 << 3;
        QTest::newRow("one colour") << 1 << 2 << 1;
        QTest::newRow("negative") << -7 << 2 << 0;
        QTest::newRow("in range") << 2 << 2 << 2;
    }
    void editedSettingsAreBounded()
    {
        QFETCH(int, stored);
        QFETCH(int, colours);
        QFETCH(int, position);
        QCOMPARE(clampedColorCount(stored), colours);
        QCOMPARE(clampedBarPosition(stored), position);
    }
};

QTEST_APPLESS_MAIN(TestPaletteGeometry)
#include "tst_palettegeometry.moc"
