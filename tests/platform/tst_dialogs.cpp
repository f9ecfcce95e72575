// The dialog wrappers: what they hand back, what they leave alone on cancel, and how the real
// dialogs start.
#include "platform/Dialogs.h"
#include "support/FakeDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {
// Answers the modal dialog of type T. answer runs on every poll while the dialog is still up,
// first = true the first time: a file dialog may refuse an accept while it is still reading
// the folder. A dialog still up after ten seconds is rejected, so it fails the test instead of
// hanging it.
template <typename T>
void whenShown(std::function<void(T *, bool first)> answer)
{
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto seen = std::make_shared<bool>(false);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            if (clock->elapsed() > 10000)
                QMetaObject::invokeMethod(d, "reject");
            else
                answer(d, !*seen);
            *seen = true;
        } else if (*seen || clock->elapsed() > 20000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(50);
}
} // namespace

// Takes the documents handed to the system, instead of a viewer.
class DocumentCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    DocumentCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DocumentCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void open(const QUrl &url) { opened << url; }
};

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void colourGoesIntoTheCarrierOnlyWhenConfirmed()
    {
        FakeDialogs fake;
        QLabel carrier;
        QPalette p = carrier.palette();
        p.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
        carrier.setPalette(p);
        const double before = foregroundColourNumber(&carrier);
        QCOMPARE(before, double(0x563412));

        fake.colourAnswers.enqueue(std::nullopt);
        QVERIFY(!ScegliColore(nullptr, &carrier));
        QCOMPARE(foregroundColourNumber(&carrier), before);

        fake.colourAnswers.enqueue(QColor(255, 0, 0));
        QVERIFY(ScegliColore(nullptr, &carrier));
        QCOMPARE(foregroundColourNumber(&carrier), 255.0);
    }

    void realColourDialogStartsOnBlackEveryTime()
    {
        QLabel carrier;
        QColorDialog::setCustomColor(3, Qt::yellow); // as if chosen in an earlier call
        bool checked = false;
        whenShown<QColorDialog>([&](QColorDialog *d, bool first) {
            if (first) {
                checked = d->currentColor() == QColor(Qt::black) && !d->testOption(QColorDialog::ShowAlphaChannel);
                for (int i = 0; i < 16; ++i)
                    checked = checked && QColorDialog::customColor(i) == QColor(Qt::black);
            }
            d->setCurrentColor(QColor(0, 0, 255));
            d->accept();
        });
        QVERIFY(ScegliColore(nullptr, &carrier));
        QVERIFY(checked);
        QCOMPARE(foregroundColourNumber(&carrier), double(0xFF0000));
    }

    void fileNameComesBackBare_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("result");
        QTest::newRow("chosen in another folder") << std::optional<QString>("/tmp/altrove/rosso.wav") << "rosso.wav";
        QTest::newRow("cancelled") << std::optional<QString>() << "";
    }

    void fileNameComesBackBare()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, result);
        FakeDialogs fake;
        fake.fileAnswers.enqueue(answer);
        const QString filter = QStringLiteral("File audio (*.wav)") + QChar(0) + QStringLiteral("*.wav") + QChar(0)
            + QStringLiteral("Tutti i file") + QChar(0) + QStringLiteral("*.*") + QChar(0);
        QCOMPARE(ScegliFile(nullptr, 1, QStringLiteral("Scegli"), QString(), filter, QStringLiteral("/voci"),
                            QStringLiteral("wav")),
                 result);
        QCOMPARE(fake.fileRequests.size(), 1);
        QVERIFY(fake.fileRequests[0].open);
        QCOMPARE(fake.fileRequests[0].filters,
                 (QStringList{"File audio (*.wav)", "Tutti i file (*.*)"}));
        QCOMPARE(fake.fileRequests[0].initialFolder, QStringLiteral("/voci"));
    }

    void filterListBecomesQtNameFilters_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("filters");
        const QChar nul(0);
        QTest::newRow("description and pattern") << QStringLiteral("Suoni") + nul + QStringLiteral("*.wav") + nul
                                                 << QStringList{"Suoni (*.wav)"};
        QTest::newRow("patterns already in the description")
            << QStringLiteral("Suoni (*.wav)") + nul + QStringLiteral("*.wav") + nul << QStringList{"Suoni (*.wav)"};
        QTest::newRow("no description") << nul + QStringLiteral("*.wav") + nul + nul << QStringList{"*.wav"};
        QTest::newRow("two patterns") << QStringLiteral("Audio") + nul + QStringLiteral("*.wav;*.mp3") + nul
                                      << QStringList{"Audio (*.wav *.mp3)"};
        QTest::newRow("empty") << QString() << QStringList{};
    }

    void filterListBecomesQtNameFilters()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, filters);
        QCOMPARE(nameFiltersFromList(list), filters);
    }

    // The real dialog is only looked at, then cancelled: choosing a file through it depends on
    // how fast it reads the folder, and the bare name is checked through the seam above.
    void realOpenDialogWantsAnExistingFileInTheGivenFolder()
    {
        QTemporaryDir dir;
        bool checked = false;
        whenShown<QFileDialog>([&](QFileDialog *d, bool first) {
            if (first)
                checked = d->fileMode() == QFileDialog::ExistingFile && d->acceptMode() == QFileDialog::AcceptOpen
                    && QDir(d->directory()) == QDir(dir.path()) && d->nameFilters() == QStringList{"wav (*.wav)"}
                    && d->defaultSuffix() == QStringLiteral("wav");
            QMetaObject::invokeMethod(d, "reject");
        });
        const QString name = ScegliFile(nullptr, 1, QStringLiteral("Scegli"), QString(),
                                        QStringLiteral("wav") + QChar(0) + QStringLiteral("*.wav") + QChar(0),
                                        dir.path(), QStringLiteral("wav"));
        QVERIFY(checked);
        QCOMPARE(name, QString());
    }

    // Only a file is handed to the system, by its full path; anything else opens nothing.
    void documentsOpenOnlyWhenThere_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("a file") << "file" << true;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("in a missing folder") << "missing folder" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void documentsOpenOnlyWhenThere()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("tingolo.pdf"));
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        } else if (kind == QLatin1String("missing folder")) {
            path = dir.filePath(QStringLiteral("nessuna/cartella/tingolo.pdf"));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        }
        DocumentCatcher catcher;
        // A relative path, as a program folder given relative to the working folder would be.
        ApriDocumento(nullptr, QDir::current().relativeFilePath(path));
        QCOMPARE(catcher.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
