// The walk over a panel's controls on real widgets: what is scanned and in which order, the
// values each kind offers, and a choice reaching the control as the mouse would make it.
#include "panels/PanelWalker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

// placed makes a W as a child of panel, so panel owns it and deletes it. It sets the geometry in
// panel's coordinates, 100 by 30 unless other sizes are given.
template <typename W>
W *placed(QWidget *panel, int x, int y, int w = 100, int h = 30)
{
    auto *widget = new W(panel);
    widget->setGeometry(x, y, w, h);
    return widget;
}

} // namespace

// The widgets are built once in initTestCase and shared by all tests. QtTest runs slots in
// declaration order, so choices, which changes their states, comes after readingOrder and values.
// Those two read the first states, such as the caption "Stile 1" from the checked radio.
class TestPanelWalker : public QObject {
    Q_OBJECT

    QFrame panel;
    QCheckBox *box = nullptr;
    QRadioButton *radios[3]{};
    QComboBox *combo = nullptr;
    QSpinBox *spin = nullptr;
    QSlider *slider = nullptr;
    QPushButton *button = nullptr;
    QPushButton *close = nullptr;
    QPushButton *dialog = nullptr;
    QCheckBox *hidden = nullptr;
    QCheckBox *disabled = nullptr;
    QFrame *swatch = nullptr;
    // Stays -1 until the swatch's callback is handed a chosen index.
    int swatchChoice = -1;

private slots:
    void initTestCase()
    {
        panel.resize(800, 600);
        // Made out of order: the walk reads rows from the top, each from the left.
        button = placed<QPushButton>(&panel, 400, 500);
        button->setText(QStringLiteral("Predefiniti"));
        close = placed<QPushButton>(&panel, 600, 500);
        close->setText(QStringLiteral("Chiudi"));
        auto *label = placed<QLabel>(&panel, 10, 190, 200, 20);
        label->setText(QStringLiteral("Tempo di attesa"));
        spin = placed<QSpinBox>(&panel, 10, 220);
        spin->setRange(0, 2000);
        spin->setSingleStep(50);
        spin->setSuffix(QStringLiteral(" ms"));
        combo = placed<QComboBox>(&panel, 300, 225); // a few pixels lower: the same row
        combo->addItems({QStringLiteral("Spazio"), QStringLiteral("1"), QStringLiteral("F7")});
        box = placed<QCheckBox>(&panel, 10, 10);
        box->setText(QStringLiteral("&Attiva"));
        // The group makes the three radios one exclusive set. The walk is expected to treat that
        // set as a single control, captioned by its checked option.
        auto *group = new QButtonGroup(&panel);
        for (int i = 0; i < 3; ++i) {
            radios[i] = placed<QRadioButton>(&panel, 10, 100 + 25 * i, 100, 20);
            radios[i]->setText(QStringLiteral("Stile %1").arg(i));
            group->addButton(radios[i]);
        }
        radios[1]->setChecked(true);
        slider = placed<QSlider>(&panel, 10, 300);
        slider->setRange(2, 40);
        slider->setAccessibleName(QStringLiteral("Spessore"));
        dialog = placed<QPushButton>(&panel, 10, 400);
        dialog->setText(QStringLiteral("Scegli file"));
        // Left to the mouse, the file button is expected not to be scanned, nor the hidden and
        // disabled boxes below.
        leaveToMouse(dialog);
        hidden = placed<QCheckBox>(&panel, 200, 10);
        hidden->hide();
        disabled = placed<QCheckBox>(&panel, 300, 10);
        disabled->setEnabled(false);
        swatch = placed<QFrame>(&panel, 500, 400);
        // offerValues gives a plain frame a caption and two named colours to choose from. The
        // lambda stores the chosen index in swatchChoice.
        offerValues(swatch, QStringLiteral("Colore 1"), {{QStringLiteral("Rosso"), Qt::red}, {QStringLiteral("Blu"), Qt::blue}},
                    [this](int k) { swatchChoice = k; });
        panel.show();
    }

