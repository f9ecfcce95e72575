// The drawing catalogue: what the swf folder beside the program and the user's own drawings
// folder yield.
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "state/FileAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Each test points the program folder and XDG_DATA_HOME at two temporary folders and fills them.
// It then runs ElencaDisegni and checks the global DrawingCount, DrawingFiles and DrawingOrigins
// that it fills.
class TestCatalogue : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // init exports this path as XDG_DATA_HOME, so userDrawingsFolder resolves beneath it, as
    // bothFolders checks.
    QTemporaryDir m_data; // stands for the user's data folder

    // Creates an empty file in the program's swf subfolder. The caller must have made that
    // subfolder first; otherwise the open fails and QVERIFY records a failure and returns from
    // this helper.
    void touch(const QString &name)
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("swf/") + name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void touchUser(const QString &name)
    {
        // Unlike touch, this makes the user's folder on demand, because nothing else in the
        // fixture creates it.
        QVERIFY(QDir().mkpath(userDrawingsFolder()));
        QFile f(userDrawingsFolder() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    // Runs before every test function and before every data row, so each row starts from two empty
    // folders.
    void init()
    {
        // removeRecursively deletes the temporary folder itself, so mkpath recreates it at the
        // same path for QTemporaryDir to remove at the end.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        // Without this, drawingPath and the listing would look beside the real program rather than
        // in m_dir.
        setProgramFolder(m_dir.path());
        QDir(m_data.path()).removeRecursively();
        QDir().mkpath(m_data.path());
        // Must be set before any call to userDrawingsFolder in the test, so that the user's
        // drawings land under m_data.
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    }

    // The stale entry at index 3 shows that a listing clears earlier contents even when it finds
    // nothing. The last check shows that it does not create the missing swf folder.
    void noFolderGivesAnEmptyCatalogueAndCreatesNothing()
    {
        DrawingFiles[3] = QStringLiteral("vecchio.swf");
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(0));
        QCOMPARE(DrawingFiles[3], QString());
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("swf"))));
    }

    // Each row gives the names made as files, the names made as subfolders of swf, and the
    // catalogue order expected.
    void listing_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("empty folder") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("sorted without regard to case")
            << QStringList{"zebra.swf", "Albero.SWF", "casa.Swf", "barca.swf"} << QStringList{}
            << QStringList{"Albero.SWF", "barca.swf", "casa.Swf", "zebra.swf"};
        // Only a final ".swf" in any case counts: "c.swf.bak", "d.swfx" and a bare "swf" are all
        // dropped.
        QTest::newRow("other extensions left out")
            << QStringList{"a.swf", "b.png", "c.swf.bak", "d.swfx", "swf", "e.SWF"} << QStringList{}
            << QStringList{"a.swf", "e.SWF"};
        // A subfolder whose name ends in .swf is listed like a file; "altra" is not.
        QTest::newRow("matching folder listed, others not")
            << QStringList{"b.swf"} << QStringList{"cartella.swf", "altra"}
            << QStringList{"b.swf", "cartella.swf"};
        QTest::newRow("hidden entries never")
            << QStringList{".nascosto.swf", "visibile.swf"} << QStringList{".cartella.swf"}
            << QStringList{"visibile.swf"};
        // The expected order puts the name starting with "Æ" after every name that starts with an
        // ASCII letter.
        QTest::newRow("blanks and letters beyond ASCII")
            << QStringList{"la mia casa.swf", "città.swf", "Ærø.swf"} << QStringList{}
            << QStringList{"città.swf", "la mia casa.swf", "Ærø.swf"};
    }

    // Checks each slot from the count up to MaxDrawings as well, so entries left over from an
    // earlier row would fail.
    void listing()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, expected);
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        for (const QString &f : files)
            touch(f);
        for (const QString &d : folders)
            QDir(m_dir.path()).mkpath(QStringLiteral("swf/") + d);

        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(expected.size()));
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(DrawingFiles[i], expected[i]);
        for (int i = expected.size(); i < MaxDrawings; ++i)
            QVERIFY(DrawingFiles[i].isEmpty());
    }

    // The names are zero-padded to three digits, so name order equals numeric order. Of the 250
    // files only the 201 that sort lowest are kept: disegno000 to disegno200.
    void atMost201Drawings()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        for (int i = 0; i < 250; ++i)
            touch(QStringLiteral("disegno%1.swf").arg(i, 3, 10, QLatin1Char('0')));
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(201));
        QCOMPARE(DrawingFiles[0], QStringLiteral("disegno000.swf"));
        QCOMPARE(DrawingFiles[200], QStringLiteral("disegno200.swf"));
    }

    void unreadableFolderGivesAnEmptyCatalogue()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        touch(QStringLiteral("a.swf"));
        // Clearing every permission leaves the folder unreadable to a non-root owner.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("swf")), QFileDevice::Permissions{});
        ElencaDisegni();
        // root still reads it; anyone else gets nothing. Either way no crash and no junk.
        QVERIFY(DrawingCount == 0 || (DrawingCount == 1 && DrawingFiles[0] == QStringLiteral("a.swf")));
        // Owner rights are restored so that the next init can remove the folder.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("swf")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Qt's listing drops such names; the catalogue keeps them under names that open the file.
    void nameThatIsNotUtf8IsListed()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        touch(QStringLiteral("casa.swf"));
        // The last path part holds the lone byte 0xE8, which is not valid UTF-8. The file is
        // created through POSIX open so the bytes reach the disk unchanged.
        const QByteArray latin1 = QFile::encodeName(m_dir.filePath(QStringLiteral("swf/"))) + "perch\xe8.swf";
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(2));
        QCOMPARE(DrawingFiles[0], QStringLiteral("casa.swf"));
        // displayFileName gives the readable form, while nativeFileName of the full drawing path
        // returns the exact bytes on disk, which is what lets the entry open.
        QCOMPARE(displayFileName(DrawingFiles[1]), QStringLiteral("perchè.swf"));
        QCOMPARE(nativeFileName(drawingPath(DrawingFiles[1])), latin1);
        ::unlink(latin1.constData()); // Qt's own removal cannot see the name
    }

    // A FIFO or an endless device behind a *.swf link is no drawing: not even listed.
    void linksToWhatIsNotAFileAreLeftOut()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        touch(QStringLiteral("vero.swf"));
        // The FIFO sits outside swf, so only the link to it appears among the drawings.
        QVERIFY(::mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("tubo"))).constData(), 0644) == 0);
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("tubo")), m_dir.filePath(QStringLiteral("swf/tubo.swf"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_dir.filePath(QStringLiteral("swf/zero.swf"))));
        ElencaDisegni();
        // Both links end in .swf, yet only the regular file is counted.
        QCOMPARE(DrawingCount, int16_t(1));
        QCOMPARE(DrawingFiles[0], QStringLiteral("vero.swf"));
    }

    // Entries as "P name" (program folder) or "U name" (the user's folder).
    void bothFolders_data()
    {
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("user");
        QTest::addColumn<QStringList>("expected");
        // "nota.txt" in the user's folder is ignored just as in the program folder.
        QTest::newRow("user's only") << QStringList{} << QStringList{"zeta.swf", "Ape.swf", "nota.txt"}
                                     << QStringList{"U Ape.swf", "U zeta.swf"};
        // Program entries come first and each folder is sorted on its own: "Zaino" follows "barca"
        // within the user's part.
        QTest::newRow("program's first, each sorted")
            << QStringList{"casa.swf", "Albero.swf"} << QStringList{"Zaino.swf", "barca.swf"}
            << QStringList{"P Albero.swf", "P casa.swf", "U barca.swf", "U Zaino.swf"};
        // A name present in both folders yields two entries, one per origin, with no merging.
        QTest::newRow("a name in both") << QStringList{"casa.swf"} << QStringList{"casa.swf"}
                                        << QStringList{"P casa.swf", "U casa.swf"};
    }
    void bothFolders()
    {
        QFETCH(QStringList, program);
        QFETCH(QStringList, user);
        QFETCH(QStringList, expected);
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        for (const QString &f : program)
            touch(f);
        for (const QString &f : user)
            touchUser(f);
        // Confirms that the user's folder is derived from the XDG_DATA_HOME set in init.
        QCOMPARE(userDrawingsFolder(), m_data.path() + QStringLiteral("/Tingolo/swf"));

        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(expected.size()));
        for (int i = 0; i < expected.size(); ++i) {
            // The first letter picks the origin, and mid(2) skips that letter and the space. For
            // example, "U barca.swf" gives the name "barca.swf" from the user's folder.
            const bool fromUser = expected[i].startsWith(QLatin1Char('U'));
            const QString name = expected[i].mid(2);
            QCOMPARE(DrawingFiles[i], name);
            QCOMPARE(DrawingOrigins[i], fromUser ? DrawingOrigin::User : DrawingOrigin::Program);
            // The entry opens the file of the folder it came from.
            QCOMPARE(catalogueEntryPath(i), (fromUser ? userDrawingsFolder() + QLatin1Char('/') : m_dir.path() + QStringLiteral("/swf/")) + name);
        }
    }

    // 150 program files and 100 user files make 250. The limit of 201 is filled by the program
    // folder first, so only the user's mio000 to mio050 fit, at indexes 150 to 200.
    void atMost201DrawingsAcrossBothFolders()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("swf"));
        for (int i = 0; i < 150; ++i)
            touch(QStringLiteral("disegno%1.swf").arg(i, 3, 10, QLatin1Char('0')));
        for (int i = 0; i < 100; ++i)
            touchUser(QStringLiteral("mio%1.swf").arg(i, 3, 10, QLatin1Char('0')));
        ElencaDisegni();
        QCOMPARE(DrawingCount, int16_t(201));
        QCOMPARE(DrawingFiles[149], QStringLiteral("disegno149.swf"));
        QCOMPARE(DrawingFiles[150], QStringLiteral("mio000.swf"));
        QCOMPARE(DrawingFiles[200], QStringLiteral("mio050.swf"));
        QCOMPARE(DrawingOrigins[200], DrawingOrigin::User);
    }

    // Given only a name, drawingPath resolves into the program folder's swf subfolder.
    void drawingPathIsBesideTheProgram()
    {
        QCOMPARE(drawingPath(QStringLiteral("casa.swf")), m_dir.path() + QStringLiteral("/swf/casa.swf"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
