// Text fields with embedded fonts: the HTML subset read into styled paragraphs, and the layout
// (first baseline, line step, faces, colours, justify) measured on the placed glyphs.
#include "BlockFont.h"
#include "drawing/FieldText.h"
#include "drawing/TextLayout.h"

#include <QTest>

namespace {

// Renders paragraphs as text for comparison: an alignment letter, then per span its text, its face
// with " b"/" i" flags, its pixel height (twips / 20) and its colour as six hex digits. Paragraphs
// are joined by " / ", so one centred black 14 px "a" reads "C:[a|Blocchi|14|000000]".
QString describe(const std::vector<TextParagraph> &paragraphs)
{
    QStringList out;
    for (const auto &p : paragraphs) {
        // The alignment indexes "LRCJ", so it must lie in 0..3: Left gives L, and the centred row
        // expects C.
        QString s = QString(QLatin1String("LRCJ").at(p.align)) + QLatin1Char(':');
        for (const auto &span : p.spans)
            s += QStringLiteral("[%1|%2%3%4|%5|%6]").arg(span.text, span.style.face, span.style.bold ? QStringLiteral(" b") : QString(),
                     span.style.italic ? QStringLiteral(" i") : QString()).arg(span.style.height / 20)
                     .arg(QString::asprintf("%02x%02x%02x", span.style.color.r, span.style.color.g, span.style.color.b));
        out << s;
    }
    return out.join(QLatin1String(" / "));
}

// Default span style for every test: face Blocchi at 14 px stored in twips (280), with default
// colour and flags, which the expected strings show as black, neither bold nor italic.
SpanStyle base()
{
    SpanStyle s;
    s.face = QStringLiteral("Blocchi");
    s.height = 14 * 20;
    return s;
}

} // namespace

