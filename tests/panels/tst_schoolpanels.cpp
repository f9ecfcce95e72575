// The school's locks on the panels: a locked setting's controls disabled with the caption
// "impostato dalla scuola", passed over by the settings scan, left alone by the presets; and
// Pannelli=0, which hides the "Impostazioni" menu until a helper holds Ctrl+Shift+F12.
#include "PanelsFixture.h"
#include "colouring/HelperHold.h"
#include "panels/FrameColori.h"
#include "panels/FrameScansione.h"
#include "panels/FrameSensori.h"
#include "panels/FrameVoce.h"
#include "panels/PanelWalker.h"
#include "SettingsBytes.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace {



} // namespace

// init puts m_school into XDG_CONFIG_DIRS, so the school's files are looked up under it. init
// empties it before every test.
class TestSchoolPanels : public QObject {
    Q_OBJECT
    PanelsFixture fx;
    QString m_school;

    // Builds a path to a named file in a fixed subfolder of m_school.
    QString schoolFile(const char *name) const { return m_school + QStringLiteral("/ImpostazioniProgrammiVelmora/Tingolo/") + QLatin1String(name); }

    // The school's files, then the user's own, loaded as at start.
    void start(const QByteArray &locks, int schoolScheme = 3, int userScheme = 1)
    {
        // The school's and the user's records differ only in ContrastScheme, 3 against 1 by
        // default, so a test can see which file won.
        SettingsRecord school = builtInSettings();
        school.ContrastScheme = int16_t(schoolScheme);
        QVERIFY(writeAll(schoolFile("tingolo.ini"), settingsBytes(school, fx.dir.filePath(QStringLiteral("scratch.ini")))));
        // The school also gives the scanning file HighlightStyle=1, which
        // switchesPanelKeepsLockedKeys reads back as ScanOptions.HighlightStyle.
        QVERIFY(writeAll(schoolFile("scansione.ini"), "HighlightStyle=1\n"));
        // An empty locks argument writes an empty bloccate.ini; the unlocked passes use that.
        QVERIFY(writeAll(schoolFile("bloccate.ini"), locks));
        SettingsRecord mine = builtInSettings();
        mine.ContrastScheme = int16_t(userScheme);
        QVERIFY(writeAll(defaultSettingsFilePath(), settingsBytes(mine, fx.dir.filePath(QStringLiteral("scratch.ini")))));
        // The school settings are reloaded before both loads, so the locks are known when the
        // files are read. With ContrastScheme locked, the school's 3 is expected to beat the
        // user's 1.
        reloadSchoolSettings();
        CaricaImpostazioni();
        CaricaOpzioniScansione();
    }

    void shortcut(const QKeySequence &keys)
    {
        // The shortcut reaches only the active window, so the form is activated and waited for
        // first.
        fx.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fx.form));
        QTest::keySequence(fx.form, keys);
    }

