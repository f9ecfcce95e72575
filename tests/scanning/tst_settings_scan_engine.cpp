// The settings by scanning in the engine, on a fake screen and a fake clock: the lists of
// panels, controls and values, and the trial of a timing change (going back after its time,
// kept by "Tieni", a second change during a trial).
#include "scanning/SettingTrial.h"
#include "scanning/SettingsScan.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

struct FakeClock : ScanClock {
    qint64 t = 50000;
    qint64 nowMs() const override { return t; }
};

constexpr int StepTimes[3] = {4, 8, 60};

// Two panels. "Input" has a step-time bar (control 0, three values) and a box (control 1)
// that toggles FillWholeRegion; "Colori" has one box toggling the same.
struct FakeSettings : SettingsScreen {
    QStringList calls;
    QString lit;
    int keep = 0;
    int undone = 0;
    int panel = -1;

    QStringList scannedPanels() const override { return {"Input", "Colori"}; }
    void showPanelList(bool shown) override { calls << (shown ? "panels" : "no panels"); }
    QStringList openScannedPanel(int p) override
    {
        if (p >= 0) {
            panel = p;
            calls << QStringLiteral("open %1").arg(p);
        }
        return panel == 0 ? QStringList{"Velocità", "Regione"} : QStringList{"Regione"};
    }
    void closeScannedPanel() override
    {
        calls << "close";
        panel = -1;
    }
    QStringList controlValues(int control) override
    {
        return panel == 0 && control == 0 ? QStringList{"1 secondo", "2 secondi", "15 secondi"} : QStringList{};
    }
    void pressControl(int control) override
    {
        calls << QStringLiteral("press %1").arg(control);
        Settings.FillWholeRegion = !Settings.FillWholeRegion;
    }
    void showValueList(const QStringList &values) override { calls << (values.isEmpty() ? "no values" : "values"); }
    void chooseValue(int control, int value) override
    {
        calls << QStringLiteral("value %1 %2").arg(control).arg(value);
        Settings.ScanSpeed = int16_t(StepTimes[value]);
    }
    void lightItem(List list, int item, Extra extra) override
    {
        static const char *const extras[] = {"", "keep", "close", "back"};
        lit = QStringLiteral("%1:%2%3").arg(int(list)).arg(item).arg(QLatin1String(extras[extra]));
    }
    void sayItem(const QString &caption) override { calls << "say " + caption; }
    void showKeep(int seconds) override { keep = seconds; }
    void trialUndone() override { ++undone; }
};

// "s" a step, "c" a choice, "+N" N ms pass and the countdown ticks.
void play(SettingsScan &scan, FakeClock &clock, const QString &script)
{
    for (const QString &ev : script.split(' ', Qt::SkipEmptyParts)) {
        if (ev == "s")
            scan.step();
        else if (ev == "c")
            scan.choose();
        else if (ev.startsWith('+')) {
            clock.t += ev.mid(1).toInt();
            scan.trialTick();
        }
    }
}

} // namespace

class TestSettingsScanEngine : public QObject {
    Q_OBJECT

    FakeClock clock;

private slots:
    void init()
    {
        ImpostazioniPredefinite();
        ScanOptions = {};
    }

