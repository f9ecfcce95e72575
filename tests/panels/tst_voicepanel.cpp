// The sounds and voice panel: the three boxes kept consistent, the engine's voices, the
// refused voice, the speed and its text, the face that speaks, closing.
#include "PanelsFixture.h"
#include "widgets/SvgImage.h"
#include "speech/Speech.h"
#include "panels/FrameVoce.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

// Qt Test class for the voice panel. Each slot opens the main screen through the fixture and opens
// the panel with mnuvoce_Click. It then checks which widgets are shown, the Settings fields and
// the calls recorded by the fake speech engine. init and cleanup run around every slot and every
// data row, so the Settings a row writes do not reach the next one.
class TestVoicePanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;
    // Looked up through the fixture on each call and not stored, so every slot reads the panel of
    // the screen it opened.
    FrameVoce *panel() { return fx.panels().voce; }
    // The boxes ticked (S sounds, V voice, W recordings), then what is shown: L voice list and
    // speed, F face, N recordings note.
    QString state()
    {
        QString s;
        s += panel()->Check3->isChecked() ? u'S' : u'-';
        s += panel()->Check1->isChecked() ? u'V' : u'-';
        s += panel()->Check4->isChecked() ? u'W' : u'-';
        s += u' ';
        // isHidden reports an explicit hide or show even when a parent is not on screen, so the
        // letters follow what the panel chose to show.
        const bool list = !panel()->Combo1->isHidden();
        // The voice list, the speed bar and the speed label must be shown or hidden together; if
        // they differ, the string names that instead of the letters, so a comparison such as "SV-
        // L--" fails with a readable value.
        if (list != !panel()->HScroll2->isHidden() || list != !panel()->Label2->isHidden())
            return s + QStringLiteral("voice controls apart");
        s += list ? u'L' : u'-';
        s += panel()->Bocca->isHidden() ? u'-' : u'F';
        s += panel()->Label8->isHidden() ? u'-' : u'N';
        return s;
    }
    QString settingsState()
    {
        return QString(Settings.SoundsEnabled ? u'S' : u'-') + (Settings.VoiceEnabled ? u'V' : u'-')
            + (Settings.UseWavFiles ? u'W' : u'-');
    }