private slots:
    void init()
    {
        fx.resetAll();
        m_school = fx.dir.filePath(QStringLiteral("school"));
        // Removed so that one test's school files and locks do not carry into the next.
        QDir(m_school).removeRecursively();
        qputenv("XDG_CONFIG_DIRS", m_school.toLocal8Bit());
        // With the user's file gone, a test starts only from what it writes itself.
        QFile::remove(defaultSettingsFilePath());
        setSettingsOpenedByHelper(false);
    }
    void cleanup()
    {
        fx.closeScreen();
        // The environment is restored and the school settings are reloaded from it, so no lock
        // survives into the next test.
        qunsetenv("XDG_CONFIG_DIRS");
        reloadSchoolSettings();
        setSettingsOpenedByHelper(false);
    }

    // Controls are found by object name. Each radio of a group gets its own entry, named with an
    // index suffix.
    void lockedControlsAreDisabledWithTheCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("contrast scheme") << "ContrastScheme" << "FrameColori"
                                         << QStringList{"Option1_0", "Option1_1", "Option1_2", "Option1_3"};
        QTest::newRow("colour count") << "ColorCount" << "FrameColori" << QStringList{"HScroll1"};
        QTest::newRow("bar position") << "PaletteBarPosition" << "FrameColori" << QStringList{"Command5"};
        QTest::newRow("input method") << "InputMode" << "FrameScansione"
                                      << QStringList{"Option4_0", "Option4_1", "Option4_2"};
        QTest::newRow("scan speed") << "ScanSpeed" << "FrameScansione" << QStringList{"HScroll3"};
        QTest::newRow("scan colour") << "ScanColor" << "FrameScansione" << QStringList{"Command3"};
        QTest::newRow("sounds") << "SoundsEnabled" << "FrameVoce" << QStringList{"Check3"};
        QTest::newRow("voice") << "VoiceIndex" << "FrameVoce" << QStringList{"Combo1"};
    }
    void lockedControlsAreDisabledWithTheCaption()
    {
        QFETCH(QString, name);
        QFETCH(QString, panel);
        QFETCH(QStringList, controls);
        // Each row runs twice, unlocked then locked. The same controls must be enabled in the
        // first pass and disabled in the second, and the label Scuola_<name> must exist only in
        // the locked pass.
        for (const bool locked : {false, true}) {
            start(locked ? "Bloccate=" + name.toLatin1() + "\n" : QByteArray());
            Settings.VoiceEnabled = true; // the voice's controls show
            QVERIFY(fx.openScreen());
            auto *frame = fx.form->findChild<QFrame *>(panel);
            QVERIFY(frame);
            for (const QString &control : controls) {
                auto *w = frame->findChild<QWidget *>(control);
                QVERIFY2(w, qPrintable(control));
                QCOMPARE(w->isEnabled(), !locked);
            }
            auto *caption = frame->findChild<QLabel *>(QStringLiteral("Scuola_") + name);
            QCOMPARE(caption != nullptr, locked);
            if (caption) {
                QCOMPARE(caption->text(), QStringLiteral("impostato dalla scuola"));
                QVERIFY(!caption->isHidden());
            }
            // Closed between the passes so the second openScreen builds the panels under the new
            // locks.
            fx.closeScreen();
        }
    }

    void captionFollowsItsControl()
    {
        // The speed and the scan colour show only when scanning: their captions too.
        start("Bloccate=ScanSpeed,ScanColor\n");
        // Mode 0 hides the speed and colour controls. isVisible, unlike isHidden, also needs every
        // parent shown, so after the switch to mode 2 the captions must really be on screen. Mode
        // 2 can still be picked because InputMode is not locked, while HScroll3 stays disabled.
        Settings.InputMode = 0;
        QVERIFY(fx.openScreen());
        fx.form->mnuScansione_Click();
        FrameScansione *scansione = fx.panels().scansione;
        auto *speed = scansione->findChild<QLabel *>(QStringLiteral("Scuola_ScanSpeed"));
        auto *colour = scansione->findChild<QLabel *>(QStringLiteral("Scuola_ScanColor"));
        QVERIFY(speed && colour);
        QVERIFY(!speed->isVisible());
        QVERIFY(!colour->isVisible());
        QTest::mouseClick(scansione->Option4[2], Qt::LeftButton);
        QCOMPARE(Settings.InputMode, int16_t(2));
        QVERIFY(speed->isVisible());
        QVERIFY(colour->isVisible());
        QVERIFY(!scansione->HScroll3->isEnabled());
    }

    void lockedSchemeWinsAndCannotBeChosen()
    {
        start("Bloccate=ContrastScheme\n", 3, 1);
        QCOMPARE(Settings.ContrastScheme, int16_t(3));
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        FrameColori *colori = fx.panels().colori;
        // The school's scheme is checked. A click on the disabled Option1[1] does nothing, so
        // Settings keeps 3.
        QVERIFY(colori->Option1[3]->isChecked());
        QTest::mouseClick(colori->Option1[1], Qt::LeftButton);
        QCOMPARE(Settings.ContrastScheme, int16_t(3));

        // The settings scan offers neither the schemes nor the locked count, but the rest.
        PanelWalker walker(colori, QList<const QWidget *>{colori->Command1});
        // The walk leaves Command1 out. The captions lack "Nero su bianco", a scheme option's
        // text, yet still hold a "Posizione barra" caption; filter is used because that caption
        // may carry more text.
        walker.walk();
        const QStringList captions = walker.captions();
        QVERIFY(!captions.contains(QStringLiteral("Nero su bianco")));
        QVERIFY(!captions.filter(QStringLiteral("Posizione barra")).isEmpty());
    }

    void switchesPanelKeepsLockedKeys()
    {
        // Three keys are locked. HighlightStyle keeps the school's 1. The SkipSameColour check box
        // carries the caption in its own text. The step switch's button shows only the caption,
        // while the choose switch's button and StartOnPress stay enabled.
        start("Bloccate=HighlightStyle,SkipSameColour,Switch1\n");
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QVERIFY(fx.openScreen());
        fx.form->mnuSensori_Click();
        FrameSensori *sensori = fx.panels().sensori;
        auto *style = sensori->findChild<QWidget *>(QStringLiteral("HighlightStyle"));
        auto *skip = sensori->findChild<QAbstractButton *>(QStringLiteral("SkipSameColour"));
        auto *styleCaption = sensori->findChild<QLabel *>(QStringLiteral("Label_HighlightStyle"));
        auto *switch1 = sensori->findChild<QAbstractButton *>(QStringLiteral("PremiSensore_0"));
        auto *switch2 = sensori->findChild<QAbstractButton *>(QStringLiteral("PremiSensore_1"));
        QVERIFY(style && skip && styleCaption && switch1 && switch2);
        QVERIFY(!style->isEnabled());
        QVERIFY(!skip->isEnabled());
        QVERIFY(styleCaption->text().contains(QStringLiteral("impostato dalla scuola")));
        QVERIFY(skip->text().contains(QStringLiteral("impostato dalla scuola")));
        QVERIFY(!switch1->isEnabled());
        QCOMPARE(switch1->text(), QStringLiteral("impostato dalla scuola"));
        QVERIFY(switch2->isEnabled());
        QVERIFY(sensori->findChild<QWidget *>(QStringLiteral("StartOnPress"))->isEnabled());

        // The presets change what is not locked only.
        QTest::mouseClick(sensori->BambinoPiccolo, Qt::LeftButton);
        // The young child's preset in the switches panel test sets HighlightStyle 2 and
        // SkipSameColour 1. Here both are refused as locked and keep 1 and 0, while ProtectExit,
        // not locked, takes 2. Predefiniti then sets ProtectExit back to 0 and still leaves
        // HighlightStyle at 1.
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.SkipSameColour, 0);
        QCOMPARE(ScanOptions.ProtectExit, 2);
        QTest::mouseClick(sensori->Predefiniti, Qt::LeftButton);
        QCOMPARE(ScanOptions.HighlightStyle, 1);
        QCOMPARE(ScanOptions.ProtectExit, 0);
    }

    void hiddenSettings_data()
    {
        QTest::addColumn<QByteArray>("locks");
        QTest::addColumn<bool>("shown");
        // QByteArray() is null, so this row writes no school files at all and only reloads. The
        // Pannelli rows pass set bytes and go through start.
        QTest::newRow("no locks file") << QByteArray() << true;
        QTest::newRow("Pannelli=1") << QByteArray("Pannelli=1\n") << true;
        QTest::newRow("Pannelli=0") << QByteArray("Pannelli=0\n") << false;
    }
    void hiddenSettings()
    {
        QFETCH(QByteArray, locks);
        QFETCH(bool, shown);
        if (!locks.isNull())
            start(locks);
        else
            reloadSchoolSettings();
        Settings.InputMode = 2;
        // With SettingsInScan 1 the scan's menu would offer the settings item, and Pannelli=0 must
        // remove it all the same.
        ScanOptions.SettingsInScan = 1;
        QVERIFY(fx.openScreen());
        QCOMPARE(fx.form->mnuImposta->menuAction()->isVisible(), shown);
        // The shortcuts go with the menu: its actions cannot be triggered by any way.
        // (A hidden action, "Cambia bambino" without profiles, is disabled anyway.)
        for (const QAction *action : fx.form->mnuImposta->actions())
            if (action->isVisible())
                QCOMPARE(action->isEnabled(), shown);
        // Ctrl+C opens colori and Ctrl+K the switches panel. Either one shown counts as the
        // settings being reachable.
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        QCOMPARE(!fx.panels().colori->isHidden() || !fx.panels().sensori->isHidden(), shown);
        // Both are hidden again so ApriMenu below starts with no panel over the screen.
        fx.panels().colori->hide();
        fx.panels().sensori->hide();
        // The scan's way in, the menu's fifth item, goes too.
        fx.form->ApriMenu();
        QCOMPARE(!fx.form->findChild<QWidget *>(QStringLiteral("PictureImpostazioni"))->isHidden(), shown);
        // The HelperHold child is expected only when the menu is hidden, as the way back in.
        QCOMPARE(fx.form->findChild<HelperHold *>(QStringLiteral("HelperHold")) != nullptr, !shown);
    }

    void helpersHoldOpensAndClosesTheSettings()
    {
        start("Pannelli=0\n");
        QVERIFY(fx.openScreen());
        auto *hold = fx.form->findChild<HelperHold *>(QStringLiteral("HelperHold"));
        QVERIFY(hold);
        QVERIFY(!fx.form->mnuImposta->menuAction()->isVisible());
        // held is emitted directly, leaving the key timing to holdLastsItsTime. Each emission
        // toggles the menu, and the Ctrl+C shortcut with it.
        emit hold->held();
        QVERIFY(fx.form->mnuImposta->menuAction()->isVisible());
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        QVERIFY(!fx.panels().colori->isHidden());
        fx.panels().colori->hide();
        emit hold->held(); // held again: hidden again
        QVERIFY(!fx.form->mnuImposta->menuAction()->isVisible());
        shortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        QVERIFY(fx.panels().colori->isHidden());
    }

    // With 200 given to HelperHold, the 400 ms rows fire once whether or not the key repeats. The
    // 60 ms row never fires, and neither does the row without Shift.
    void holdLastsItsTime_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("repeats");
        QTest::addColumn<int>("times");
        QTest::newRow("held long enough") << 400 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false << 1;
        QTest::newRow("key repeats while held") << 400 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << true << 1;
        QTest::newRow("let go too soon") << 60 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << false << 0;
        QTest::newRow("without shift") << 400 << Qt::KeyboardModifiers(Qt::ControlModifier) << false << 0;
    }
    void holdLastsItsTime()
    {
        QFETCH(int, heldMs);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, repeats);
        QFETCH(int, times);
        QWidget target;
        target.show();
        // The hold has no parent widget, yet it is expected to see keys sent to target, an
        // unrelated widget.
        HelperHold hold(nullptr, 200);
        QSignalSpy spy(&hold, &HelperHold::held);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_F12, modifiers);
        QCoreApplication::sendEvent(&target, &down);
        // Held: the keyboard's repeats (a release and a press each) come every 50 ms.
        for (int held = 0; held < heldMs; held += 50) {
            // The loop waits 50 ms per step while held is under heldMs. 400 gives eight waits; 60
            // gives two, so "let go too soon" is really held about 100 ms.
            QTest::qWait(50);
            if (repeats) {
                // The repeats are flagged autoRepeat by the last constructor argument, so a
                // release among them must not end the hold. The repeats row still fires exactly
                // once.
                QKeyEvent up(QEvent::KeyRelease, Qt::Key_F12, modifiers, QString(), true);
                QKeyEvent again(QEvent::KeyPress, Qt::Key_F12, modifiers, QString(), true);
                QCoreApplication::sendEvent(&target, &up);
                QCoreApplication::sendEvent(&target, &again);
            }
        }
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_F12, modifiers);
        QCoreApplication::sendEvent(&target, &up);
        // Waiting past the release lets a late emission show up. times is compared exactly, so a
        // second emission fails the row too.
        QTest::qWait(250);
        QCOMPARE(spy.count(), times);
    }
};

QTEST_MAIN(TestSchoolPanels)
#include "tst_schoolpanels.moc"
