// "Chi colora?" on a real offscreen screen: the children's names and pictures twelve a page,
// paging, choosing by mouse and by the manual scan with the machine's settings, and a picture
// file that is no picture.
#include "profiles/FormChiColora.h"

#include "Fakes.h"
#include "scanning/HeldKeys.h"
#include "state/Profiles.h"
#include "state/Seam.h"
#include "state/Settings.h"
#include "widgets/PictureBox.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray png(int width, int height)
{
    // A plain red image of the given size, encoded as PNG bytes in memory, so no file is needed.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestChiColora : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeSpeechEngine m_speech;
    // The fake stays in place of the speech engine for as long as the test object lives.
    Seam<SpeechEngine>::Replacement m_speechSeam{m_speech};
    std::unique_ptr<FormChiColora> m_form;
    // The names the form's choice callback received, in order; init empties it.
    QStringList m_chosen;

    // Fourteen children, "Bambino 01" to "Bambino 14": two pages.
    void makeChildren(int count)
    {
        for (int i = 1; i <= count; ++i)
            QVERIFY(createProfile(QStringLiteral("Bambino %1").arg(i, 2, 10, QLatin1Char('0'))).ok);
    }
    void openScreen()
    {
        // Each choice appends the chosen profile's name.
        m_form = std::make_unique<FormChiColora>([this](const Profile &p) { m_chosen << p.name; });
        m_form->show();
        // Mouse and key events are sent only once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }
    QStringList shownNames() const
    {
        QStringList names;
        // The names of the visible cells, in cell order; hidden cells are left out.
        for (int i = 0; i < FormChiColora::PerPage; ++i)
            if (m_form->isCellShown(i))
                names << m_form->nameLabel(i)->text();
        return names;
    }

private slots:
    // With no settle time, a key release acts at once.
    void initTestCase() { HeldKeys::setSettleMs(0); }
    void init()
    {
        // A new temporary directory for each test, so no profiles or settings carry over from the
        // last one.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        setSettingsRoot(m_dir->path());
        // No profile is in use when the test starts.
        useProfile(std::nullopt);
        ImpostazioniPredefinite();
        Settings.ScanSpeed = 60; // no tick of its own during a test
        m_chosen.clear();
    }
    // The form is destroyed before the next init replaces the directory and settings.
    void cleanup() { m_form.reset(); }

    void twelveAPageWithTheChoosersArrows()
    {
        makeChildren(14);
        openScreen();
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Tingolo - Chi colora?"));
        // Fourteen children fill one page of twelve.
        QCOMPARE(shownNames().size(), 12);
        QCOMPARE(shownNames().front(), QStringLiteral("Bambino 01"));
        QVERIFY(!m_form->isCellShown(FormChiColora::PreviousPageCell));
        QVERIFY(m_form->isCellShown(FormChiColora::NextPageCell));
        QTest::mouseClick(m_form->cell(FormChiColora::NextPageCell), Qt::LeftButton);
        // The second page holds only the last two children.
        QCOMPARE(shownNames(), (QStringList{"Bambino 13", "Bambino 14"}));
        QVERIFY(m_form->isCellShown(FormChiColora::PreviousPageCell));
        QVERIFY(!m_form->isCellShown(FormChiColora::NextPageCell));
        QTest::mouseClick(m_form->cell(1), Qt::LeftButton);
        // Cell 1 on the second page is the fourteenth child.
        QCOMPARE(m_chosen, QStringList{"Bambino 14"});
    }

    // The manual scan: space steps over the shown cells, enter chooses; hidden cells skipped.
    void chosenByTheManualScan_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("the first") << 3 << "e" << QStringList{"Bambino 01"};
        QTest::newRow("the third") << 3 << "sse" << QStringList{"Bambino 03"};
        // With three children, the third space goes past the hidden cells back to cell 0.
        QTest::newRow("round again past hidden cells") << 3 << "ssse" << QStringList{"Bambino 01"};
        // Eleven spaces reach cell 11 and the twelfth reaches the next-page arrow; the first enter
        // turns the page and the second chooses its cell 0.
        QTest::newRow("next page, then its first") << 13 << QString(12, QLatin1Char('s')) + "ee"
                                                    << QStringList{"Bambino 13"};
    }
    void chosenByTheManualScan()
    {
        QFETCH(int, children);
        QFETCH(QString, keys);
        QFETCH(QStringList, chosen);
        makeChildren(children);
        Settings.InputMode = 1;
        openScreen();
        QCOMPARE(m_form->ScanIndex, int16_t(0));
        // The scan starts on cell 0, painted in the scan colour.
        QCOMPARE(m_form->cell(0)->BackColor(), Settings.ScanColor);
        for (const QChar key : keys) {
            // Every key is sent to cell 0, since the scan takes keys no matter where the focus is.
            QTest::keyClick(m_form->cell(0), key == QLatin1Char('s') ? Qt::Key_Space : Qt::Key_Return);
            m_form->scan().engine().Timer1_Timer(); // the tick that hands the keys back after a step
        }
        QCOMPARE(m_chosen, chosen);
    }

    void aMouseClickDoesNothingWhileScanning()
    {
        makeChildren(2);
        Settings.InputMode = 1;
        openScreen();
        // In a scanning mode, a click chooses nothing.
        QTest::mouseClick(m_form->cell(1), Qt::LeftButton);
        QVERIFY(m_chosen.isEmpty());
    }

    void picturesShownAndBadOnesLeftOut_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown"); // empty: no picture
        QTest::newRow("small") << png(100, 50) << QSize(100, 50);
        // The picture is read at a quarter of its size, 256 × 128, with its shape kept.
        QTest::newRow("large, scaled") << png(1024, 512) << QSize(256, 128);
        // Bytes that do not form a readable image give no picture.
        QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n garbage") << QSize();
        QTest::newRow("empty") << QByteArray() << QSize();
    }
    void picturesShownAndBadOnesLeftOut()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        // Anna gets the picture; Bea has none.
        const Profile anna = createProfile(QStringLiteral("Anna")).profile;
        QVERIFY(createProfile(QStringLiteral("Bea")).ok);
        QVERIFY(setProfilePicture(anna, bytes).ok);
        openScreen();
        QCOMPARE(m_form->nameLabel(0)->text(), QStringLiteral("Anna"));
        if (!shown.isValid())
            shown = QSize(0, 0);
        QCOMPARE(m_form->pictureRead(0).size(), shown);
        QVERIFY(m_form->pictureRead(1).isNull());
        // Shown whole in its cell, never stretched past what was read.
        QTest::qWait(0);
        const QLabel *label = m_form->pictureLabel(0);
        const QSize on = label->pixmap().size();
        // The pixmap must fit inside the label; the floor of 1 lets a label with no size still
        // pass when its pixmap is empty.
        QVERIFY(on.width() <= std::max(label->width(), 1) && on.height() <= std::max(label->height(), 1));
        // Never larger than the image read; with no picture, shown is 0 × 0, so the pixmap must be
        // empty.
        QVERIFY(on.width() <= shown.width() && on.height() <= shown.height());
        // No picture, or one that cannot be read: the first letter of the name instead.
        QCOMPARE(label->text(), shown.isEmpty() ? QStringLiteral("A") : QString());
        QCOMPARE(m_form->pictureLabel(1)->text(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TestChiColora)
#include "tst_chicolora.moc"