    // Where the scan is after a few steps and choices: the list, the item and the items.
    void lists_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("lit");
        QTest::addColumn<QStringList>("items");
        const QStringList panels{"Input", "Colori", "Indietro"};
        const QStringList input{"Velocità", "Regione", "Chiudi"};
        const QStringList values{"Indietro", "1 secondo", "2 secondi", "15 secondi"};
        QTest::newRow("entered") << "" << 0 << "0:0" << panels;
        QTest::newRow("steps to Indietro") << "s s" << 0 << "0:-1back" << panels;
        QTest::newRow("steps wrap") << "s s s" << 0 << "0:0" << panels;
        QTest::newRow("a panel opens") << "c" << 1 << "1:0" << input;
        QTest::newRow("its Chiudi") << "c s s" << 1 << "1:-1close" << input;
        QTest::newRow("values, Indietro first") << "c c" << 2 << "2:-1back" << values;
        QTest::newRow("a value lit") << "c c s s" << 2 << "2:1" << values;
        QTest::newRow("Indietro back on the control") << "c c c" << 1 << "1:0" << input;
        QTest::newRow("a box stays lit") << "c s c" << 1 << "1:1" << input;
        QTest::newRow("Chiudi back on the panel") << "s c s c" << 0 << "0:1" << panels;
    }
    void lists()
    {
        QFETCH(QString, script);
        QFETCH(int, list);
        QFETCH(QString, lit);
        QFETCH(QStringList, items);
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.trial().setClock(clock);
        scan.enter();
        play(scan, clock, script);
        QCOMPARE(int(scan.list()), list);
        QCOMPARE(screen.lit, lit);
        QCOMPARE(scan.items(), items);
        QVERIFY(!scan.trial().pending());
    }

    void choicesReachTheScreen()
    {
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.enter();
        play(scan, clock, "c s c s s c s c s s c s s c");
        QCOMPARE(screen.calls, (QStringList{"panels", "no panels", "open 0", "press 1", "values", "value 0 0",
                                            "no values", "close", "panels", "no panels"}));
        QVERIFY(Settings.FillWholeRegion);
        QVERIFY(!scan.active());
    }

    // Indietro on the panels' list leaves the settings.
    void indietroLeaves()
    {
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.enter();
        scan.step();
        scan.step();
        QVERIFY(!scan.choose());
        QVERIFY(!scan.active());
        QCOMPARE(screen.calls.last(), QStringLiteral("no panels"));
    }

    // The step time chosen ("c c s s c": 2 s, "c c s s s c": 15 s); the rest of the script after it.
    void trial_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("speed");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("undone");
        QTest::addColumn<int>("keepShown");
        QTest::newRow("tried") << "c c s s c" << 8 << true << 0 << 15;
        QTest::newRow("countdown") << "c c s s c +4500" << 8 << true << 0 << 11;
        QTest::newRow("a moment before the end") << "c c s s c +14999" << 8 << true << 0 << 1;
        QTest::newRow("back after 15 s") << "c c s s c +15000" << 4 << false << 1 << 0;
        QTest::newRow("Tieni keeps it") << "c c s s c +3000 s s s c +30000" << 8 << false << 0 << 0;
        QTest::newRow("a second change restarts the time") << "c c s s c +10000 c s s s c +10000" << 60 << true << 0 << 5;
        QTest::newRow("and goes back to the first value") << "c c s s c +10000 c s s s c +15000" << 4 << false << 1 << 0;
        QTest::newRow("a change back ends it") << "c c s s c +1000 c s c" << 4 << false << 0 << 0;
        QTest::newRow("a box is no timing") << "c s c +20000" << 4 << false << 0 << 0;
    }
    void trial()
    {
        QFETCH(QString, script);
        QFETCH(int, speed);
        QFETCH(bool, pending);
        QFETCH(int, undone);
        QFETCH(int, keepShown);
        FakeSettings screen;
        SettingsScan scan(screen);
        int timingChanges = 0;
        scan.timingChanged = [&timingChanges] { ++timingChanges; };
        scan.trial().setClock(clock);
        scan.enter();
        play(scan, clock, script);
        QCOMPARE(int(Settings.ScanSpeed), speed);
        QCOMPARE(scan.trial().pending(), pending);
        QCOMPARE(screen.undone, undone);
        QCOMPARE(screen.keep, keepShown);
        QCOMPARE(scan.items().contains(SettingsScan::Keep), pending);
        QCOMPARE(scan.trialTimer().isActive(), pending);
        if (speed != 4 || undone)
            QVERIFY(timingChanges >= 1);
    }

    // "Tieni" comes first while a trial runs, and the place stays on the control changed.
    void keepIsFirst()
    {
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.trial().setClock(clock);
        scan.enter();
        play(scan, clock, "c c s s c");
        QCOMPARE(scan.items(), (QStringList{"Tieni", "Velocità", "Regione", "Chiudi"}));
        QCOMPARE(screen.lit, QStringLiteral("1:0"));
        QCOMPARE(scan.index(), 1);
        play(scan, clock, "s s s");
        QCOMPARE(screen.lit, QStringLiteral("1:-1keep"));
        // Running out while lit on a control: the place stays on that control.
        play(scan, clock, "s s +15000");
        QCOMPARE(screen.lit, QStringLiteral("1:1"));
        QCOMPARE(scan.items(), (QStringList{"Velocità", "Regione", "Chiudi"}));
    }

    // The screen goes (or the exit) during a trial: only kept values stay.
    void abandonGoesBack()
    {
        FakeSettings screen;
        {
            SettingsScan scan(screen);
            scan.trial().setClock(clock);
            scan.enter();
            play(scan, clock, "c c s s s c");
            QCOMPARE(int(Settings.ScanSpeed), 60);
        }
        QCOMPARE(int(Settings.ScanSpeed), 4);
    }

    // SpeakOnHighlight 2 says each item as it is lit, "Tieni" with its seconds; below 2 nothing.
    void speech_data()
    {
        QTest::addColumn<int>("speak");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("off") << 0 << QStringList{};
        QTest::newRow("colours only") << 1 << QStringList{};
        QTest::newRow("commands too") << 2
                                      << QStringList{"say Input", "say Velocità", "say Indietro", "say 1 secondo",
                                                     "say 2 secondi", "say Velocità", "say Regione", "say Chiudi",
                                                     "say Tieni 15"};
    }
    void speech()
    {
        QFETCH(int, speak);
        QFETCH(QStringList, said);
        ScanOptions.SpeakOnHighlight = speak;
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.trial().setClock(clock);
        scan.enter();
        play(scan, clock, "c c s s c s s s");
        QCOMPARE(screen.calls.filter(QRegularExpression("^say ")), said);
    }

    // A first-steps level chosen by scanning is tried like a timing: a level the child cannot
    // use yet goes back by itself.
    void firstStepsAreTried_data()
    {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 3; ++level)
            QTest::addRow("level %d", level) << level;
    }
    void firstStepsAreTried()
    {
        QFETCH(int, level);
        const auto restore = qScopeGuard([] { ScanOptions = {}; });
        SettingTrial trial;
        trial.setClock(clock);
        trial.before();
        ScanOptions.FirstSteps = level;
        QVERIFY(trial.after());
        clock.t += SettingTrial::TrialMs - 1;
        QVERIFY(!trial.expire());
        clock.t += 1;
        QVERIFY(trial.expire());
        QCOMPARE(ScanOptions.FirstSteps, 0);
    }

    void dropTrialKeepsTheValues()
    {
        FakeSettings screen;
        SettingsScan scan(screen);
        scan.trial().setClock(clock);
        scan.enter();
        play(scan, clock, "c c s s c");
        Settings.ScanSpeed = 4; // as a reset of the options would leave it
        scan.dropTrial();
        play(scan, clock, "+20000");
        QVERIFY(!scan.trial().pending());
        QCOMPARE(screen.undone, 0);
        QCOMPARE(screen.keep, 0);
    }
};

QTEST_GUILESS_MAIN(TestSettingsScanEngine)
#include "tst_settings_scan_engine.moc"
