// The school's shared drawings folders: what cartelle.ini may name, how the catalogue lists
// them after the program's and the user's drawings, and that a folder that never answers is
// left out without holding the listing.
#include "state/Catalogue.h"
#include "state/KeptWork.h"
#include "state/ProgramFolder.h"
#include "state/SharedDrawings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>

namespace {

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly);
}

// Reads through the real reader, except the folders named hung: those answer only when
// released, as a hung network share would (never, in the program). Lives for the whole run,
// since a thread may still be inside it when a test ends.
class HangingReader final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &folder, QString *problem) override
    {
        ++reads;
        {
            std::unique_lock lock(mutex);
            if (hung.contains(folder))
                released.wait(lock, [&] { return !hung.contains(folder); });
        }
        auto names = real->list(folder, problem);
        ++finished;
        return names;
    }
    void hang(const QString &folder)
    {
        const std::lock_guard lock(mutex);
        hung << folder;
    }
    void release()
    {
        const std::lock_guard lock(mutex);
        hung.clear();
        released.notify_all();
    }

    SharedFolderReader *real = nullptr;
    std::atomic<int> reads{0}, finished{0};

private:
    std::mutex mutex;
    std::condition_variable released;
    QStringList hung;
};

HangingReader &hangingReader()
{
    static auto *reader = new HangingReader;
    if (!reader->real)
        reader->real = &sharedFolderReader();
    return *reader;
}

QStringList catalogue()
{
    QStringList names;
    for (int i = 0; i < DrawingCount; ++i)
        names << DrawingFiles[size_t(i)];
    return names;
}

} // namespace

