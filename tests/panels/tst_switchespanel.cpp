// The switches panel: opened with Ctrl+K over a paused scan, every key of the scanning file
// written by its control and shown from a loaded file, the two presets, the test lamps (by
// key and by mouse button, held back by AcceptTime), and switches assigned by pressing them
// and written to scansione.ini by the exit.
#include "PanelsFixture.h"
#include "state/ScanOptions.h"
#include "state/SwitchNames.h"
#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"
#include "panels/FrameSensori.h"
#include "panels/SwitchTest.h"
#include "widgets/SvgImage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

using Lamp = SwitchTest::Lamp;

// Searches scanOptionKeys by name, one key at a time. qFatal ends the whole test run, so a
// misspelled key in a data row stops every later test instead of failing one row.
const ScanOptionKey &keyNamed(const QString &name)
{
    for (const ScanOptionKey &key : scanOptionKeys()) {
        if (name == QLatin1String(key.name))
            return key;
    }
    qFatal("no key %s", qPrintable(name));
}

// Switch1 and Switch2 hold key or mouse codes and are shown by a NomeSensore label, not an
// editable control, so several checks treat them apart.
bool isSwitch(const QString &key) { return key == QLatin1String("Switch1") || key == QLatin1String("Switch2"); }

// The value a control stands for, in the file's units.
int shownValue(QWidget *control, const ScanOptionKey &key)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? 1 : 0;
    // A list's index counts from the key's minimum: index 2 of a key whose minimum is 1 stands for
    // 3.
    if (auto *list = qobject_cast<QComboBox *>(control))
        return key.minimum + list->currentIndex();
    // Seconds become milliseconds rounded to the nearest: 1.25 gives 1250 and 4.5 gives 4500.
    if (auto *seconds = qobject_cast<QDoubleSpinBox *>(control))
        return int(std::lround(seconds->value() * 1000));
    if (auto *number = qobject_cast<QSpinBox *>(control))
        return number->value();
    // -1 for a control of any other kind.
    return -1;
}