    void readingOrder()
    {
        // close is passed as the control to leave out, so "Chiudi" is missing from the captions.
        PanelWalker walker(&panel, {close});
        walker.walk();
        // The walk goes row by row. The box is at y 10 and the radio group at 100. The label at
        // 190 captions the spin box at 220, and the combo at 225 shares that row, captioned by its
        // current item. The slider at 300 uses its accessible name. At 400 only the swatch counts,
        // and at 500 only "Predefiniti". These indices, 0 to 6, are the ones values and choices
        // use. The radios at y 100, 125 and 150, each 20 high, span 100 to 170, a frame 70 high.
        QCOMPARE(walker.captions(), (QStringList{"Attiva", "Stile 1", "Tempo di attesa", "Spazio", "Spessore", "Colore 1",
                                                 "Predefiniti"}));
        // A radio group is framed whole.
        QCOMPARE(walker.frame(1), QRect(10, 100, 100, 70));
    }

    void values_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QStringList>("values");
        // An empty list marks a control that is pressed rather than given values, as for the check
        // box and the button.
        QTest::newRow("check box: pressed") << 0 << QStringList{};
        QTest::newRow("radio group: its options") << 1 << QStringList{"Stile 0", "Stile 1", "Stile 2"};
        // Eleven even steps over 0 to 2000 are 200 apart, each with the " ms" suffix.
        QTest::newRow("spin box: a spread with its unit")
            << 2 << QStringList{"0 ms", "200 ms", "400 ms", "600 ms", "800 ms", "1000 ms", "1200 ms", "1400 ms", "1600 ms",
                                "1800 ms", "2000 ms"};
        QTest::newRow("combo box: its items") << 3 << QStringList{"Spazio", "1", "F7"};
        // Eleven steps over 2 to 40 are 3.8 apart, rounded to the nearest: 5.8 gives 6, 13.4 gives
        // 13, 24.8 gives 25 and 36.2 gives 36.
        QTest::newRow("slider: a spread")
            << 4 << QStringList{"2", "6", "10", "13", "17", "21", "25", "29", "32", "36", "40"};
        QTest::newRow("offered values") << 5 << QStringList{"Rosso", "Blu"};
        QTest::newRow("button: pressed") << 6 << QStringList{};
    }
    void values()
    {
        QFETCH(int, control);
        QFETCH(QStringList, values);
        PanelWalker walker(&panel, {close});
        walker.walk();
        QStringList captions;
        for (const OfferedValue &v : walker.values(control))
            captions << v.caption;
        QCOMPARE(captions, values);
    }

    void choices()
    {
        PanelWalker walker(&panel, {close});
        walker.walk();
        QSignalSpy clicked(button, &QPushButton::clicked);
        // QComboBox emits activated only on a user's choice, so one emission shows the walk
        // chooses as a user would, not through setCurrentIndex alone.
        QSignalSpy activated(combo, &QComboBox::activated);
        walker.press(0);
        QVERIFY(box->isChecked());
        // choose(2, 3) takes the fourth value of the spin box's spread, 600. choose(4, 10) takes
        // the slider's last, 40.
        walker.choose(1, 2);
        QVERIFY(radios[2]->isChecked());
        walker.choose(2, 3);
        QCOMPARE(spin->value(), 600);
        walker.choose(3, 2);
        QCOMPARE(combo->currentIndex(), 2);
        QCOMPARE(activated.size(), 1);
        walker.choose(4, 10);
        QCOMPARE(slider->value(), 40);
        walker.choose(5, 1);
        QCOMPARE(swatchChoice, 1);
        // The offered values also carry their colours, here blue at index 1.
        QCOMPARE(walker.values(5).value(1).colour, QColor(Qt::blue));
        walker.press(6);
        QCOMPARE(clicked.size(), 1);
        // Out of range: nothing happens.
        walker.choose(4, 11);
        // There is no control 99 or -1, and choose(4, 11) asks for a twelfth value out of eleven.
        // All three are ignored, so the slider stays at 40.
        walker.choose(99, 0);
        walker.press(-1);
        QCOMPARE(slider->value(), 40);
    }
};

QTEST_MAIN(TestPanelWalker)
#include "tst_panelwalker.moc"
