// The colours panel: the count, the colour boxes with their words and recordings, the bar
// position, the contrast schemes, and closing.
#include "PanelsFixture.h"
#include "widgets/SvgImage.h"
#include "state/ProgramFolder.h"
#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"
#include "panels/FrameColori.h"
#include "speech/RecordedWords.h"
#include "speech/WavFile.h"
#include "speech/WordRecorder.h"
#include "panels/PanelWalker.h"
#include "panels/RecordingControls.h"

#include <QFileInfo>
#include <QFrame>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {
// Returns the index of the only widget that is not hidden, -1 when all are hidden and -2 when more
// than one is shown. For example: hidden, shown, hidden gives 1; shown, shown, shown gives -2,
// because once found is -2 it no longer equals -1 and stays -2.
int visibleIndex(const auto &widgets)
{
    int found = -1;
    for (size_t i = 0; i < widgets.size(); ++i)
        if (!widgets[i]->isHidden())
            found = found == -1 ? int(i) : -2; // -2: more than one
    return found;
}
} // namespace

// init only resets the settings and the answer queues, and each test opens its own screen, so it
// can set Settings before the screen reads them.
class TestColoursPanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;
    FrameColori *panel() { return fx.panels().colori; }

private slots:
    void init() { fx.resetAll(); }
    void cleanup() { fx.closeScreen(); }

    void opensOverTheScreenWithTheSettings_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<int>("shownPosition");
        QTest::addColumn<int>("shownScheme");
        QTest::newRow("defaults") << 6 << 0 << 0 << 6 << 0 << 0;
        QTest::newRow("two colours, top, grey") << 2 << 1 << 2 << 2 << 1 << 2;
        QTest::newRow("twenty, right, grey on black") << 20 << 3 << 3 << 20 << 3 << 3;
        // Out-of-range values from a hand-edited file are clamped when the screen opens: count
        // 50→20 and -4→2, bar position 7→3 and -1→0, scheme 9→3 and -2→0.
        QTest::newRow("edited file: too many, too far") << 50 << 7 << 9 << 20 << 3 << 3;
        QTest::newRow("edited file: negative") << -4 << -1 << -2 << 2 << 0 << 0;
    }
    void opensOverTheScreenWithTheSettings()
    {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(int, scheme);
        QFETCH(int, shownCount);
        QFETCH(int, shownPosition);
        QFETCH(int, shownScheme);
        // Automatic mode starts Timer1 when the screen opens, so the test can see that opening the
        // panel stops it.
        Settings.InputMode = 2;
        Settings.ColorCount = int16_t(count);
        Settings.PaletteBarPosition = int16_t(position);
        Settings.ContrastScheme = int16_t(scheme);
        QVERIFY(fx.openScreen());
        QVERIFY(fx.form->Timer1->isActive());

        fx.form->mnuColori_Click();
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloFermaScansione());
        QCOMPARE(panel()->HScroll1->value(), shownCount);
        // There are always 20 boxes; only the first shownCount are visible, and each visible one
        // is painted in its palette colour.
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(!panel()->Picture2[i]->isHidden(), i < shownCount);
            if (i < shownCount)
                QCOMPARE(backColour(panel()->Picture2[i]), Settings.PaletteColors[i]);
        }
        QCOMPARE(visibleIndex(panel()->Picture4), shownPosition);
        QVERIFY(panel()->Option1[shownScheme]->isChecked());
        QCOMPARE(visibleIndex(panel()->Image2), shownScheme);
        // What is shown is what the settings now hold.
        QCOMPARE(int(Settings.ColorCount), shownCount);
        QCOMPARE(int(Settings.PaletteBarPosition), shownPosition);
        QCOMPARE(int(Settings.ContrastScheme), shownScheme);
        QCOMPARE(backColour(panel()->Picture3), backColour(fx.form->Picture1));
        // The panel background matches the screen's Picture1, and both use the scheme's panel
        // colour.
        QCOMPARE(backColour(panel()->Picture3), contrastScheme(shownScheme)->panelColour);
    }

    void controlsAtTheirDesignPlaces()
    {
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        const QSize area = fx.form->Client->size();
        // Design coordinates are scaled by the area size over 8910 and 6360. For example, an area
        // 1782 pixels wide gives wr = 0.2, so HScroll1's x of 3960 becomes 792; Picture2[13] sits
        // in the fourth column, at 120 + 840×3 = 2640.
        const double wr = area.width() / 8910.0, hr = area.height() / 6360.0;
        const auto at = [&](QWidget *w, QRect twips) {
            const QRect px(qRound(twips.x() * wr), qRound(twips.y() * hr), qRound(twips.width() * wr),
                           qRound(twips.height() * hr));
            // A control passes when its top-left corner is within 2 pixels in Manhattan distance
            // and its width and height are each within 2 pixels, which allows for rounding.
            return (w->geometry().topLeft() - px.topLeft()).manhattanLength() <= 2
                && qAbs(w->width() - px.width()) <= 2 && qAbs(w->height() - px.height()) <= 2;
        };
        QVERIFY(at(panel()->HScroll1, {3960, 360, 4455, 495}));
        QVERIFY(at(panel()->Picture2[13], {120 + 840 * 3, 2040, 855, 735}));
        QVERIFY(at(panel()->Option1[2], {3120, 3480 + 1200, 2655, 495}));
        QVERIFY(at(panel()->Command1, {5880, 5520, 2535, 495}));
        QCOMPARE(panel()->Label5->text(),
                 QStringLiteral("Cliccare sulle caselle colorate per personalizzare la palette dei colori."));
        QCOMPARE(panel()->Command5->text(), QStringLiteral("Posizione barra"));
        QCOMPARE(panel()->Command1->text(), QStringLiteral("Chiudi"));
        QCOMPARE(panel()->Option1[3]->text(), QStringLiteral("Grigio su nero"));
        QCOMPARE(panel()->Command1->font().pointSizeF(), 14.25);
        QCOMPARE(panel()->HScroll1->minimum(), 2);
        QCOMPARE(panel()->HScroll1->maximum(), 20);
        QVERIFY(panel()->Label1->isHidden());
    }

    void firstOpeningRepaintsOnlyWhenTheSchemeChanges_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<int>("applied"); // -1: the drawing is left as it is
        // When the settings already hold the scheme in use, opening must not repaint the drawing;
        // a scheme 9 from a hand-edited file is clamped to 3 and must be applied.
        QTest::newRow("scheme in use") << 1 << -1;
        QTest::newRow("edited file: scheme 9") << 9 << 3;
    }
    void firstOpeningRepaintsOnlyWhenTheSchemeChanges()
    {
        QFETCH(int, scheme);
        QFETCH(int, applied);
        Settings.ContrastScheme = int16_t(scheme);
        QVERIFY(fx.openScreen());
        // Paints region 2's interior red to stand for the child's colouring, then clears the trace
        // so only the paints made by opening are counted.
        fx.form->Disegno().paint(QStringLiteral("2.i"), QStringLiteral("FF0000")); // the child's colouring
        fx.trace.clear();
        fx.form->mnuColori_Click();
        if (applied < 0) {
            QVERIFY2(fx.regionPaints().isEmpty(), qPrintable(fx.regionPaints().join(u'\n')));
        } else {
            const QString fill = contrastScheme(applied)->fill;
            // An applied scheme must repaint region 2 with its fill, in the trace format "1 paint
            // 2.i <fill>".
            QVERIFY(fx.regionPaints().contains(QStringLiteral("1 paint 2.i ") + fill));
        }
        // Reopening never repaints.
        fx.trace.clear();
        // Closing and opening again is a second opening, and it must leave the regions alone
        // whatever the scheme.
        panel()->Command1_Click();
        fx.form->mnuColori_Click();
        QVERIFY(fx.regionPaints().isEmpty());
    }

    void countShowsAndHidesBoxesKeepingTheirColours()
    {
        QVERIFY(fx.openScreen());
        // Copies the palette first, so after the count shrinks the test can show that the colours
        // of the hidden boxes are kept.
        const auto colours = Settings.PaletteColors;
        fx.form->mnuColori_Click();
        // Moving the bar changes Settings.ColorCount at once, with no need to close the panel.
        panel()->HScroll1->setValue(8);
        QCOMPARE(int(Settings.ColorCount), 8);
        QVERIFY(!panel()->Picture2[6]->isHidden() && !panel()->Picture2[7]->isHidden());
        QCOMPARE(backColour(panel()->Picture2[7]), colours[7]);
        panel()->HScroll1->setValue(6);
        QCOMPARE(int(Settings.ColorCount), 6);
        QVERIFY(panel()->Picture2[6]->isHidden() && panel()->Picture2[7]->isHidden());
        QCOMPARE(Settings.PaletteColors, colours);
    }

    void leftClickChoosesColourAndWord_data()
    {
        QTest::addColumn<std::optional<QColor>>("colour");
        QTest::addColumn<std::optional<QString>>("word");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("newWord"); // "=": the word as it was
        // An absent colour means the colour dialog was cancelled: no word is asked and the queued
        // "x" is never used. A "=" word answers with the old word, and an absent word cancels the
        // question and leaves the word empty.
        QTest::newRow("colour cancelled") << std::optional<QColor>() << std::optional<QString>("x") << false << "=";
        QTest::newRow("proposed word kept") << std::optional<QColor>(QColor(0x11, 0x22, 0x33))
                                            << std::optional<QString>("=") << true << "=";
        QTest::newRow("word cancelled") << std::optional<QColor>(QColor(0x11, 0x22, 0x33))
                                        << std::optional<QString>() << true << "";
        QTest::newRow("new word") << std::optional<QColor>(QColor(0, 0x80, 0xFF)) << std::optional<QString>("Cielo")
                                  << true << "Cielo";
    }
    void leftClickChoosesColourAndWord()
    {
        QFETCH(std::optional<QColor>, colour);
        QFETCH(std::optional<QString>, word);
        QFETCH(bool, changed);
        QFETCH(QString, newWord);
        QVERIFY(fx.openScreen());
        const double oldColour = Settings.PaletteColors[4];
        const QString oldWord = Settings.ColorNames[4];
        fx.dialogsSeen.colourAnswers.enqueue(colour);
        // Turns the "=" marker into the colour's current word, so the input dialog gets that word
        // back.
        fx.dialogsSeen.inputAnswers.enqueue(word == QStringLiteral("=") ? std::optional<QString>(oldWord) : word);
        fx.form->mnuColori_Click();
        // Presses and releases the left button at the box's centre; the panel reacts to this.
        PanelsFixture::release(panel()->Picture2[4], Qt::LeftButton);

        // Colours are stored with red in the low byte. For example, QColor(0x11, 0x22, 0x33) gives
        // 0x332211 = 3351057, and QColor(0, 0x80, 0xFF) gives 0xFF8000 = 16744448.
        const double expected = changed ? double(colour->red() | colour->green() << 8 | colour->blue() << 16) : oldColour;
        QCOMPARE(Settings.PaletteColors[4], expected);
        QCOMPARE(backColour(panel()->Picture2[4]), expected);
        QCOMPARE(fx.dialogsSeen.prompts.size(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(fx.dialogsSeen.prompts[0], QStringLiteral("Quale parola devo associare al colore?"));
        QCOMPARE(Settings.ColorNames[4], newWord == QStringLiteral("=") ? oldWord : newWord);
        // The bar itself takes the colour only when the panel closes.
        QCOMPARE(backColour(fx.form->LabelColori[4]), oldColour);
        // Closing the panel passes the new colour on to the screen's bar label.
        panel()->Command1_Click();
        QCOMPARE(backColour(fx.form->LabelColori[4]), expected);
    }

    // The chosen recording is kept in the user's folder, so its bare name finds it once installed.
    void rightClickChoosesARecording_data()
    {
        QTest::addColumn<bool>("useWav");
        QTest::addColumn<QString>("answer"); // "wav", "text", or "" for a cancel
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("messages");
        const QString ask = QStringLiteral("Seleziona il file wav da abbinare al colore  Verde");
        // With recordings off, a right click asks for no file and the stored name stays prima.wav.
        QTest::newRow("recordings off") << false << "wav" << "prima.wav" << QStringList{};
        QTest::newRow("chosen in another folder: copied") << true << "wav" << "verde.wav" << QStringList{ask};
        QTest::newRow("not a wav: refused") << true << "text" << "prima.wav"
                                            << QStringList{ask, QStringLiteral("Il file «verde.wav» non è una registrazione wav che "
                                                                               "Tingolo sa suonare: scegli un altro file.")};
        QTest::newRow("cancelled") << true << "" << "prima.wav"
                                   << QStringList{ask, QStringLiteral("Non hai scelto nessuna registrazione!")};
    }
    void rightClickChoosesARecording()
    {
        QFETCH(bool, useWav);
        QFETCH(QString, answer);
        QFETCH(QString, stored);
        QFETCH(QStringList, messages);
        // Uses one temporary folder as the data home and another as the place the chosen file
        // comes from, so a stored recording must have been copied into the user's folder.
        QTemporaryDir data, elsewhere;
        const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
        // The guard puts the old data home back however the test ends, even when a failed QCOMPARE
        // returns early.
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataBefore); });
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const QString chosen = elsewhere.filePath(QStringLiteral("verde.wav"));
        PcmSound word{22050, 1, QByteArray(4410, 'x')};
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The "wav" row writes a short sound made by encodeWav; the other rows write plain text,
        // which must be refused as a recording.
        file.write(answer == QStringLiteral("wav") ? encodeWav(word) : QByteArrayLiteral("non sono un suono"));
        file.close();
        Settings.UseWavFiles = useWav;
        // The name starts with a space. The question's fixed text ends in "colore ", so it reads
        // "colore  Verde" with two spaces.
        Settings.ColorNames[2] = QStringLiteral(" Verde");
        Settings.ColorWavFiles[2] = QStringLiteral("prima.wav");
        QVERIFY(fx.openScreen());
        // An empty answer queues an absent file name, which the file dialog seam treats as a
        // cancel.
        fx.dialogsSeen.fileAnswers.enqueue(answer.isEmpty() ? std::optional<QString>() : std::optional<QString>(chosen));
        fx.dialogsSeen.fileRequests.clear();
        fx.form->mnuColori_Click();
        PanelsFixture::release(panel()->Picture2[2], Qt::RightButton);

        QCOMPARE(Settings.ColorWavFiles[2], stored);
        if (stored == QStringLiteral("verde.wav"))
            QCOMPARE(recordedWordPath(stored), userRecordingsFolder() + QStringLiteral("/verde.wav"));
        QStringList shown;
        for (const auto &m : fx.dialogsSeen.messages)
            shown << m.text;
        QCOMPARE(shown, messages);
        if (!messages.isEmpty()) {
            QCOMPARE(fx.dialogsSeen.messages[0].title, QStringLiteral("Tingolo"));
            // The first message, the request to pick a file, has no icon; the last is Critical
            // whenever a second message shows that picking failed, both for a refused file and for
            // a cancel.
            QVERIFY(fx.dialogsSeen.messages[0].icon == MessageIcon::None);
            QVERIFY(fx.dialogsSeen.messages.constLast().icon
                    == (messages.size() == 2 ? MessageIcon::Critical : MessageIcon::None));
            QCOMPARE(fx.dialogsSeen.fileRequests.size(), 1);
            const auto &request = fx.dialogsSeen.fileRequests[0];
            QVERIFY(request.open);
            QCOMPARE(request.title, QStringLiteral("Open"));
            QCOMPARE(request.filters, QStringList{QStringLiteral("*.wav")});
            // The file dialog opens in the user's recordings folder, which must exist by then.
            QCOMPARE(request.initialFolder, userRecordingsFolder() + QStringLiteral("/"));
            QVERIFY(QFileInfo(userRecordingsFolder()).isDir());
            QCOMPARE(request.defaultSuffix, QStringLiteral("wav"));
        } else {
            QVERIFY(fx.dialogsSeen.fileRequests.isEmpty());
        }
        // A right click never opens the colour dialog.
        QCOMPARE(fx.dialogsSeen.colourRequests, 0);
    }

    // Recording in the panel: shown only with recordings on, never reached by the settings scan.
    void recordingButtonsOnlyWithRecordingsOn_data()
    {
        QTest::addColumn<bool>("useWav");
        QTest::newRow("recordings on") << true;
        QTest::newRow("recordings off") << false;
    }
    void recordingButtonsOnlyWithRecordingsOn()
    {
        QFETCH(bool, useWav);
        Settings.UseWavFiles = useWav;
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        RecordingControls *rec = panel()->registrazione;
        // These four controls are visible only when recordings are on. isVisibleTo(panel) checks
        // this against the panel and not the window.
        for (QWidget *w : QList<QWidget *>{rec->Registra, rec->Stop, rec->Ascolta, rec->Livello}) {
            QCOMPARE(w->isVisibleTo(panel()), useWav);
            // Clear of the boxes, the line and the other controls.
            for (QWidget *other : panel()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (other != w && !other->isHidden() && other != panel()->Label1)
                    QVERIFY2(!w->geometry().intersects(other->geometry()), qPrintable(other->objectName()));
        }
        PanelWalker walker(panel(), {panel()->Command1});
        walker.walk();
        for (const QString &caption : walker.captions())
            QVERIFY2(!caption.contains(QStringLiteral("Registra")) && !caption.contains(QStringLiteral("Ascolta"))
                         && caption != QStringLiteral("Stop"),
                     qPrintable(caption));
        // Walking must reach at least one control, or an empty walk would pass the caption checks
        // for nothing.
        QVERIFY(walker.count() > 0);
    }

    // A take is heard, then kept for the colour box last chosen only when the helper says so.
    void aTakeIsKeptOnlyWhenTheHelperSaysSo_data()
    {
        QTest::addColumn<QString>("outcome"); // "take" or the recorder's problem
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QStringList>("present"); // already in the user's folder
        QTest::addColumn<QString>("stored");
        QTest::newRow("kept") << "take" << true << QStringList{} << "verde.wav";
        // When verde.wav is already in the user's folder, the take is stored as "verde (2).wav"
        // and the old file is left as it is.
        QTest::newRow("kept, the name taken") << "take" << true << QStringList{"verde.wav"} << "verde (2).wav";
        QTest::newRow("not kept") << "take" << false << QStringList{} << "prima.wav";
        QTest::newRow("no microphone") << "Non trovo un microfono." << true << QStringList{} << "prima.wav";
    }
    void aTakeIsKeptOnlyWhenTheHelperSaysSo()
    {
        QFETCH(QString, outcome);
        QFETCH(bool, keep);
        QFETCH(QStringList, present);
        QFETCH(QString, stored);
        QTemporaryDir data;
        const QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataBefore); });
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        // Creates the recordings folder so the files already "present" can be written into it
        // before the screen opens.
        QDir().mkpath(userRecordingsFolder());
        for (const QString &p : present) {
            QFile f(userRecordingsFolder() + QLatin1Char('/') + p);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("quello di prima");
        }
        Settings.UseWavFiles = true;
        Settings.ColorNames[2] = QStringLiteral(" Verde");
        Settings.ColorWavFiles[2] = QStringLiteral("prima.wav");
        // Slot 3 has no recording, so Ascolta must be disabled once box 3 is chosen.
        Settings.ColorWavFiles[3] = QString();
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        RecordingControls *rec = panel()->registrazione;
        QCOMPARE(rec->slot(), 0);
        // A click on a box chooses it, even when its colour dialog is cancelled.
        PanelsFixture::release(panel()->Picture2[3], Qt::LeftButton);
        QCOMPARE(rec->slot(), 3);
        QVERIFY(!rec->Ascolta->isEnabled());
        PanelsFixture::release(panel()->Picture2[2], Qt::LeftButton);
        QCOMPARE(rec->slot(), 2);
        // The chosen box is drawn with a 3-pixel frame and the others with 1.
        QCOMPARE(panel()->Picture2[2]->lineWidth(), 3);
        QCOMPARE(panel()->Picture2[3]->lineWidth(), 1);
        QVERIFY(rec->Ascolta->isEnabled());

        // Clears the queues and the played list so that only the answers to this take's events are
        // counted.
        fx.dialogsSeen.questions.clear();
        fx.dialogsSeen.messages.clear();
        fx.dialogsSeen.confirmAnswers.clear();
        fx.dialogsSeen.confirmAnswers.enqueue(keep);
        fx.sounds.played.clear();
        // The take's samples are an encoded WAV's bytes after offset 44; the file that is played
        // must decode back to exactly these samples.
        const PcmSound take{22050, 1, encodeWav(PcmSound{22050, 1, QByteArray(8820, '\x30')}).mid(44)};
        // Emits the recorder's signals by hand, so no real microphone is needed.
        if (outcome == QStringLiteral("take"))
            emit rec->recorder->finished(take);
        else
            emit rec->recorder->failed(outcome);

        QCOMPARE(Settings.ColorWavFiles[2], stored);
        if (outcome == QStringLiteral("take")) {
            QCOMPARE(fx.dialogsSeen.questions, QStringList{QStringLiteral("Tengo questa registrazione per il colore Verde?")});
            QVERIFY(fx.dialogsSeen.messages.isEmpty());
            // The take was heard before the question.
            QCOMPARE(fx.sounds.played.size(), 1);
            // Reads back the file that was played and decodes it, to show the take was played
            // before the question.
            QCOMPARE(decodeWav([&] {
                         QFile f(fx.sounds.played[0]);
                         return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                     }())->samples,
                     take.samples);
        } else {
            QVERIFY(fx.dialogsSeen.questions.isEmpty());
            QCOMPARE(fx.dialogsSeen.messages.size(), 1);
            QCOMPARE(fx.dialogsSeen.messages[0].text, outcome);
            QVERIFY(fx.dialogsSeen.messages[0].icon == MessageIcon::Critical);
        }
        // Only a kept take is stored, and nothing that was there is touched.
        const QStringList files = QDir(userRecordingsFolder()).entryList(QDir::Files);
        // The folder gains exactly one file, and only when a new name was stored; files that were
        // there before stay.
        QCOMPARE(files.size(), present.size() + (stored == QStringLiteral("prima.wav") ? 0 : 1));
        if (stored != QStringLiteral("prima.wav")) {
            QCOMPARE(recordedWordPath(stored), userRecordingsFolder() + QLatin1Char('/') + stored);
            // An empty result from recordingProblem means the stored file is a recording it
            // accepts.
            QCOMPARE(recordingProblem(recordedWordPath(stored)), QString());
        }

        // "Ascolta" plays the colour's recording, where its name leads.
        fx.sounds.played.clear();
        // Ascolta plays whatever recordedWordPath gives for the stored name, even the old
        // prima.wav.
        rec->Ascolta->click();
        QCOMPARE(fx.sounds.played, QStringList{recordedWordPath(stored)});
    }

    void barPositionTurnsAndMovesTheBarOnClosing()
    {
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        // Each click moves the position on by one and wraps from 3 to 0, and only the matching
        // Picture4 preview is shown.
        const int order[] = {1, 2, 3, 0};
        for (int expected : order) {
            panel()->Command5->click();
            QCOMPARE(int(Settings.PaletteBarPosition), expected);
            QCOMPARE(visibleIndex(panel()->Picture4), expected);
        }
        panel()->Command5->click(); // left
        panel()->Command5->click();
        QCOMPARE(int(Settings.PaletteBarPosition), 2);
        const QRect before = fx.form->FrameTavolozza->geometry();
        // While the panel is open the bar does not move: it is still on Shape2[1], the place for
        // position 0.
        QCOMPARE(before, fx.form->Shape2[1]->geometry()); // still at the bottom
        panel()->Command1->click();
        // Closing with position 2 puts the bar on Shape2[5].
        QCOMPARE(fx.form->FrameTavolozza->geometry(), fx.form->Shape2[5]->geometry());
    }

    void schemeIsAppliedAtOnce()
    {
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        fx.trace.clear();
        panel()->Option1[1]->click();
        QCOMPARE(int(Settings.ContrastScheme), 1);
        const auto scheme = *contrastScheme(1);
        // Picking a scheme repaints the inside of all three regions with its fill at once, with
        // the panel still open.
        for (int region = 1; region <= 3; ++region)
            QVERIFY(fx.regionPaints().contains(QStringLiteral("1 paint %1.i %2").arg(region).arg(scheme.fill)));
        QCOMPARE(visibleIndex(panel()->Image2), 1);
        QCOMPARE(backColour(fx.form->Picture1), scheme.panelColour);
        QCOMPARE(backColour(panel()->Picture3), scheme.panelColour);
        // The screen, the panel and the bar-position previews all take the scheme's panel colour.
        QCOMPARE(backColour(panel()->Picture4[0]), scheme.panelColour);
    }

    void closingRebuildsTheBarAndRestartsTheScan_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("scanIndex");
        QTest::addColumn<int>("scanPhase");
        QTest::addColumn<int>("expectedIndex");
        QTest::newRow("mouse") << 0 << 0 << 0 << 0;
        // With the count cut to 3, a manual scan keeps cell 2. An automatic scan on cell 5, past
        // the new count, goes back to 0, and one that was in the regions phase goes back to cell 0
        // in phase 0.
        QTest::newRow("manual, cell kept") << 1 << 2 << 0 << 2;
        QTest::newRow("automatic, cell beyond the new count") << 2 << 5 << 0 << 0;
        QTest::newRow("automatic, in the regions") << 2 << 3 << 1 << 0;
    }
    void closingRebuildsTheBarAndRestartsTheScan()
    {
        QFETCH(int, mode);
        QFETCH(int, scanIndex);
        QFETCH(int, scanPhase);
        QFETCH(int, expectedIndex);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        fx.form->scan().ScanIndex = int16_t(scanIndex);
        fx.form->scan().ScanPhase = int16_t(scanPhase);
        fx.form->mnuColori_Click();
        // Cuts the count to 3 before closing, so closing has to rebuild a shorter bar.
        panel()->HScroll1->setValue(3);
        panel()->Command1->click();
        QVERIFY(panel()->isHidden());
        QVERIFY(!fx.form->PannelloAperto());
        // A count of 3 leaves the screen with 4 bar labels.
        QCOMPARE(int(fx.form->LabelColori.size()), 4);
        // The scan timer and the Shape1 highlight come back only in the scanning modes (mode > 0),
        // and then Shape1 sits over the cell the scan went back to.
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
        QCOMPARE(int(fx.form->scan().ScanIndex), expectedIndex);
        QCOMPARE(!fx.form->Shape1->isHidden(), mode > 0);
        if (mode > 0) {
            QCOMPARE(int(fx.form->scan().ScanPhase), 0);
            QCOMPARE(fx.form->Shape1->geometry(), fx.form->LabelColori[expectedIndex]->geometry());
        }
    }
};

QTEST_MAIN(TestColoursPanel)
#include "tst_colourspanel.moc"