// What the user reads on a control.
QString shownText(QWidget *control)
{
    // Check boxes read as the test's own "on" and "off", the words the data rows use, not as the
    // box's caption.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *list = qobject_cast<QComboBox *>(control))
        return list->currentText();
    // A spin box's text carries more than its value: the suffix, the locale's decimal comma and
    // any special-value text, such as "mai" for 0 loops and "normale" for width 0.
    if (auto *box = qobject_cast<QAbstractSpinBox *>(control))
        return box->text();
    // Switch names are shown by labels.
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return {};
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file reads as "absent", so tests can compare it like any other content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("absent");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The folder may not exist yet, so mkpath makes it before the file is opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

class TestSwitchesPanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;

    FrameSensori *panel() { return fx.panels().sensori; }

    // The screen open on the settings' method, the panel over it.
    bool openPanel(int mode)
    {
        // Returns false instead of using QVERIFY, which works only in void functions. Callers wrap
        // the call in QVERIFY.
        Settings.InputMode = int16_t(mode);
        if (!fx.openScreen())
            return false;
        fx.form->mnuSensori_Click();
        return PanelsFixture::coversScreen(panel());
    }
    QWidget *shown(const QString &key)
    {
        // Switch1 is shown by NomeSensore[0] and Switch2 by NomeSensore[1]. Every other key is
        // shown by the control that controllo returns.
        return isSwitch(key) ? panel()->NomeSensore[key == QLatin1String("Switch1") ? 0 : 1] : panel()->controllo(key);
    }
    // Where a key goes on the screen: the widget with the focus, else the screen.
    QWidget *keyTarget()
    {
        QWidget *focus = QApplication::focusWidget();
        // If the focus is in another window, or nowhere, the key goes to the form.
        return focus && focus->window() == fx.form ? focus : fx.form.data();
    }
    // A switch pressed or released as the user does: a key anywhere, a mouse button on the
    // test area.
    void send(int code, QWidget *mouseTarget, bool down)
    {
        // Mouse codes become a press or release at the centre of mouseTarget; any other code is
        // taken as a Qt key. Press and release are separate calls so a test can look at the lamps
        // while the switch is held.
        if (code == SwitchMouseLeft || code == SwitchMouseRight) {
            const Qt::MouseButton button = code == SwitchMouseLeft ? Qt::LeftButton : Qt::RightButton;
            const QPoint middle = mouseTarget->rect().center();
            down ? QTest::mousePress(mouseTarget, button, {}, middle) : QTest::mouseRelease(mouseTarget, button, {}, middle);
        } else {
            down ? QTest::keyPress(keyTarget(), Qt::Key(code)) : QTest::keyRelease(keyTarget(), Qt::Key(code));
        }
    }
    void press(int code, QWidget *mouseTarget) { send(code, mouseTarget, true); }
    void release(int code, QWidget *mouseTarget) { send(code, mouseTarget, false); }

private slots:
    // The panel's texts follow the default locale, and the data rows expect Italian ones, such as
    // the decimal comma in "4,50 s".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init()
    {
        fx.resetAll();
        // A default-built record and no scanning file, so "absent" holds until something writes
        // the file.
        ScanOptions = {};
        QFile::remove(scanOptionsFilePath());
    }
    void cleanup() { fx.closeScreen(); }

    void ctrlKOpensThePanelOverAPausedScan_data() { inputModeRows(); }
    void ctrlKOpensThePanelOverAPausedScan()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        QCOMPARE(fx.form->mnuSensori->text(), QStringLiteral("Sensori e scansione"));
        QVERIFY(fx.form->mnuImposta->actions().contains(fx.form->mnuSensori));
        fx.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        QTest::keySequence(fx.form, QKeySequence(Qt::CTRL | Qt::Key_K));
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QCOMPARE(fx.panels().davanti(), panel());
        // Like the other panels, it needs a light background of its own.
        QVERIFY(colourFromNumber(backColour(panel())).lightness() > 180);
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloFermaScansione());
        // A tick that still came does not step behind the panel.
        const int cell = fx.form->scan().ScanIndex;
        fx.form->Timer1_Timer();
        QCOMPARE(fx.form->scan().ScanIndex, cell);

        // Closing brings back the tick and Shape1 according to the mode, as the switch keys do for
        // the other panels.
        panel()->Chiudi->click();
        QVERIFY(panel()->isHidden());
        QVERIFY(!fx.form->PannelloAperto());
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
        QCOMPARE(fx.form->Shape1->isHidden(), mode == 0);
    }

    void everyKeyHasACaptionedControl()
    {
        QVERIFY(openPanel(0));
        // Every key needs a visible control with a caption. A check box has its caption in its
        // text, any other control in its accessible name. The switches instead need an accessible
        // name on their PremiSensore button.
        for (const ScanOptionKey &key : scanOptionKeys()) {
            const QString name = QString::fromLatin1(key.name);
            QWidget *control = shown(name);
            QVERIFY2(control && !control->isHidden(), key.name);
            if (isSwitch(name)) {
                QVERIFY(!panel()->PremiSensore[name.endsWith(u'1') ? 0 : 1]->accessibleName().isEmpty());
                continue;
            }
            auto *box = qobject_cast<QCheckBox *>(control);
            QVERIFY2(box ? !box->text().isEmpty() : !control->accessibleName().isEmpty(), key.name);
            // Seen whole at the design size: inside the panel, over no other control.
            QVERIFY2(panel()->rect().contains(control->geometry()), key.name);
            for (const QWidget *other : {static_cast<QWidget *>(panel()->Prova), static_cast<QWidget *>(panel()->BambinoPiccolo),
                                         static_cast<QWidget *>(panel()->Predefiniti), static_cast<QWidget *>(panel()->Chiudi)})
                QVERIFY2(!control->geometry().intersects(other->geometry()), key.name);
        }
        // The switch test and the three buttons: whole, apart.
        const QList<QWidget *> foot{panel()->Prova, panel()->BambinoPiccolo, panel()->Predefiniti, panel()->Chiudi};
        // j starts after i, so each pair of the four controls is checked once.
        for (qsizetype i = 0; i < foot.size(); ++i) {
            QVERIFY2(panel()->rect().contains(foot[i]->geometry()), qPrintable(foot[i]->objectName()));
            for (qsizetype j = i + 1; j < foot.size(); ++j)
                QVERIFY2(!foot[i]->geometry().intersects(foot[j]->geometry()),
                         qPrintable(foot[i]->objectName() + QLatin1Char('/') + foot[j]->objectName()));
        }
        QCOMPARE(qobject_cast<QCheckBox *>(panel()->controllo(QStringLiteral("SaveOnLeave")))->text(),
                 QStringLiteral("Salva il disegno quando esci"));
    }

    void eachControlWritesItsKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("input"); // a check box's state, a list's index, a box's value
        QTest::addColumn<int>("stored");
        // The input column is read by the control's kind: a check box's target state, a list's
        // index, a spin box's value. In the width rows, 1 is stored as 2.
        QTest::newRow("one-switch style: inverse") << "OneSwitchStyle" << QVariant(2) << 2;
        QTest::newRow("dwell 4.5 s") << "DwellChoose" << QVariant(4.5) << 4500;
        QTest::newRow("first item extra 1.25 s") << "FirstItemExtra" << QVariant(1.25) << 1250;
        QTest::newRow("start on press") << "StartOnPress" << QVariant(true) << 1;
        QTest::newRow("loops before pause") << "LoopsBeforePause" << QVariant(3) << 3;
        QTest::newRow("accept time 0.35 s") << "AcceptTime" << QVariant(0.35) << 350;
        QTest::newRow("ignore repeat 0.3 s") << "IgnoreRepeat" << QVariant(0.3) << 300;
        QTest::newRow("act on press") << "ActOnPress" << QVariant(true) << 1;
        QTest::newRow("highlight width 12") << "HighlightWidth" << QVariant(12) << 12;
        QTest::newRow("highlight width 1 is no width: 2") << "HighlightWidth" << QVariant(1) << 2;
        QTest::newRow("highlight style ringed") << "HighlightStyle" << QVariant(1) << 1;
        QTest::newRow("speak commands too") << "SpeakOnHighlight" << QVariant(2) << 2;
        QTest::newRow("do not wait for speech") << "WaitForSpeech" << QVariant(false) << 0;
        QTest::newRow("skip same colour") << "SkipSameColour" << QVariant(true) << 1;
        QTest::newRow("protect exit by holding") << "ProtectExit" << QVariant(1) << 1;
        QTest::newRow("settings in scan") << "SettingsInScan" << QVariant(true) << 1;
        QTest::newRow("save on leave") << "SaveOnLeave" << QVariant(true) << 1;
    }
    void eachControlWritesItsKey()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, input);
        QFETCH(int, stored);
        QVERIFY(openPanel(2));
        // A snapshot taken before the change, to show that only the written key moved.
        const ScanOptionsRecord before = ScanOptions;
        QWidget *control = panel()->controllo(key);
        QVERIFY(control);
        if (auto *box = qobject_cast<QCheckBox *>(control)) {
            // The box is clicked only when its state differs, so the click, made as a user's would
            // be, always lands on the wanted state.
            if (box->isChecked() != input.toBool())
                box->click();
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            list->setCurrentIndex(input.toInt());
        } else if (auto *seconds = qobject_cast<QDoubleSpinBox *>(control)) {
            seconds->setValue(input.toDouble());
        } else if (auto *number = qobject_cast<QSpinBox *>(control)) {
            number->setValue(input.toInt());
        }
        const ScanOptionKey &written = keyNamed(key);
        // written.field points to the record's member for this key and is read from ScanOptions.
        QCOMPARE(ScanOptions.*written.field, stored);
        // The control itself must show the stored value too, such as 2 after width 1 was entered.
        QCOMPARE(shownValue(control, written), stored);
        for (const ScanOptionKey &other : scanOptionKeys()) {
            if (&other != &written)
                QVERIFY2(ScanOptions.*other.field == before.*other.field, other.name);
        }
        // Straight into the record; the file waits for the exit.
        QCOMPARE(readFile(scanOptionsFilePath()), QByteArrayLiteral("absent"));
    }

    void showsTheValuesOfALoadedFile_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        // Each row pairs one line of a file with the text its control shows. 1234 ms shows as
        // "1,23 s" with two decimals while the record keeps 1234; 0 loops shows "mai" and width 0
        // "normale".
        QTest::newRow("style") << QByteArray("OneSwitchStyle=1") << "OneSwitchStyle" << "Passo e attesa";
        QTest::newRow("dwell") << QByteArray("DwellChoose=4500") << "DwellChoose" << "4,50 s";
        QTest::newRow("first item") << QByteArray("FirstItemExtra=1250") << "FirstItemExtra" << "1,25 s";
        QTest::newRow("start on press") << QByteArray("StartOnPress=1") << "StartOnPress" << "on";
        QTest::newRow("loops: never") << QByteArray("LoopsBeforePause=0") << "LoopsBeforePause" << "mai";
        QTest::newRow("loops: 3") << QByteArray("LoopsBeforePause=3") << "LoopsBeforePause" << "3";
        QTest::newRow("accept, off the box's steps") << QByteArray("AcceptTime=1234") << "AcceptTime" << "1,23 s";
        QTest::newRow("ignore repeat") << QByteArray("IgnoreRepeat=300") << "IgnoreRepeat" << "0,30 s";
        QTest::newRow("act on press") << QByteArray("ActOnPress=1") << "ActOnPress" << "on";
        QTest::newRow("switch 1 F7") << QByteArray("Switch1=F7") << "Switch1" << "F7";
        QTest::newRow("switch 2 right button") << QByteArray("Switch2=MouseRight") << "Switch2" << "MouseRight";
        QTest::newRow("width: as always") << QByteArray("HighlightWidth=0") << "HighlightWidth" << "normale";
        QTest::newRow("width 12") << QByteArray("HighlightWidth=12") << "HighlightWidth" << "12 px";
        QTest::newRow("style grown") << QByteArray("HighlightStyle=2") << "HighlightStyle" << "Bordo e più grande";
        QTest::newRow("speak colours") << QByteArray("SpeakOnHighlight=1") << "SpeakOnHighlight" << "Colori";
        QTest::newRow("no wait for speech") << QByteArray("WaitForSpeech=0") << "WaitForSpeech" << "off";
        QTest::newRow("skip same colour") << QByteArray("SkipSameColour=1") << "SkipSameColour" << "on";
        QTest::newRow("exit out of the scan") << QByteArray("ProtectExit=2") << "ProtectExit" << "Fuori dalla scansione";
        QTest::newRow("settings in scan") << QByteArray("SettingsInScan=1") << "SettingsInScan" << "on";
        QTest::newRow("save on leave") << QByteArray("SaveOnLeave=1") << "SaveOnLeave" << "on";
    }
    void showsTheValuesOfALoadedFile()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(QString, text);
        // The file has a comment line and CRLF endings, and the loader is expected to take both.
        writeFile(scanOptionsFilePath(), "# a helper's file\r\n" + line + "\r\n");
        CaricaOpzioniScansione();
        // Bytes of the loaded record, taken before the panel opens, so the check below catches the
        // panel writing 1234 back as 1230 when it shows "1,23 s".
        const QByteArray loaded = scanOptionsFileBytes(ScanOptions);
        QVERIFY(openPanel(1));
        QCOMPARE(shownText(shown(key)), text);
        // Showing a value never writes it back, rounded to the box's steps.
        QCOMPARE(scanOptionsFileBytes(ScanOptions), loaded);
        // Closed and opened again, the panel still shows it.
        panel()->Chiudi->click();
        fx.form->mnuSensori_Click();
        QCOMPARE(shownText(shown(key)), text);
    }

    void presets_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("expected"); // the file the record would write
        // Set before each press: none of these is in the young child's preset.
        ScanOptionsRecord start;
        // The expected bytes come from scanOptionsFileBytes, the same writer the test reads
        // through. These six values repeat what presets() sets at its top, and changing one side
        // without the other breaks both rows.
        start.AcceptTime = 500;
        start.DwellChoose = 2000;
        start.Switch1 = Qt::Key_F7;
        start.WaitForSpeech = 0;
        start.SaveOnLeave = 1;
        start.HighlightWidth = 30;

        // The young child's preset overrides the fields below, HighlightWidth's 30 among them. It
        // leaves the rest of start as it was, AcceptTime 500 and Switch1 F7 included.
        ScanOptionsRecord child = start;
        child.FirstItemExtra = 1000;
        child.StartOnPress = 1;
        child.LoopsBeforePause = 3;
        child.IgnoreRepeat = 300;
        child.HighlightStyle = 2;
        child.HighlightWidth = 12;
        child.SpeakOnHighlight = 1;
        child.SkipSameColour = 1;
        child.ProtectExit = 2;
        child.Celebrate = 1;
        child.LargeText = 1;
        QTest::newRow("Bambino piccolo") << "BambinoPiccolo" << scanOptionsFileBytes(child);

        // Predefiniti is expected to bring back a default record, except SaveOnLeave, which keeps
        // start's 1.
        ScanOptionsRecord defaults;
        defaults.SaveOnLeave = 1; // no scanning option: it stays
        QTest::newRow("Predefiniti") << "Predefiniti" << scanOptionsFileBytes(defaults);
    }
    void presets()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, expected);
        ScanOptions.AcceptTime = 500;
        ScanOptions.DwellChoose = 2000;
        ScanOptions.Switch1 = Qt::Key_F7;
        ScanOptions.WaitForSpeech = 0;
        ScanOptions.SaveOnLeave = 1;
        ScanOptions.HighlightWidth = 30;
        QVERIFY(openPanel(2));
        auto *b = panel()->findChild<QPushButton *>(button);
        QVERIFY(b);
        QVERIFY(!b->isHidden());
        b->click();
        // Comparing the bytes the record would write checks every key at once.
        QCOMPARE(scanOptionsFileBytes(ScanOptions), expected);
        // The panel shows what the button set.
        for (const ScanOptionKey &key : scanOptionKeys()) {
            const QString name = QString::fromLatin1(key.name);
            if (isSwitch(name))
                QCOMPARE(shownText(shown(name)), QString::fromLatin1(switchName(ScanOptions.*key.field)));
            else
                QVERIFY2(shownValue(shown(name), key) == ScanOptions.*key.field, key.name);
        }
        // The acceptance note is hidden exactly when AcceptTime is 0. It shows after Bambino
        // piccolo, which keeps start's 500.
        QCOMPARE(panel()->Prova->NotaAccettazione->isHidden(), ScanOptions.AcceptTime == 0);
    }

    void aHelpersResetShowsAtOnce()
    {
        QVERIFY(openPanel(2));
        auto *accept = qobject_cast<QDoubleSpinBox *>(panel()->controllo(QStringLiteral("AcceptTime")));
        // AcceptTime goes to 0.5 s before the preset, so the note is showing when the reset comes.
        accept->setValue(0.5);
        panel()->BambinoPiccolo->click();
        QVERIFY(!panel()->Prova->NotaAccettazione->isHidden());
        fx.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        // Ctrl+Shift+R, sent to the form while the panel is open, sets the record's AcceptTime to
        // 0 at once. The panel's box may follow on a later event, hence QTRY_COMPARE.
        QTest::keySequence(fx.form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
        QCOMPARE(ScanOptions.AcceptTime, 0);
        QTRY_COMPARE(accept->value(), 0.0);
        // After the reset, every control but the switches shows its key's defaultValue, the note
        // hides and the panel stays over the screen.
        for (const ScanOptionKey &key : scanOptionKeys()) {
            const QString name = QString::fromLatin1(key.name);
            if (!isSwitch(name))
                QVERIFY2(shownValue(shown(name), key) == key.defaultValue, key.name);
        }
        QVERIFY(panel()->Prova->NotaAccettazione->isHidden());
        QVERIFY(PanelsFixture::coversScreen(panel()));
    }

    void lampsLightWhileTheSwitchIsHeld_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("switch1");
        QTest::addColumn<int>("switch2");
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("lamp"); // 1 or 2; 0 none
        // A lamp follows the assigned switches, not fixed keys: Space lights nothing once Switch1
        // is Key_1, and the right button lights nothing when no switch is MouseRight.
        QTest::newRow("space, mouse method") << 0 << int(Qt::Key_Space) << int(Qt::Key_Return) << int(Qt::Key_Space) << 1;
        QTest::newRow("space, automatic scan") << 2 << int(Qt::Key_Space) << int(Qt::Key_Return) << int(Qt::Key_Space) << 1;
        QTest::newRow("enter, manual scan") << 1 << int(Qt::Key_Space) << int(Qt::Key_Return) << int(Qt::Key_Return) << 2;
        // Keypad Enter is expected to count as the Return switch and light lamp 2.
        QTest::newRow("keypad enter") << 1 << int(Qt::Key_Space) << int(Qt::Key_Return) << int(Qt::Key_Enter) << 2;
        QTest::newRow("a switch box's 1") << 2 << int(Qt::Key_1) << int(Qt::Key_2) << int(Qt::Key_1) << 1;
        QTest::newRow("a switch box's 2") << 1 << int(Qt::Key_1) << int(Qt::Key_2) << int(Qt::Key_2) << 2;
        QTest::newRow("space, no longer a switch") << 1 << int(Qt::Key_1) << int(Qt::Key_2) << int(Qt::Key_Space) << 0;
        QTest::newRow("left button") << 2 << SwitchMouseLeft << int(Qt::Key_Return) << SwitchMouseLeft << 1;
        QTest::newRow("right button") << 1 << int(Qt::Key_Space) << SwitchMouseRight << SwitchMouseRight << 2;
        QTest::newRow("right button, unassigned") << 1 << SwitchMouseLeft << int(Qt::Key_Return) << SwitchMouseRight << 0;
    }
    void lampsLightWhileTheSwitchIsHeld()
    {
        QFETCH(int, mode);
        QFETCH(int, switch1);
        QFETCH(int, switch2);
        QFETCH(int, input);
        QFETCH(int, lamp);
        ScanOptions.Switch1 = switch1;
        ScanOptions.Switch2 = switch2;
        QVERIFY(openPanel(mode));
        SwitchTest *test = panel()->Prova;
        // The lamp's caption is "Sensore 1", a line break, then Switch1's name.
        QCOMPARE(test->Lampada[0]->text(), QStringLiteral("Sensore 1\n") + QString::fromLatin1(switchName(switch1)));
        const int cell = fx.form->scan().ScanIndex;

        press(input, test);
        // While the switch is held, only the matching lamp is lit; with lamp 0 both are off.
        for (int which : {1, 2})
            QCOMPARE(test->lamp(which), which == lamp ? Lamp::Lit : Lamp::Off);
        release(input, test);
        // With no lamp, lamp 1 is checked. QTRY waits for the release to reach it.
        QTRY_COMPARE(test->lamp(lamp ? lamp : 1), Lamp::Off);
        // Tried out, the switch neither closed the panel nor moved the scan.
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QCOMPARE(fx.form->scan().ScanIndex, cell);

        // Closed, the panel lets the switches be.
        panel()->Chiudi->click();
        // Tried again only for rows that lit a lamp and whose input is above 0. With the panel
        // closed, the press must leave the lamp off.
        if (lamp && input > 0) {
            press(input, test);
            QCOMPARE(test->lamp(lamp), Lamp::Off);
            release(input, test);
        }
    }

    void aSwitchTriedOutNeverClicksTheFocusedButton()
    {
        // AcceptTime 700 differs from what a reset leaves (0, per aHelpersResetShowsAtOnce). If
        // Space or Return had clicked the focused Predefiniti, the value would show the change.
        ScanOptions.AcceptTime = 700;
        QVERIFY(openPanel(0));
        fx.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        panel()->Predefiniti->setFocus();
        QCOMPARE(QApplication::focusWidget(), panel()->Predefiniti);
        QTest::keyClick(panel()->Predefiniti, Qt::Key_Space);
        QTest::keyClick(panel()->Predefiniti, Qt::Key_Return);
        QTest::qWait(100); // the releases settle
        QCOMPARE(ScanOptions.AcceptTime, 700);
        QVERIFY(PanelsFixture::coversScreen(panel()));
    }

    void acceptTimeHoldsTheLampBack_data()
    {
        QTest::addColumn<int>("input");
        QTest::newRow("key") << int(Qt::Key_Space);
        QTest::newRow("mouse button") << SwitchMouseLeft;
    }
    void acceptTimeHoldsTheLampBack()
    {
        QFETCH(int, input);
        ScanOptions.Switch1 = input;
        // 300 ms appears in the note as "0,30 s".
        ScanOptions.AcceptTime = 300;
        QVERIFY(openPanel(2));
        SwitchTest *test = panel()->Prova;
        QVERIFY(!test->NotaAccettazione->isHidden());
        QCOMPARE(test->NotaAccettazione->text(), QStringLiteral("Il sensore conta dopo 0,30 s premuto"));

        // Held long enough: shown held, then lit once accepted.
        press(input, test);
        // Pressed, lamp 1 is first Held and lights only once AcceptTime has passed. The 3000 ms
        // timeout leaves slack for a slow machine.
        QCOMPARE(test->lamp(1), Lamp::Held);
        QTRY_COMPARE_WITH_TIMEOUT(test->lamp(1), Lamp::Lit, 3000);
        release(input, test);
        QTRY_COMPARE(test->lamp(1), Lamp::Off);

        // Let go too soon: never lit.
        press(input, test);
        QCOMPARE(test->lamp(1), Lamp::Held);
        release(input, test);
        QTRY_COMPARE(test->lamp(1), Lamp::Off);
        // Waiting 400 ms, past the 300 ms AcceptTime, shows that no lighting arrives late from the
        // early press.
        QTest::qWait(400);
        QCOMPARE(test->lamp(1), Lamp::Off);

        // AcceptTime back to 0 from the panel: the note goes, a press lights at once.
        qobject_cast<QDoubleSpinBox *>(panel()->controllo(QStringLiteral("AcceptTime")))->setValue(0);
        // Set through the panel's box rather than the record, the change hides the note at once,
        // with no QTRY needed.
        QVERIFY(test->NotaAccettazione->isHidden());
        press(input, test);
        QCOMPARE(test->lamp(1), Lamp::Lit);
        release(input, test);
    }

    void aPressedSwitchIsAssignedAndWrittenByTheExit_data()
    {
        QTest::addColumn<int>("index"); // 0 Switch1, 1 Switch2
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("lines");
        // The written file is expected to hold the comment line between the two keys.
        QTest::newRow("key 1 for the step switch") << 0 << int(Qt::Key_1) << "1"
                                                   << QByteArray("Switch1=1\n# Sensore che sceglie nella scansione manuale, come Switch1\nSwitch2=Return\n");
        QTest::newRow("F7 for the choose switch") << 1 << int(Qt::Key_F7) << "F7"
                                                  << QByteArray("Switch1=Space\n# Sensore che sceglie nella scansione manuale, come Switch1\nSwitch2=F7\n");
        QTest::newRow("right button for the choose switch") << 1 << SwitchMouseRight << "MouseRight"
                                                            << QByteArray("Switch1=Space\n# Sensore che sceglie nella scansione manuale, come Switch1\nSwitch2=MouseRight\n");
        QTest::newRow("left button for the step switch") << 0 << SwitchMouseLeft << "MouseLeft"
                                                         << QByteArray("Switch1=MouseLeft\n# Sensore che sceglie nella scansione manuale, come Switch1\nSwitch2=Return\n");
        // This row gives Switch1 the key Switch2 already has, so the two swap and Switch2 takes
        // Space, Switch1's old key.
        QTest::newRow("the choose switch's key: the two change places") << 0 << int(Qt::Key_Return) << "Return"
                                                                        << QByteArray("Switch1=Return\n# Sensore che sceglie nella scansione manuale, come Switch1\nSwitch2=Space\n");
    }
    void aPressedSwitchIsAssignedAndWrittenByTheExit()
    {
        QFETCH(int, index);
        QFETCH(int, input);
        QFETCH(QString, name);
        QFETCH(QByteArray, lines);
        int ended = -1;
        setProcessEndForTests([&](int code) { ended = code; });
        QVERIFY(openPanel(0));
        QPushButton *button = panel()->PremiSensore[size_t(index)];
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        // Clicking PremiSensore only starts the wait. The button stays checked, the name shows "?"
        // and Avviso gives a message.
        QCOMPARE(panel()->NomeSensore[size_t(index)]->text(), QStringLiteral("?"));
        QVERIFY(!panel()->Avviso->text().isEmpty());
        QCOMPARE(ScanOptions.Switch1, int(Qt::Key_Space)); // nothing assigned by the click itself

        // A mouse button pressed over "Chiudi" is taken, not clicked.
        press(input, panel()->Chiudi);
        release(input, panel()->Chiudi);
        QVERIFY(PanelsFixture::coversScreen(panel()));
        // The name, the record and the lamp's second line all carry the new switch, and the button
        // leaves its waiting state.
        QCOMPARE(panel()->NomeSensore[size_t(index)]->text(), name);
        QCOMPARE(QString::fromLatin1(switchName(index == 0 ? ScanOptions.Switch1 : ScanOptions.Switch2)), name);
        QVERIFY(!button->isChecked());
        QCOMPARE(panel()->Prova->Lampada[size_t(index)]->text().section(u'\n', 1), name);

        // The exit writes the file; nothing before it.
        panel()->Chiudi->click();
        // Closing the panel writes nothing. Only the exit through Image3[3] writes the file, and
        // ended at 0 shows the exit ran.
        QCOMPARE(readFile(scanOptionsFilePath()), QByteArrayLiteral("absent"));
        fx.form->ApriMenu();
        PanelsFixture::release(fx.form->Image3[3], Qt::LeftButton);
        QCOMPARE(ended, 0);
        QVERIFY(readFile(scanOptionsFilePath()).contains(lines));
    }

    void waitingForASwitch()
    {
        QVERIFY(openPanel(1));
        QTest::mouseClick(panel()->PremiSensore[1], Qt::LeftButton);
        // Shift alone is no switch: still waiting. A key without a name is refused.
        QTest::keyClick(keyTarget(), Qt::Key_Shift);
        QVERIFY(panel()->PremiSensore[1]->isChecked());
        const QString waiting = panel()->Avviso->text();
        QTest::keyClick(keyTarget(), Qt::Key_Egrave);
        // Refused, the wait goes on: the message changes and Switch2 is still Return.
        QVERIFY(panel()->PremiSensore[1]->isChecked());
        QVERIFY(panel()->Avviso->text() != waiting);
        QCOMPARE(ScanOptions.Switch2, int(Qt::Key_Return));
        // Esc gives up, the switch as it was.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QVERIFY(!panel()->PremiSensore[1]->isChecked());
        QCOMPARE(panel()->NomeSensore[1]->text(), QStringLiteral("Return"));
        QCOMPARE(ScanOptions.Switch2, int(Qt::Key_Return));
        QVERIFY(panel()->Avviso->text().isEmpty());
        QVERIFY(PanelsFixture::coversScreen(panel()));
        // Esc again closes the panel, the scan going on.
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QVERIFY(panel()->isHidden());
        // openPanel(1) set mode 1, so the tick runs again once the panel is closed.
        QVERIFY(fx.form->Timer1->isActive());
    }
};

QTEST_MAIN(TestSwitchesPanel)
#include "tst_switchespanel.moc"
