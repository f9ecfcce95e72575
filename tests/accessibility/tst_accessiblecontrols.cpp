// The program's drawn controls as Qt's accessibility layer hands them to a screen reader:
// role and name, painted parts as children, decorations left out, the scan's item focused, a
// chosen item selected, and a reader's press acting as a click. (The AT-SPI test reads the real
// screens through the bus; this one runs everywhere.)
#include "widgets/AccessibleControls.h"
#include "widgets/PictureBox.h"

#include <QAccessible>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// Each slot builds a fresh screen widget on the stack and describes its controls before querying
// them.
class TestAccessibleControls : public QObject {
    Q_OBJECT
private slots:
    void roleAndName_data();
    void roleAndName();
    void decorationsAreLeftOut();
    void partsAreChildren();
    void scanFocusFollowsTheItem();
    void chosenItemIsSelected();
    void pressIsAClick();
};

// One row per role the screens use, each with a name a reader would speak.
void TestAccessibleControls::roleAndName_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("drawing in the chooser") << int(QAccessible::ListItem) << QStringLiteral("sole grande");
    QTest::newRow("page arrow") << int(QAccessible::PushButton) << QStringLiteral("Disegni successivi");
    QTest::newRow("menu command") << int(QAccessible::MenuItem) << QStringLiteral("Torna ai disegni");
}

void TestAccessibleControls::roleAndName()
{
    QFETCH(int, role);
    QFETCH(QString, name);
    QWidget screen;
    auto *label = new QLabel(&screen); // Qt alone would call it a nameless label
    // A tooltip that differs from the name checks that the description stays empty.
    label->setToolTip(name.toLower());
    describeControl(label, QAccessible::Role(role), name);
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(label);
    QVERIFY(item);
    QCOMPARE(int(item->role()), role);
    QCOMPARE(item->text(QAccessible::Name), name);
    QVERIFY2(item->text(QAccessible::Description).isEmpty(), "the tooltip would be said twice");
    // The same interface must follow a later rename without being described again.
    label->setAccessibleName(QStringLiteral("casetta"));
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("casetta"));
}

void TestAccessibleControls::decorationsAreLeftOut()
{
    QWidget screen;
    // The screen is described too, the case in which hidden controls drop out of its children.
    describeControl(&screen, QAccessible::Window);
    auto *cell = new PictureBox(&screen);
    describeControl(cell, QAccessible::ListItem, QStringLiteral("melina"));
    auto *ring = new QWidget(&screen);
    hideFromReaders(ring);
    auto *receiver = new QWidget(&screen);
    followScanOnFocus(receiver);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&screen);
    // Of the screen's three widget children only the cell counts; hideFromReaders and
    // followScanOnFocus both leave theirs out.
    QCOMPARE(window->childCount(), 1);
    QCOMPARE(window->child(0)->text(QAccessible::Name), QStringLiteral("melina"));
    // indexOfChild must agree with child, or a reader walking the tree gets lost.
    QCOMPARE(window->indexOfChild(window->child(0)), 0);
    QVERIFY(QAccessible::queryAccessibleInterface(ring)->state().invisible);
}

void TestAccessibleControls::partsAreChildren()
{
    QWidget screen;
    screen.resize(400, 300);
    auto *drawing = new QWidget(&screen);
    drawing->setGeometry(0, 0, 400, 300);
    describeControl(drawing, QAccessible::Graphic, QStringLiteral("casetta"));
    // Captured by reference, so the count callback reads the value at query time and the later
    // change takes effect without describing again.
    int regions = 3;
    describeParts(drawing, {QAccessible::ListItem, [&regions] { return regions; }, [](int i) {
                                // Region 1 is the whole page, the others small boxes inside it.
                                return AccessiblePart{QStringLiteral("zona %1").arg(i + 1),
                                                      i == 0 ? QRect(0, 0, 400, 300) : QRect(100 * i, 100, 50, 50)};
                            }});
    // Shown and exposed, so mapToGlobal gives real screen points for the rect and childAt checks.
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(drawing);
    QCOMPARE(view->childCount(), 3);
    QAccessibleInterface *second = view->child(1);
    QCOMPARE(second->text(QAccessible::Name), QStringLiteral("zona 2"));
    QCOMPARE(int(second->role()), int(QAccessible::ListItem));
    QCOMPARE(second->parent(), view);
    QCOMPARE(view->indexOfChild(second), 1);
    // The part's rect is in screen coordinates: its local 50 × 50 box at (100, 100) mapped through
    // the drawing.
    QCOMPARE(second->rect(), QRect(drawing->mapToGlobal(QPoint(100, 100)), QSize(50, 50)));
    // The point in a small region's box is that region, though the page's box holds it too.
    const QPoint inSecond = drawing->mapToGlobal(QPoint(120, 120));
    // The box (100, 100, 50, 50) of the part at index 1 holds (120, 120), and so does the page's
    // (0, 0, 400, 300); the smaller one must win.
    QCOMPARE(view->childAt(inSecond.x(), inSecond.y()), second);
    // A drawing with fewer regions: the parts past them are gone, not stale.
    regions = 1;
    QCOMPARE(view->childCount(), 1);
    // The interface handed out for part 1 must turn invalid once the count drops below 2.
    QVERIFY(!second->isValid());
}

