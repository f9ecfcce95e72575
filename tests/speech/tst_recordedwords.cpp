// Where recorded words are looked for, and how a chosen wav file becomes findable by its name:
// real files in temporary folders, the user's folder before the program's.
#include "state/ProgramFolder.h"
#include "speech/RecordedWords.h"
#include "speech/WavFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Encodes a 22050 Hz mono square wave as WAV bytes. pitch is the half-period in samples, so
// tone(300) and tone(300, 25) have the same length (6615 frames) but different bytes, which tells
// two files apart.
QByteArray tone(int ms, int pitch = 40)
{
    PcmSound s;
    s.sampleRate = 22050;
    s.channels = 1;
    for (int i = 0; i < s.sampleRate * ms / 1000; ++i) {
        const qint16 v = qint16((i / pitch) % 2 ? 8000 : -8000);
        s.samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    return encodeWav(s);
}

// Parent folders are created first. The result is true only when every byte was written.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A missing or unreadable file reads as "absent", so it is distinguishable from an empty file.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("absent");
}

} // namespace

class TestRecordedWords : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString program, user, elsewhere;

private slots:
    // Each test starts with empty programma, dati and altrove. The program's vociregistrate folder
    // exists, but the user's folder does not until a row writes into it.
    void init()
    {
        QVERIFY(root.isValid());
        for (const char *sub : {"programma", "dati", "altrove"})
            QDir(root.filePath(QLatin1String(sub))).removeRecursively();
        program = root.filePath(QStringLiteral("programma"));
        user = root.filePath(QStringLiteral("dati/Tingolo/vociregistrate"));
        elsewhere = root.filePath(QStringLiteral("altrove"));
        QDir().mkpath(program + QStringLiteral("/vociregistrate"));
        QDir().mkpath(elsewhere);
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("dati")).toLocal8Bit());
        setProgramFolder(program);
    }
    // Clears the program folder setting after each test function.
    void cleanup() { setProgramFolder({}); }

    void theUserFolderComesFirst_data()
    {
        QTest::addColumn<bool>("inProgram");
        QTest::addColumn<QString>("inUser"); // "file", "folder" or ""
        QTest::addColumn<QString>("found");  // "program" or "user"
        QTest::newRow("only beside the program") << true << "" << "program";
        QTest::newRow("only in the user's folder") << false << "file" << "user";
        QTest::newRow("in both: the user's") << true << "file" << "user";
        QTest::newRow("in neither: the program's, which gives the alert") << false << "" << "program";
        // A directory named rosso.wav in the user's folder is not a recording, so the program's
        // path wins.
        QTest::newRow("a folder of that name in the user's is no recording") << true << "folder" << "program";
    }
    void theUserFolderComesFirst()
    {
        QFETCH(bool, inProgram);
        QFETCH(QString, inUser);
        QFETCH(QString, found);
        if (inProgram)
            QVERIFY(write(program + "/vociregistrate/rosso.wav", tone(200)));
        if (inUser == "file")
            QVERIFY(write(user + "/rosso.wav", tone(300)));
        if (inUser == "folder")
            QVERIFY(QDir().mkpath(user + "/rosso.wav"));
        // The program's path is returned even when no file exists there at all.
        QCOMPARE(recordedWordPath("rosso.wav"), (found == "user" ? user : program + "/vociregistrate") + "/rosso.wav");
        // Any name with a path part, relative or absolute, resolves to an empty string.
        QCOMPARE(recordedWordPath("../rosso.wav"), QString());
        QCOMPARE(recordedWordPath(user + "/rosso.wav"), QString());
    }

    // A chosen file ends up where its bare name leads, or is refused and nothing changes.
    void aChosenFileIsAdopted_data()
    {
        QTest::addColumn<QString>("source");     // where the chosen file lies
        QTest::addColumn<QByteArray>("content"); // what it holds
        QTest::addColumn<QByteArray>("before");  // the user's file of that name before, or empty
        QTest::addColumn<bool>("replace");       // the answer to the question, if asked
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");     // the name to store, or empty
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QByteArray>("after");   // the user's file afterwards, or "absent"
        // a and b have the same length but different pitch, so their bytes differ.
        const QByteArray a = tone(300), b = tone(300, 25);
        QTest::newRow("from another folder: copied") << "altrove" << a << QByteArray() << false << false << "rosso.wav" << false << a;
        QTest::newRow("already in the user's folder") << "user" << a << QByteArray() << false << false << "rosso.wav" << false << a;
        QTest::newRow("beside the program: used there") << "program" << a << QByteArray() << false << false << "rosso.wav" << false
                                                        << QByteArrayLiteral("absent");
        // Identical content already kept means there is nothing to ask about.
        QTest::newRow("the same file already kept: not asked") << "altrove" << a << a << false << false << "rosso.wav" << false << a;
        QTest::newRow("a different one kept, replaced") << "altrove" << a << b << true << true << "rosso.wav" << false << a;
        // A declined replacement gives an empty stored name with no problem text, and the user's
        // old file b stays.
        QTest::newRow("a different one kept, not replaced") << "altrove" << a << b << false << true << "" << false << b;
        QTest::newRow("empty file") << "altrove" << QByteArray() << QByteArray() << false << false << "" << true
                                    << QByteArrayLiteral("absent");
        QTest::newRow("truncated wav") << "altrove" << a.left(30) << QByteArray() << false << false << "" << true
                                       << QByteArrayLiteral("absent");
        // Invalid WAV content is refused, and the user's existing file b is left unchanged.
        QTest::newRow("text named .wav") << "altrove" << QByteArrayLiteral("rosso rosso rosso rosso rosso rosso rosso rosso")
                                         << b << false << false << "" << true << b;
        QTest::newRow("a folder") << "folder" << QByteArray() << QByteArray() << false << false << "" << true
                                  << QByteArrayLiteral("absent");
        QTest::newRow("a FIFO") << "fifo" << QByteArray() << QByteArray() << false << false << "" << true
                                << QByteArrayLiteral("absent");
        // The file starts with a valid WAV, then resize pads it with zeros to 200 MiB, so only its
        // size is wrong.
        QTest::newRow("200 MB") << "huge" << QByteArray() << QByteArray() << false << false << "" << true
                                << QByteArrayLiteral("absent");
    }
    void aChosenFileIsAdopted()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, before);
        QFETCH(bool, replace);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        QFETCH(QByteArray, after);
        QString path = elsewhere + "/rosso.wav";
        if (source == "user")
            path = user + "/rosso.wav";
        else if (source == "program")
            path = program + "/vociregistrate/rosso.wav";
        if (source == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (source == "fifo") {
            // Opening a FIFO for reading blocks until a writer appears, so this row would hang if
            // the file were read.
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (source == "huge") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(tone(100)) > 0 && f.resize(200LL * 1024 * 1024));
        } else {
            QVERIFY(write(path, content));
        }
        if (!before.isEmpty())
            QVERIFY(write(user + "/rosso.wav", before));
        // A snapshot of the program folder, used to check afterwards that adoption wrote nothing
        // there.
        const auto programBefore = QDir(program + "/vociregistrate").entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

        QStringList questions;
        // The callback records each name it is asked about and answers with the row's replace
        // value.
        const AdoptedRecording got = adoptRecording(path, [&](const QString &name) {
            questions << name;
            return replace;
        });

        QCOMPARE(got.name, stored);
        QCOMPARE(!got.problem.isEmpty(), refused);
        if (refused)
            QVERIFY2(got.problem.contains("rosso.wav"), qPrintable(got.problem));
        QCOMPARE(questions, asked ? QStringList{"rosso.wav"} : QStringList{});
        // When the source is the user's own file, reading it back would only show the source, so
        // that check is skipped.
        if (source != "user")
            QCOMPARE(read(user + "/rosso.wav"), after);
        // The program's folder is never written to.
        QCOMPARE(QDir(program + "/vociregistrate").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), programBefore);
        if (!stored.isEmpty())
            QCOMPARE(read(recordedWordPath(stored)), content);
    }
};

QTEST_GUILESS_MAIN(TestRecordedWords)
#include "tst_recordedwords.moc"
