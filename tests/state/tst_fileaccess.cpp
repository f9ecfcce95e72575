// Files of the user's folders: names that are not UTF-8, and entries that are not plain files
// (a FIFO, an endless device) that must neither hang the program nor fill its memory.
#include "state/FileAccess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a file under a name given as raw bytes, as an old archive would have stored it.
bool writeNative(const QByteArray &path, const QByteArray &content)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && ok;
}

} // namespace

class TestFileAccess : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QByteArray native(const QByteArray &name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void namesRoundTripToTheirBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("casa.swf") << "casa.swf";
        QTest::newRow("UTF-8") << QByteArray("citt\xc3\xa0.swf") << "città.swf";
        QTest::newRow("Latin-1") << QByteArray("perch\xe8.swf") << "perchè.swf";
        QTest::newRow("Latin-1 among UTF-8") << QByteArray("\xc3\xa0 e \xe8.swf") << "Ã\u00a0 e è.swf";
        QTest::newRow("a lone continuation byte") << QByteArray("a\x80z.swf") << "a\u0080z.swf";
    }

    void namesRoundTripToTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = fileNameFromNative(bytes);
        QCOMPARE(nativeFileName(name), bytes);
        QCOMPARE(displayFileName(name), shown);
    }

    // Listed under a name that opens the very file: the bytes on disk, not a lossy decoding.
    void nameThatIsNotUtf8IsListedAndOpens()
    {
        QVERIFY(writeNative(native("perch\xe8.swf"), "contenuto"));
        QVERIFY(writeNative(native("casa.swf"), "altro"));
        QStringList names = listFolder(m_dir.path());
        names.sort();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0], QStringLiteral("casa.swf"));
        QCOMPARE(displayFileName(names[1]), QStringLiteral("perchè.swf"));
        const auto data = readRegularFile(m_dir.path() + QLatin1Char('/') + names[1], 1024);
        QVERIFY(data);
        QCOMPARE(*data, QByteArray("contenuto"));
        ::unlink(native("perch\xe8.swf").constData()); // Qt's own removal cannot see the name
    }

    // Anything that is not a regular file, even behind a link: refused at once, never read.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("link to a FIFO") << "fifo" << "not a regular file";
        QTest::newRow("link to /dev/zero") << "/dev/zero" << "not a regular file";
        QTest::newRow("link to /dev/urandom") << "/dev/urandom" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
        QTest::newRow("dangling link") << "dangling" << "cannot open the file";
        QTest::newRow("longer than the limit") << "long" << "file larger than 1 MB";
    }

    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        const QString entry = m_dir.filePath(QStringLiteral("disegno.swf"));
        if (kind == "fifo") {
            QVERIFY(::mkfifo(native("tubo").constData(), 0644) == 0);
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("tubo")), entry));
        } else if (kind.startsWith(QLatin1Char('/'))) {
            QVERIFY(QFile::link(kind, entry));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(entry));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("nessuno")), entry));
        } else if (kind == "long") {
            QVERIFY(writeNative(QFile::encodeName(entry), QByteArray((1 << 20) + 1, 'x')));
        }
        QElapsedTimer clock;
        clock.start();
        QString why;
        QVERIFY(!readRegularFile(entry, 1 << 20, &why));
        QCOMPARE(why, problem);
        QVERIFY(clock.elapsed() < 5000);
        if (kind != "folder" && kind != "long")
            QVERIFY(!listFolder(m_dir.path()).contains(QStringLiteral("disegno.swf")));
    }

    void fileOfExactlyTheLimitIsRead()
    {
        const QString entry = m_dir.filePath(QStringLiteral("a.swf"));
        QVERIFY(writeNative(QFile::encodeName(entry), QByteArray(1 << 20, 'x')));
        const auto data = readRegularFile(entry, 1 << 20);
        QVERIFY(data);
        QCOMPARE(data->size(), 1 << 20);
    }
};

QTEST_GUILESS_MAIN(TestFileAccess)
#include "tst_fileaccess.moc"