void TestAccessibleControls::scanFocusFollowsTheItem()
{
    QWidget screen;
    auto *first = new QLabel(&screen);
    auto *second = new QLabel(&screen);
    auto *drawing = new QWidget(&screen);
    for (QLabel *l : {first, second})
        describeControl(l, QAccessible::ListItem, QStringLiteral("colore"));
    describeControl(drawing, QAccessible::Graphic, QStringLiteral("casetta"));
    describeParts(drawing, {QAccessible::ListItem, [] { return 2; },
                            [](int i) { return AccessiblePart{QStringLiteral("zona %1").arg(i + 1), QRect(0, 0, 5, 5)}; }});
    // Reads the focused state a reader would see for a whole control.
    auto focused = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w)->state().focused; };

    focusAccessible(first);
    QVERIFY(focused(first));
    QVERIFY(!focused(second));
    // The focus moves: the earlier item loses it, so only one control is focused at a time.
    focusAccessible(second);
    QVERIFY(!focused(first));
    QVERIFY(focused(second));
    // Focusing a part focuses that child only, not its control, its sibling part or the previous
    // label.
    focusAccessiblePart(drawing, 1);
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(drawing);
    QVERIFY(!view->state().focused);
    QVERIFY(!view->child(0)->state().focused);
    QVERIFY(view->child(1)->state().focused);
    QVERIFY(!focused(second));
    // The getters report the control and the part index, not -1, since a part was focused.
    QCOMPARE(accessibleScanControl(), drawing);
    QCOMPARE(accessibleScanPart(), 1);
}

void TestAccessibleControls::chosenItemIsSelected()
{
    QWidget screen;
    auto *red = new QLabel(&screen);
    auto *green = new QLabel(&screen);
    describeControl(red, QAccessible::ListItem, QStringLiteral("Rosso"));
    describeControl(green, QAccessible::ListItem, QStringLiteral("Verde"));
    setAccessibleSelected(green, true);
    QVERIFY(QAccessible::queryAccessibleInterface(green)->state().selected);
    // An unchosen list item is still selectable, only not selected.
    QVERIFY(QAccessible::queryAccessibleInterface(red)->state().selectable);
    QVERIFY(!QAccessible::queryAccessibleInterface(red)->state().selected);
    // Clearing the choice removes the selected state.
    setAccessibleSelected(green, false);
    QVERIFY(!QAccessible::queryAccessibleInterface(green)->state().selected);
}

void TestAccessibleControls::pressIsAClick()
{
    QWidget screen;
    screen.resize(200, 200);
    auto *cell = new PictureBox(&screen);
    cell->setGeometry(10, 10, 100, 100);
    // The cell has a child covering most of it, as a thumbnail does.
    auto *inner = new QWidget(cell); // a thumbnail: the click lands on it and goes through
    inner->setGeometry(10, 10, 80, 80);
    // The child takes mouse events itself here, and the press must still come out as the cell's
    // click.
    inner->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    describeControl(cell, QAccessible::ListItem, QStringLiteral("palla"));
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QSignalSpy clicks(cell, &PictureBox::Click);
    // A described cell must offer the press action a reader invokes.
    QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(cell)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Exactly one Click from one press action.
    QCOMPARE(clicks.count(), 1);
}

QTEST_MAIN(TestAccessibleControls)
#include "tst_accessiblecontrols.moc"