private slots:
    void init()
    {
        fx.resetAll();
        // Every slot starts with an engine that accepts voices; only the rows that set refuse see
        // a refusal.
        fx.speech.refuseVoices = false;
    }
    void cleanup() { fx.closeScreen(); }

    void opening_data()
    {
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("wav");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("kept");
        // In the last row the stored settings have both voice and recordings on. The panel shows
        // the voice controls and rewrites the settings to "SV-", so the voice box wins.
        QTest::newRow("defaults") << true << false << false << "S-- -F-" << "S--";
        QTest::newRow("voice on") << true << true << false << "SV- L--" << "SV-";
        QTest::newRow("recordings on") << false << false << true << "--W -FN" << "--W";
        QTest::newRow("edited file: both on") << true << true << true << "SV- L--" << "SV-";
    }
    void opening()
    {
        QFETCH(bool, sounds);
        QFETCH(bool, voice);
        QFETCH(bool, wav);
        QFETCH(QString, shown);
        QFETCH(QString, kept);
        // A non-zero input mode has Timer1 running when the screen opens, so the check after
        // opening the panel shows that the panel stops it.
        Settings.InputMode = 1;
        Settings.SoundsEnabled = sounds;
        Settings.VoiceEnabled = voice;
        Settings.UseWavFiles = wav;
        QVERIFY(fx.openScreen());
        QVERIFY(fx.form->Timer1->isActive());
        fx.form->mnuvoce_Click();
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloAperto());
        QVERIFY(!fx.form->PannelloFermaScansione()); // the tick does not look at this panel
        QCOMPARE(state(), shown);
        QCOMPARE(settingsState(), kept);
        QCOMPARE(panel()->Label2->text(), QStringLiteral("Velocità =  135"));
        QVERIFY(panel()->Label8->text().startsWith(QStringLiteral("Quando è attivo l'uso dei files wav")));
        // Opening the panel stops any speech in progress, so "stop" is among the recorded engine
        // calls.
        QVERIFY(fx.speech.calls.contains(QStringLiteral("stop")));
    }

    void boxesStayConsistent()
    {
        Settings.VoiceEnabled = true;
        QVERIFY(fx.openScreen());
        fx.form->mnuvoce_Click();
        QCOMPARE(state(), QStringLiteral("SV- L--"));
        panel()->Check1->click(); // voice off
        QCOMPARE(state(), QStringLiteral("S-- ---"));
        panel()->Check1->click(); // and on again: the face shows
        QCOMPARE(state(), QStringLiteral("SV- LF-"));
        panel()->Check4->click(); // recordings: the voice goes
        QCOMPARE(state(), QStringLiteral("S-W --N"));
        QCOMPARE(settingsState(), QStringLiteral("S-W"));
        panel()->Check1->click(); // voice: the recordings go
        QCOMPARE(state(), QStringLiteral("SV- LF-"));
        QCOMPARE(settingsState(), QStringLiteral("SV-"));
        // Turning sounds off leaves the voice box alone: only the voice and recordings boxes
        // exclude each other.
        panel()->Check3->click();
        QCOMPARE(settingsState(), QStringLiteral("-V-"));
        panel()->Check4->click();
        // The first click turns recordings on and the second turns them off, so all three boxes
        // end off and neither the list, the face nor the note is shown.
        panel()->Check4->click(); // recordings off: nothing is on
        QCOMPARE(settingsState(), QStringLiteral("---"));
        QCOMPARE(state(), QStringLiteral("--- ---"));
    }

    void voiceList_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("messages");
        // The stored VoiceIndex counts from 1 and the list index from 0, so 2 selects index 1. A
        // stored 99 becomes the last voice (index 2, kept as 3), and 0 becomes the first (index 0,
        // kept as 1).
        QTest::newRow("second voice") << 2 << false << 1 << 2 << 0;
        QTest::newRow("edited file: voice 99") << 99 << false << 2 << 3 << 0;
        QTest::newRow("edited file: voice 0") << 0 << false << 0 << 1 << 0;
        // Refused: voice 1 is recorded, and the next opening selects it (refused again here).
        QTest::newRow("refused at opening") << 2 << true << 0 << 1 << 2;
    }
    void voiceList()
    {
        QFETCH(int, stored);
        QFETCH(bool, refuse);
        QFETCH(int, selected);
        QFETCH(int, kept);
        QFETCH(int, messages);
        Settings.VoiceEnabled = true;
        QVERIFY(fx.openScreen());
        Settings.VoiceIndex = int16_t(stored);
        fx.speech.refuseVoices = refuse;
        fx.speech.calls.clear();
        fx.form->mnuvoce_Click();
        // The second opening checks that the list is filled again rather than added to, so the
        // count stays at 3 and not 6.
        fx.form->mnuvoce_Click(); // twice: every voice listed once
        QCOMPARE(panel()->Combo1->count(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(panel()->Combo1->itemText(i), fx.speech.voices[i]);
        QCOMPARE(panel()->Combo1->currentIndex(), selected);
        QCOMPARE(int(Settings.VoiceIndex), kept);
        // In the refused row each of the two openings shows the message, which gives 2.
        QCOMPARE(int(fx.dialogsSeen.messages.size()), messages);
        if (messages) {
            QCOMPARE(fx.dialogsSeen.messages[0].text, QStringLiteral("non posso selezionare questa voce"));
            QCOMPARE(fx.dialogsSeen.messages[0].title, QStringLiteral("Tingolo"));
            // The refused voice is asked for once, and the fallback is not forced on the engine.
            const QStringList asked = fx.speech.calls.filter(QStringLiteral("voice:"));
            QCOMPARE(asked.value(0), QStringLiteral("voice:2"));
            QCOMPARE(asked.count(QStringLiteral("voice:2")), 1);
        }
    }

    void choosingAVoice_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("kept");
        QTest::newRow("accepted") << false << 3;
        QTest::newRow("refused") << true << 1;
    }
    void choosingAVoice()
    {
        QFETCH(bool, refuse);
        QFETCH(int, kept);
        Settings.VoiceEnabled = true;
        QVERIFY(fx.openScreen());
        fx.form->mnuvoce_Click();
        fx.speech.refuseVoices = refuse;
        fx.speech.calls.clear();
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand as the
        // user's pick; list index 2 is voice number 3.
        panel()->Combo1->setCurrentIndex(2);
        emit panel()->Combo1->activated(2); // as the user's choice
        QCOMPARE(int(Settings.VoiceIndex), kept);
        // There is exactly one engine call even on refusal: the fallback voice 1 is stored in
        // Settings, but it is not sent to the engine here.
        QCOMPARE(fx.speech.calls, QStringList{QStringLiteral("voice:3")});
        QCOMPARE(panel()->Combo1->currentIndex(), 2); // the list keeps the user's choice
        QCOMPARE(int(fx.dialogsSeen.messages.size()), refuse ? 1 : 0);
    }

    void speedBar_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("shownAtOpening");
        QTest::newRow("to the fastest") << 135 << 200 << 135;
        QTest::newRow("to the slowest") << 135 << 70 << 135;
        // A stored speed of 900 opens as 200 on the bar, and the setting is rewritten to 200 at
        // opening. Moving the bar to 150 then stores 150.
        QTest::newRow("edited file: speed 900") << 900 << 150 << 200;
    }
    void speedBar()
    {
        QFETCH(int, stored);
        QFETCH(int, moved);
        QFETCH(int, shownAtOpening);
        Settings.VoiceEnabled = true;
        Settings.VoiceSpeed = int16_t(stored);
        QVERIFY(fx.openScreen());
        fx.form->mnuvoce_Click();
        QCOMPARE(panel()->HScroll2->value(), shownAtOpening);
        QCOMPARE(int(Settings.VoiceSpeed), shownAtOpening);
        QCOMPARE(panel()->Label2->text(), QStringLiteral("Velocità =  %1").arg(shownAtOpening));
        fx.speech.calls.clear();
        panel()->HScroll2->setValue(moved);
        QCOMPARE(int(Settings.VoiceSpeed), moved);
        QCOMPARE(panel()->Label2->text(), QStringLiteral("Velocità =  %1").arg(moved));
        // Moving the bar sends the voice and then the speed, in that order. "voice:1" comes from
        // the VoiceIndex left by resetAll, which the opening rows also show selected as index 0.
        QCOMPARE(fx.speech.calls,
                 (QStringList{QStringLiteral("voice:1"), QStringLiteral("speed:%1").arg(moved)}));
    }

    void theFaceSpeaksTheSampleSentence()
    {
        QVERIFY(fx.openScreen());
        fx.form->mnuvoce_Click();
        QVERIFY(!panel()->Bocca->isHidden());
        QVERIFY(panel()->Bocca->hasPicture());
        fx.speech.calls.clear();
        // Releasing the left button on the face stops any speech first, then says FraseDiProva, so
        // a second press starts the sentence over.
        PanelsFixture::release(panel()->Bocca, Qt::LeftButton);
        QCOMPARE(fx.speech.calls, (QStringList{QStringLiteral("stop"), QStringLiteral("say:") + FraseDiProva}));
    }

    void closing_data()
    {
        // The rows come from a shared helper that supplies the "mode" column read below.
        inputModeRows();
    }
    void closing()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        fx.form->mnuvoce_Click();
        QCOMPARE(panel()->BottoneEsci->text(), QStringLiteral("conferma"));
        // The confirm button carries both a text and an icon.
        QVERIFY(!panel()->BottoneEsci->icon().isNull());
        panel()->BottoneEsci->click();
        QVERIFY(panel()->isHidden());
        // Closing starts Timer1 again only for a positive input mode; with mode 0 the timer stays
        // stopped.
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order. The moc include
// is needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestVoicePanel)
#include "tst_voicepanel.moc"