class TestTextLayout : public QObject {
    Q_OBJECT
private slots:
    // Adjacent text in one style merges into a single span, as the stray-tag row shows with "ab".
    // A size of "20" sets pixels outright, while "+4" adds to the base (14 → 18). Unknown entities
    // such as &bogus; stay as literal text.
    void html_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("paragraphs");
        QTest::newRow("paragraphs, alignment, bold")
            << "<p align=\"center\">a<b>b</b></p><p>c</p>" << "C:[a|Blocchi|14|000000][b|Blocchi b|14|000000] / L:[c|Blocchi|14|000000]";
        QTest::newRow("font face, size in pixels, colour")
            << "<font face='Altro' size=\"20\" color=\"#FF8000\">x</font>y" << "L:[x|Altro|20|ff8000][y|Blocchi|14|000000]";
        QTest::newRow("relative size, nested italic")
            << "<font size=\"+4\"><i>x</i></font>" << "L:[x|Blocchi i|18|000000]";
        QTest::newRow("entities") << "a&lt;&amp;&#65;&#x42;&bogus;" << "L:[a<&AB&bogus;|Blocchi|14|000000]";
        QTest::newRow("br and newline end a paragraph") << "a<br>b\nc" << "L:[a|Blocchi|14|000000] / L:[b|Blocchi|14|000000] / L:[c|Blocchi|14|000000]";
        QTest::newRow("tags left open") << "<b>a<i>b" << "L:[a|Blocchi b|14|000000][b|Blocchi b i|14|000000]";
        QTest::newRow("a stray closing tag changes nothing") << "<b>a</i>b</b>c" << "L:[ab|Blocchi b|14|000000][c|Blocchi|14|000000]";
        QTest::newRow("a bad colour and size are ignored") << "<font color=\"red\" size=\"x\">a</font>" << "L:[a|Blocchi|14|000000]";
        QTest::newRow("a tag cut short ends the text") << "a<font" << "L:[a|Blocchi|14|000000]";
        QTest::newRow("empty") << "" << "L:";
    }
    void html()
    {
        QFETCH(QString, html);
        QFETCH(QString, paragraphs);
        // Left is the default alignment, so paragraphs without an align attribute read "L:". Empty
        // input still yields one paragraph with no spans.
        QCOMPARE(describe(htmlParagraphs(html, base(), TextParagraph::Left)), paragraphs);
    }

    // 14-pixel text of the block font (ascent 0.8 em, descent 0.2 em): capitals stand on the
    // baseline, so the bottom of their ink is the baseline.
    void lines_data()
    {
        // Worked numbers: 14 px is 280 twips, so the ascent is 224 and the descent 56. The first
        // baseline is 40 + 224 = 264, and each step is 280 + leading (360 at 80, 240 at -40).
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("leading");
        QTest::addColumn<QList<double>>("baselines"); // twips below the field's top
        QTest::newRow("first baseline: gutter plus ascent") << "AB" << 0 << QList<double>{40 + 224};
        QTest::newRow("next: ascent + descent + leading") << "AB<br>CD<br>EF" << 80 << QList<double>{264, 264 + 360, 264 + 720};
        QTest::newRow("negative leading") << "A<br>B" << -40 << QList<double>{264, 264 + 240};
        // A step adds the previous line's descent to the new line's ascent: 56 plus 0.8 × 560 =
        // 448 gives 504.
        QTest::newRow("a larger size lowers its line") << "A<br><font size=\"28\">B</font>" << 0
                                                        << QList<double>{264, 264 + 56 + 448};
    }
    void lines()
    {
        QFETCH(QString, html);
        QFETCH(int, leading);
        QFETCH(QList<double>, baselines);
        FontLibrary fonts;
        fonts.add(fixtures::blockFont(1, "Blocchi", 3), QStringLiteral("Blocchi"));
        FieldFormat f;
        // The field is offset from the origin, so the baselines are measured from its top rather
        // than in absolute coordinates.
        f.bounds = QRectF(100, 200, 4000, 3000);
        f.leading = leading;
        f.font = fonts.byId(1);
        // The budget caps the path elements that may be placed; layoutField decrements it, as the
        // budget test shows.
        size_t budget = 100000;
        const auto runs = layoutField(htmlParagraphs(html, base(), 0), f, fonts, budget);
        QList<double> got;
        // Each line here yields exactly one run, and its ink bottom lies on the baseline.
        for (const auto &run : runs)
            got << run.path.boundingRect().bottom() - f.bounds.top();
        QCOMPARE(got, baselines);
    }

    void facesAndColours()
    {
        FontLibrary fonts;
        fonts.add(fixtures::blockFont(1, "Blocchi", 3), QStringLiteral("Blocchi"));
        fonts.add(fixtures::blockFont(2, "Blocchi", 3, true), QStringLiteral("Blocchi"));
        fonts.add(fixtures::blockFont(3, "Blocchi", 3, false, true), QStringLiteral("Blocchi"));
        FieldFormat f;
        f.bounds = QRectF(0, 0, 8000, 2000);
        f.font = fonts.byId(1);
        size_t budget = 100000;
        const auto runs = layoutField(htmlParagraphs(QStringLiteral("A<br><b>A</b><br><font color=\"#00FF00\"><i>A</i></font><br><b><i>A</i></b><br>AA"),
                                                     base(), 0), f, fonts, budget);
        // One line each: the regular, bold and italic glyph, then bold italic falling back to the
        // italic face (the same slant) as no such face is embedded.
        QCOMPARE(int(runs.size()), 5);
        // Converts glyph-box units to twips for the 280-twip text.
        const double scale = 280.0 / 20480;
        // Glyph tables start at the space character, so a character's entry sits at its code minus
        // 32.
        const QRectF box = fonts.byId(1)->boxes['A' - 32];
        QCOMPARE(runs[0].path.boundingRect().width(), box.width() * scale);
        QCOMPARE(runs[1].path.boundingRect().width(), fonts.byId(2)->boxes['A' - 32].width() * scale);
        QCOMPARE(runs[2].path.boundingRect().width(), fonts.byId(3)->boxes['A' - 32].width() * scale);
        QCOMPARE(runs[3].path.boundingRect().width(), fonts.byId(3)->boxes['A' - 32].width() * scale);
        // A run with no colour tag keeps the default opaque black.
        QVERIFY(runs[1].color == (swf::Rgba{0, 0, 0, 255}));
        QVERIFY(runs[2].color == (swf::Rgba{0, 255, 0, 255}));
        // The pen moves by whole-twip advances.
        const double advance = std::trunc(fonts.byId(1)->advances['A' - 32] * scale);
        QCOMPARE(runs[4].path.boundingRect().width(), advance + box.width() * scale);
    }

    // Justify: every line but the paragraph's last reaches the right edge; wrapping breaks at spaces.
    void justify()
    {
        FontLibrary fonts;
        fonts.add(fixtures::blockFont(1, "Blocchi", 3), QStringLiteral("Blocchi"));
        FieldFormat f;
        // Narrow field with asymmetric margins, so wrapping must occur and both margins are
        // checked.
        f.bounds = QRectF(0, 0, 2000, 4000);
        f.wordWrap = true;
        f.leftMargin = 60;
        f.rightMargin = 100;
        f.font = fonts.byId(1);
        size_t budget = 100000;
        const auto runs = layoutField(plainParagraphs(QStringLiteral("AB CD EF GH IJ KL MN OP QR"), base(), TextParagraph::Justify), f, fonts, budget);
        // Runs are keyed by ink bottom (the baseline), so lines come out top to bottom, and |=
        // unions every run on a line into one rectangle.
        std::map<double, QRectF> lines; // ink by baseline
        for (const auto &run : runs) {
            const QRectF r = run.path.boundingRect();
            lines[r.bottom()] |= r;
        }
        // At least three lines are needed so that justified lines other than the last are checked.
        QVERIFY(lines.size() >= 3);
        // 2048 units scale to 28 twips of blank space, so a justified line's ink ends one cell
        // before the edge.
        const double cell = 2048 * 280.0 / 20480; // the blank column after each glyph
        const double edge = f.bounds.right() - fieldGutter - f.rightMargin;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            QVERIFY(it->second.left() >= f.bounds.left() + fieldGutter + f.leftMargin);
            // No line's ink passes the edge less the blank cell; the 0.5 allows for rounding.
            QVERIFY(it->second.right() <= edge - cell + 0.5);
            // Every line but the last must reach within half a twip of that point, while the last
            // stays at least 100 twips short, since justify does not stretch it.
            if (std::next(it) != lines.end())
                QVERIFY2(it->second.right() > edge - cell - 0.5, qPrintable(QString::number(it->second.right())));
            else
                QVERIFY(it->second.right() < edge - cell - 100);
        }
    }

    // A file cannot make the text take unbounded memory: glyphs past the budget are left out.
    void budgetLimitsThePlacedGlyphs()
    {
        FontLibrary fonts;
        fonts.add(fixtures::blockFont(1, "Blocchi", 3), QStringLiteral("Blocchi"));
        const EmbeddedFont *font = fonts.byId(1);
        FieldFormat f;
        f.bounds = QRectF(0, 0, 20000, 2000);
        f.font = font;
        // Exactly the element counts of A and B, so only the first two glyphs of "ABCDEF" fit.
        const size_t two = size_t(font->glyphs['A' - 32].elementCount() + font->glyphs['B' - 32].elementCount());
        size_t budget = two;
        const auto runs = layoutField(plainParagraphs(QStringLiteral("ABCDEF"), base(), 0), f, fonts, budget);
        // The budget is used up exactly, and C to F are dropped rather than placed in a second
        // run.
        QCOMPARE(budget, size_t(0));
        QCOMPARE(int(runs.size()), 1);
        QCOMPARE(size_t(runs[0].path.elementCount()), two);
    }
};

QTEST_MAIN(TestTextLayout)
#include "tst_textlayout.moc"
