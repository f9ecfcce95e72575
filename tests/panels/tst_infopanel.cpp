// The information panel: texts, pictures, pointer, the two documents, closing.
#include "PanelsFixture.h"
#include "widgets/SvgImage.h"
#include "state/ProgramFolder.h"
#include "view/WidgetColour.h"
#include "panels/FrameInfo.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

// Takes the documents the program asks the system to open, instead of a viewer.
class DocumentCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
    // Registering the handler for the file scheme in the constructor and removing it in the
    // destructor ties the interception to the catcher's scope, so each test row that builds one
    // sees only its own openings.
    DocumentCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DocumentCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    // Only the file name is kept, so rows compare against a bare document name whatever the
    // program folder's path.
    void open(const QUrl &url) { opened << QFileInfo(url.toLocalFile()).fileName(); }
};

class TestInfoPanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;
    FrameInfo *panel() { return fx.panels().info; }

private slots:
    void init() { fx.resetAll(); }
    void cleanup() { fx.closeScreen(); }

    void opensWithCreditsAndTerms()
    {
        // A scanning mode is set so that the check on Timer1 below means something: opening the
        // panel is expected to leave the timer stopped.
        Settings.InputMode = 2;
        QVERIFY(fx.openScreen());
        fx.form->mnuabout_Click();
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloFermaScansione());
        QCOMPARE(backColour(panel()), 12648447.0);

        const QStringList credits = panel()->Label4->text().split(QStringLiteral("\r\n"));
        QCOMPARE(credits.size(), 6); // five lines, each ended by a break
        QCOMPARE(credits[0], QStringLiteral("Software di"));
        QVERIFY(credits[1].startsWith(u' ') && credits[1].contains(QStringLiteral(" - ")));
        QCOMPARE(credits[2].count(QStringLiteral(" - ")), 2);
        QCOMPARE(credits[3], QLatin1Char(' ') + QString(47, u'-'));
        QVERIFY(credits[4].startsWith(u' ') && credits[4].size() > 20);
        QCOMPARE(credits[5], QString());
        const QStringList terms = panel()->Label3->text().split(QStringLiteral("\r\n"));
        QCOMPARE(terms.size(), 3);
        QVERIFY(!terms.constLast().isEmpty());
        QCOMPARE(backColour(panel()->Label3), 16777215.0);
        QCOMPARE(panel()->Label4->font().family(), QStringLiteral("Arial"));
        QCOMPARE(panel()->Command4->text(), QStringLiteral("Chiudi"));
        QVERIFY(panel()->Image4->hasPicture() && panel()->Image5->hasPicture());
        // The custom pointer over the first picture, its fingertip the hot spot.
        QCOMPARE(panel()->Image4->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(panel()->Image4->cursor().hotSpot(), QPoint(11, 1));
    }

    void documents_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("fromPicture");
        QTest::addColumn<QString>("document");
        QTest::newRow("manual from the menu") << true << false << "tingolo.pdf";
        QTest::newRow("guide from the picture") << true << true << "documento.pdf";
        QTest::newRow("manual missing") << false << false << "tingolo.pdf";
        QTest::newRow("guide missing") << false << true << "documento.pdf";
    }
    void documents()
    {
        QFETCH(bool, present);
        QFETCH(bool, fromPicture);
        QFETCH(QString, document);
        DocumentCatcher catcher;
        QVERIFY(fx.openScreen());
        const QString path = programFolder() + QLatin1Char('/') + document;
        // Removing first keeps a file left by an earlier row from turning a missing-document row
        // into a present one.
        QFile::remove(path);
        if (present) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A bare PDF header is enough, because the catcher records the request and never reads
            // the content.
            file.write("%PDF-1.4\n");
        }
        if (fromPicture) {
            fx.form->mnuabout_Click();
            // Releasing the button over the first picture opens the guide, and the information
            // panel is expected to stay open. On the menu path the panel stays hidden instead.
            PanelsFixture::release(panel()->Image4, Qt::LeftButton);
            QVERIFY(!panel()->isHidden());
        } else {
            fx.form->mnudoc->trigger();
            QVERIFY(panel()->isHidden());
        }
        // Missing rows expect no open request at all, and the next line adds that no message box
        // was shown either, so a missing document is passed over silently.
        QCOMPARE(catcher.opened, present ? QStringList{document} : QStringList{});
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
    }

    void closing_data()
    {
        inputModeRows();
    }
    void closing()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        fx.form->mnuabout->trigger();
        QVERIFY(!panel()->isHidden());
        panel()->Command4->click();
        QVERIFY(panel()->isHidden());
        // Closing gives the timer back only in the scanning modes (mode above 0); in mouse mode it
        // stays stopped.
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
    }
};

QTEST_MAIN(TestInfoPanel)
#include "tst_infopanel.moc"