class TestSharedDrawings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    void writeFoldersFile(const QByteArray &text)
    {
        const QString file = path(QStringLiteral("xdg/ImpostazioniProgrammiVelmora/Tingolo/cartelle.ini"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        setProgramFolder(path(QStringLiteral("program")));
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("xdg")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
        takeSharedFoldersNotice();
    }
    void cleanupTestCase() { hangingReader().release(); }

    void parsing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("refused");
        QTest::newRow("one line a folder, in order")
            << QByteArray("CartelleDisegni=/srv/disegni\nCartelleDisegni=/media/classe 2\n")
            << QStringList{"/srv/disegni", "/media/classe 2"} << 0;
        QTest::newRow("any character a path may hold")
            << QByteArray("CartelleDisegni=/srv/a;b=c,d\n") << QStringList{"/srv/a;b=c,d"} << 0;
        QTest::newRow("blanks around, CRLF, comments, empty lines")
            << QByteArray("# la scuola\r\n\r\n  CartelleDisegni= /srv/x/  \r\n; altro\r\n") << QStringList{"/srv/x"} << 0;
        QTest::newRow("named twice, once") << QByteArray("CartelleDisegni=/a\nCartelleDisegni=/a/./\n")
                                           << QStringList{"/a"} << 0;
        QTest::newRow("relative paths refused")
            << QByteArray("CartelleDisegni=disegni\nCartelleDisegni=./x\nCartelleDisegni=../x\n") << QStringList{} << 3;
        QTest::newRow("~ never expanded")
            << QByteArray("CartelleDisegni=~/disegni\nCartelleDisegni=~maestra/x\nCartelleDisegni=/b\n")
            << QStringList{"/b"} << 2;
        QTest::newRow("no shell expansion either")
            << QByteArray("CartelleDisegni=$HOME/x\nCartelleDisegni=/srv/$(rm)\n") << QStringList{"/srv/$(rm)"} << 1;
        QTest::newRow("empty value and other keys")
            << QByteArray("CartelleDisegni=\ncartelledisegni=/a\nBloccate=x\ngarbage\n") << QStringList{} << 4;
        QTest::newRow("a NUL in the value") << QByteArray("CartelleDisegni=/a\0b\n", 21) << QStringList{} << 1;
    }

    void parsing()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, folders);
        QFETCH(int, refused);
        QStringList why;
        QCOMPARE(parseSharedFolders(text, &why), folders);
        QCOMPARE(why.size(), refused);
    }

    void shippedExampleReadsAsItSays()
    {
        QFile example(QStringLiteral(FIXTURES_DIR "/../packaging/examples/cartelle.ini"));
        QVERIFY(example.open(QIODevice::ReadOnly));
        QStringList why;
        QCOMPARE(parseSharedFolders(example.readAll(), &why), (QStringList{"/srv/disegni", "/srv/disegni-classe-2"}));
        QVERIFY(why.isEmpty());
    }

    void noFileNoSharedDrawings()
    {
        QVERIFY(touch(path("program/swf/a.swf")));
        ElencaDisegni();
        QCOMPARE(catalogue(), QStringList{"a.swf"});
        QVERIFY(sharedDrawingFolders().isEmpty());
    }

    // After the program's and the user's drawings, each folder sorted, in the file's order;
    // what is not a folder that can be listed is left out with a log line.
    void sharedFoldersFollowTheUsersDrawings()
    {
        QVERIFY(touch(path("program/swf/b.swf")));
        QVERIFY(touch(path("data/Tingolo/swf/mio.swf")));
        QVERIFY(touch(path("school1/Zebra.swf")));
        QVERIFY(touch(path("school1/ape.swf")));
        QVERIFY(touch(path("school1/note.txt")));
        QVERIFY(touch(path("school2/b.swf"))); // the program's name too: both listed
        QVERIFY(touch(path("afile")));
        QVERIFY(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600) == 0);
        QVERIFY(QFile::link(path("loop"), path("loop")));
        QVERIFY(QFile::link(path("school1"), path("school1/self.swf"))); // a loop inside: one level only
        writeFoldersFile(QStringLiteral("CartelleDisegni=%1\nCartelleDisegni=%2\nCartelleDisegni=%3\n"
                                        "CartelleDisegni=%4\nCartelleDisegni=%5\nCartelleDisegni=%6\n"
                                        "CartelleDisegni=relativa\n")
                             .arg(path("school1"), path("afile"), path("fifo"), path("missing"), path("loop"),
                                  path("school2"))
                             .toUtf8());
        for (const char *why : {"relativa", "afile.*not a folder", "fifo.*not a folder", "missing.*missing", "loop.*missing"})
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QString::fromLatin1(why)));

        ElencaDisegni();
        QCOMPARE(catalogue(), (QStringList{"b.swf", "mio.swf", "ape.swf", "self.swf", "Zebra.swf", "b.swf"}));
        QCOMPARE(DrawingOrigins[1], DrawingOrigin::User);
        for (int i : {2, 3, 4})
            QCOMPARE(DrawingOrigins[size_t(i)], DrawingOrigin::School);
        QCOMPARE(catalogueEntryPath(2), path("school1/ape.swf"));
        QCOMPARE(catalogueEntryPath(5), path("school2/b.swf"));
        QCOMPARE(catalogueEntryPath(0), path("program/swf/b.swf"));
        QCOMPARE(takeSharedFoldersNotice(), QString()); // answered, though some wrongly

        // Listed again (a profile change): the same, without new log lines.
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(6));
    }

    // 201 entries over all, as without shared folders; a catalogue full without them does not
    // wait for them, even for one that hangs.
    void aHugeFolderFillsOnlyWhatIsLeft()
    {
        QVERIFY(touch(path("program/swf/a.swf")));
        QDir().mkpath(path("big"));
        for (int i = 0; i < 10000; ++i)
            QVERIFY(touch(path(QStringLiteral("big/%1.swf").arg(i, 5, 10, QLatin1Char('0')))));
        writeFoldersFile(QStringLiteral("CartelleDisegni=%1\n").arg(path("big")).toUtf8());
        ElencaDisegni();
        QCOMPARE(int(DrawingCount), MaxDrawings);
        QCOMPARE(DrawingFiles[1], QStringLiteral("00000.swf"));
        QCOMPARE(DrawingFiles[MaxDrawings - 1], QStringLiteral("00199.swf"));

        for (int i = 1; i < MaxDrawings; ++i)
            QVERIFY(touch(path(QStringLiteral("program/swf/p%1.swf").arg(i, 3, 10, QLatin1Char('0')))));
        HangingReader &reader = hangingReader();
        const SharedFolderReaderSeam::Replacement replacement(reader);
        reader.hang(path("big"));
        const int before = reader.reads;
        ElencaDisegni();
        QCOMPARE(int(DrawingCount), MaxDrawings);
        QCOMPARE(DrawingOrigins[MaxDrawings - 1], DrawingOrigin::Program);
        QCOMPARE(takeSharedFoldersNotice(), QString());
        QTRY_COMPARE(reader.reads.load(), before + 1);
        ElencaDisegni(); // the hung read is not started again
        QTest::qWait(50);
        QCOMPARE(reader.reads.load(), before + 1);
        reader.release();
    }

    // A folder that does not answer is left out of this listing and named once for the
    // helper; it is not asked again while its read hangs, and comes back once it answers.
    void aFolderThatNeverAnswersIsLeftOut()
    {
        QVERIFY(touch(path("fast/a.swf")));
        QVERIFY(touch(path("hung/h.swf")));
        QVERIFY(touch(path("after/z.swf")));
        const QStringList folders{path("fast"), path("hung"), path("after")};
        HangingReader &reader = hangingReader();
        const SharedFolderReaderSeam::Replacement replacement(reader);
        reader.hang(path("hung"));
        const int before = reader.reads;

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("hung did not answer within 200 ms")));
        QElapsedTimer clock;
        clock.start();
        auto listings = listSharedFolders(folders, std::chrono::milliseconds(200));
        QVERIFY(clock.elapsed() < 5000); // not waiting for the hung one
        QCOMPARE(listings.size(), size_t(2));
        QCOMPARE(listings[0].folder, path("fast"));
        QCOMPARE(listings[0].names, QStringList{"a.swf"});
        QCOMPARE(listings[1].folder, path("after"));
        const QString notice = takeSharedFoldersNotice();
        QVERIFY2(notice.contains(path("hung")) && notice.contains(QStringLiteral("non risponde")), qPrintable(notice));
        QCOMPARE(takeSharedFoldersNotice(), QString()); // once

        listings = listSharedFolders(folders, std::chrono::milliseconds(200));
        QCOMPARE(listings.size(), size_t(2));
        QCOMPARE(reader.reads.load(), before + 5); // the hung one not asked again
        QCOMPARE(takeSharedFoldersNotice(), QString());

        const int finished = reader.finished;
        reader.release();
        QTRY_COMPARE(reader.finished.load(), finished + 1);
        listings = listSharedFolders(folders, std::chrono::milliseconds(5000));
        QCOMPARE(listings.size(), size_t(3));
        QCOMPARE(listings[1].names, QStringList{"h.swf"});
    }

    // Through the catalogue: the shared folder that hangs is missing, the others are there.
    void theCatalogueDoesNotWaitForAHungFolder()
    {
        QVERIFY(touch(path("program/swf/a.swf")));
        QVERIFY(touch(path("ok/o.swf")));
        QVERIFY(touch(path("stuck/s.swf")));
        writeFoldersFile(QStringLiteral("CartelleDisegni=%1\nCartelleDisegni=%2\n").arg(path("stuck"), path("ok")).toUtf8());
        HangingReader &reader = hangingReader();
        const SharedFolderReaderSeam::Replacement replacement(reader);
        reader.hang(path("stuck"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stuck did not answer")));
        ElencaDisegni();
        QCOMPARE(catalogue(), (QStringList{"a.swf", "o.swf"}));
        QVERIFY(takeSharedFoldersNotice().contains(path("stuck")));
        reader.release();
    }

    // A shared drawing's work is kept apart from a program drawing of the same name and from
    // another shared folder's, and stays with its entry when kept work goes first.
    void keptWorkOfSharedDrawingsIsKeptApart()
    {
        const QString name = QStringLiteral("b.swf");
        const QString a = keptWorkPath(name, DrawingOrigin::School, path("s1"));
        const QString b = keptWorkPath(name, DrawingOrigin::School, path("s2"));
        QVERIFY(a.startsWith(keptWorkFolder() + QStringLiteral("/scuola/")));
        QVERIFY(a.endsWith(QStringLiteral("/b.swf.lavoro")));
        QVERIFY(a != b);
        QVERIFY(a != keptWorkPath(name, DrawingOrigin::Program));
        QVERIFY(a != keptWorkPath(name, DrawingOrigin::User));
        QCOMPARE(a, keptWorkPath(name, DrawingOrigin::School, path("s1"))); // the same each time

        QVERIFY(touch(path("program/swf/b.swf")));
        QVERIFY(touch(path("s1/b.swf")));
        QVERIFY(touch(path("s2/b.swf")));
        writeFoldersFile(QStringLiteral("CartelleDisegni=%1\nCartelleDisegni=%2\n").arg(path("s1"), path("s2")).toUtf8());
        ElencaDisegni();
        QCOMPARE(int(DrawingCount), 3);
        QCOMPARE(keptWorkPathOf(2), b);
        QVERIFY(touch(b));
        putKeptWorkFirst();
        QCOMPARE(catalogueEntryPath(0), path("s2/b.swf"));
        QCOMPARE(keptWorkPathOf(0), b);
        QCOMPARE(catalogueEntryPath(1), path("program/swf/b.swf"));
        QCOMPARE(catalogueEntryPath(2), path("s1/b.swf"));
    }
};

QTEST_GUILESS_MAIN(TestSharedDrawings)
#include "tst_shareddrawings.moc"
