// The Debian package: what it holds, where, the program run from an unpacked copy, and the checkers.
#include "ProgramProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The package's application id, which names its launcher, metainfo file and icons in the rows
// below.
const QString AppId = QStringLiteral("it.velmora.tingolo");

// Result of one run of an outside program; when the process does not end normally, for example
// after a crash or a kill, exitCode reads -1, never a real exit status.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// Waits up to timeoutMs, five minutes by default, and kills the program if it is still running;
// the second wait then lets the killed process finish, so status and output are read only once it
// has ended. Both outputs are read whole at the end and decoded as UTF-8.
Run run(const QString &program, const QStringList &args, int timeoutMs = 300000,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Each .svg under DRAWINGS_DIR, in name order, becomes the .swf the package should carry:
// "28-albero.svg" gives "28-albero.swf". The order matters because
// programFindsItsFolderThroughTheLink compares its listing line by line against this list.
QStringList shippedDrawings()
{
    QStringList names;
    for (const QFileInfo &svg : QDir(QStringLiteral(DRAWINGS_DIR)).entryInfoList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << svg.completeBaseName() + QStringLiteral(".swf");
    return names;
}

// Every path under root with its size and time, to see whether anything was written there.
QStringList snapshot(const QString &root)
{
    QStringList entries;
    // Hidden and System entries are included, so dot files and special files count too, and
    // Subdirectories walks the whole tree.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // The modification time is kept as well as the size, so a file rewritten to the same
        // length still shows up as a change.
        entries << QStringLiteral("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    // Sorting removes the iteration order, so two snapshots of an untouched tree compare equal.
    entries.sort();
    return entries;
}

// The program's environment with every folder of the user's own in home, all empty.
QProcessEnvironment scratchHome(const QTemporaryDir &home)
{
    // The runtime folder is created and left readable only by its owner, as XDG_RUNTIME_DIR
    // requires; config and data are only named here, for the program to create.
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the program start its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    return env;
}

} // namespace

// initTestCase builds and unpacks the package once; every other test reads m_deb, m_listing or
// m_root, so none means anything if it failed. m_work holds all of it and is removed with the test
// object.
class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_deb;
    QString m_root;     // the package unpacked, as if installed under it
    QStringList m_listing; // dpkg-deb -c, one path a line, without the leading "."

    // Where the unpacked package puts the program, its sounds and its drawings.
    QString programFolder() const { return m_root + QStringLiteral("/usr/lib/tingolo"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // cpack's own output is printed if it fails, since nothing else would explain the failure.
        const Run pack = run(QStringLiteral("cpack"), {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                                       QStringLiteral(CPACK_CONFIG), QStringLiteral("-B"), m_work.path()});
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.out + pack.err));
        // Exactly one package must match, or the later tests could not know which file to read.
        const QStringList debs = QDir(m_work.path()).entryList({QStringLiteral("tingolo_*_*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        m_deb = m_work.filePath(debs.first());

        const Run contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), m_deb});
        QCOMPARE(contents.exitCode, 0);
        for (const QString &line : contents.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // "perms owner/group size date time ./path[ -> target]"
            const qsizetype at = line.indexOf(QStringLiteral(" ./"));
            QVERIFY2(at > 0, qPrintable(line));
            // mid(at + 2) drops the " ." before the path and keeps any link target: "...
            // ./usr/bin/tingolo -> ../lib/tingolo/tingolo" gives "/usr/bin/tingolo ->
            // ../lib/tingolo/tingolo". A line with no " ./" gives -1 and fails above.
            m_listing << line.mid(at + 2);
        }
        m_root = m_work.filePath(QStringLiteral("root"));
        // The files are unpacked without running any install scripts, into a folder that stands in
        // for /.
        QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}).exitCode, 0);
    }

    void fileName()
    {
        // tingolo_<version>_<architecture>.deb, the architecture dpkg's own.
        const Run arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        const Run version = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Version")});
        // trimmed() strips the newline each command prints after its answer.
        QCOMPARE(QFileInfo(m_deb).fileName(),
                 QStringLiteral("tingolo_%1_%2.deb").arg(version.out.trimmed(), arch.out.trimmed()));
    }

    void contents_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("linkTarget");
        // A null string, which contents() reads through isEmpty() as "not a link".
        const QString none;
        QTest::newRow("program") << "/usr/lib/tingolo/tingolo" << none;
        QTest::newRow("manual") << "/usr/lib/tingolo/tingolo.pdf" << none;
        QTest::newRow("guide") << "/usr/lib/tingolo/documento.pdf" << none;
        QTest::newRow("sound bip") << "/usr/lib/tingolo/suoni/bip.wav" << none;
        QTest::newRow("sound colora") << "/usr/lib/tingolo/suoni/colora.wav" << none;
        QTest::newRow("sound festa") << "/usr/lib/tingolo/suoni/festa.wav" << none;
        // The trailing slash is how the listing shows a directory, so this row asks for the
        // folder's own entry.
        QTest::newRow("recordings folder") << "/usr/lib/tingolo/vociregistrate/" << none;
        QTest::newRow("program link") << "/usr/bin/tingolo" << "../lib/tingolo/tingolo";
        QTest::newRow("tool") << "/usr/bin/tingolo-swf" << none;
        QTest::newRow("tool man page") << "/usr/share/man/man1/tingolo-swf.1.gz" << none;
        QTest::newRow("program man page") << "/usr/share/man/man1/tingolo.1.gz" << none;
        QTest::newRow("launcher") << "/usr/share/applications/" + AppId + ".desktop" << none;
        QTest::newRow("metainfo") << "/usr/share/metainfo/" + AppId + ".metainfo.xml" << none;
        QTest::newRow("icon svg") << "/usr/share/icons/hicolor/scalable/apps/" + AppId + ".svg" << none;
        // The same four sizes that iconsHaveTheirSize opens and measures.
        for (const char *size : {"48", "64", "128", "256"})
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(QLatin1String(size))))
                << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(QLatin1String(size)) + AppId + ".png" << none;
        QTest::newRow("copyright") << "/usr/share/doc/tingolo/copyright" << none;
        QTest::newRow("changelog") << "/usr/share/doc/tingolo/changelog.gz" << none;
        QTest::newRow("classroom notes") << "/usr/share/doc/tingolo/classroom.md" << none;
        for (const char *example : {"tingolo.ini", "scansione.ini", "bloccate.ini", "cartelle.ini"})
            QTest::newRow(example) << "/usr/share/doc/tingolo/examples/" + QLatin1String(example) << none;
        // One row per drawing, taken from the sources, so a newly added drawing is checked here
        // with no edit to this list.
        for (const QString &swf : shippedDrawings())
            QTest::newRow(qPrintable(swf)) << "/usr/lib/tingolo/swf/" + swf << none;
    }
    void contents()
    {
        QFETCH(QString, path);
        QFETCH(QString, linkTarget);
        // Built the way initTestCase stores link lines, so a link counts only with exactly this
        // target.
        const QString entry = linkTarget.isEmpty() ? path : path + QStringLiteral(" -> ") + linkTarget;
        QVERIFY2(m_listing.contains(entry), qPrintable(entry + QStringLiteral(" not in\n") + m_listing.join(QLatin1Char('\n'))));
    }

    void noSchoolFilesInstalled()
    {
        // The school's files are the technician's: the package puts nothing under /etc.
        QCOMPARE(m_listing.filter(QRegularExpression(QStringLiteral("^/etc/"))), QStringList());
    }

    void iconsHaveTheirSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {48, 64, 128, 256})
            QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void iconsHaveTheirSize()
    {
        QFETCH(int, size);
        // A missing file gives a null image of size 0×0, so this comparison fails then too.
        const QImage icon(m_root + QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/").arg(size) + AppId + QStringLiteral(".png"));
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the corner is transparent, the middle is not.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        // The centre pixel, 24,24 for the 48 px icon, must be fully opaque.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }

    void relations_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("packages");
        // Rows may share a field; each only requires its own names to be present and says nothing
        // against other entries.
        QTest::newRow("libraries") << "Depends" << QStringList{"libc6", "libqt6core6", "libqt6widgets6", "libqt6texttospeech6"};
        QTest::newRow("run time") << "Depends"
                                  << QStringList{"speech-dispatcher", "speech-dispatcher-espeak-ng", "qt6-speech-speechd-plugin",
                                                 "libqt6svg6", "libqt6multimedia6", "libqt6printsupport6"};
        QTest::newRow("printing") << "Recommends" << QStringList{"cups", "printer-driver-cups-pdf"};
        // Without a PDF viewer the manual opens in the web browser: any of these is better.
        QTest::newRow("manual viewer") << "Recommends" << QStringList{"evince | atril | okular | qpdfview"};
    }
    void relations()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, packages);
        const Run f = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, field});
        QCOMPARE(f.exitCode, 0);
        QStringList names;
        // "libc6 (>= 2.34)" is "libc6"; alternatives stay whole: "a | b".
        static const QRegularExpression version(QStringLiteral("\\s*\\([^)]*\\)"));
        for (QString relation : f.out.split(QLatin1Char(','), Qt::SkipEmptyParts))
            names << relation.remove(version).simplified();
        for (const QString &package : packages)
            QVERIFY2(names.contains(package), qPrintable(package + QStringLiteral(" not in ") + f.out));
    }

    void programFindsItsFolderThroughTheLink()
    {
        // The user's own drawings would follow the program's: this user has none.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = scratchHome(home);
        // Started through the /usr/bin link, with a one-minute limit; the output is the drawings
        // folder on the first line, then one drawing per line.
        const Run listing = run(m_root + QStringLiteral("/usr/bin/tingolo"), {QStringLiteral("--disegni")}, 60000, env);
        QCOMPARE(listing.exitCode, 0);
        const QStringList lines = listing.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        // Compared with the canonical path, which has its links resolved, so the folder has to be
        // found by following the link back to /usr/lib/tingolo.
        QCOMPARE(lines.first(), QFileInfo(programFolder()).canonicalFilePath() + QStringLiteral("/swf"));
        QStringList expected = shippedDrawings();
        // More than one, so the comparison below can never pass on two empty lists.
        QVERIFY(expected.size() > 1);
        QCOMPARE(lines.mid(1), expected);
    }

    void programWritesNothingBesideItself()
    {
        // Started for real (offscreen), with the user's folders in a scratch home.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QProcessEnvironment env = scratchHome(home);
        // Taken before the start; any file the program creates, resizes or touches under the
        // unpacked copy makes the final comparison fail.
        const QStringList before = snapshot(m_root);

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(m_root + QStringLiteral("/usr/bin/tingolo"), {});
        QVERIFY(program.waitForStarted());
        // Started: it holds the single-copy lock (looked at, not taken, so that it is not
        // told another copy runs); then still running, the chooser up and waiting.
        const QString lock = home.filePath(QStringLiteral("runtime/tingolo.lock"));
        QVERIFY2(waitUntilHoldingLock(program, lock), qPrintable(QString::fromUtf8(program.readAllStandardError())));
        // Still running a second later: a program that quits, for example with an error, fails
        // here, and its stderr is shown.
        QVERIFY2(!program.waitForFinished(1000), qPrintable(QString::fromUtf8(program.readAllStandardError())));
        program.kill();
        // Waiting after the kill lets the process end completely before the tree is read again.
        program.waitForFinished();

        QCOMPARE(snapshot(m_root), before);
    }

    // Silent, hints and pedantic notes included: a hint today is a menu entry shown twice.
    void checkers_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("remark"); // what a line saying something looks like
        // "." matches any character, so any output at all from desktop-file-validate fails.
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate" << QStringList{m_root + "/usr/share/applications/" + AppId + ".desktop"} << ".";
        // Both say more than their remarks (a verdict line; lintian run as root says so):
        // remarks are the lines "E:", "W:", "I:", "P:", "N:" ...
        QTest::newRow("appstreamcli")
            << "appstreamcli"
            << QStringList{"validate", "--no-net", "--pedantic", m_root + "/usr/share/metainfo/" + AppId + ".metainfo.xml"}
            << "^[A-Z]: ";
        // --fail-on makes errors and warnings fail the exit code; the remark pattern also fails on
        // lines lintian prints even when it exits with 0.
        QTest::newRow("lintian") << "lintian" << QStringList{"--fail-on", "error,warning", m_deb} << "^[A-Z]: ";
    }
    void checkers()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, remark);
        const Run check = run(program, args);
        const QString said = check.out + check.err;
        QVERIFY2(check.exitCode == 0, qPrintable(program + QStringLiteral(":\n") + said));
        // MultilineOption lets ^ match at the start of every line, so "^[A-Z]: " finds a remark
        // such as "W: ..." on any line while other lines, like a verdict, pass.
        const QRegularExpression saysSomething(remark, QRegularExpression::MultilineOption);
        QVERIFY2(!saysSomething.match(said).hasMatch(), qPrintable(program + QStringLiteral(":\n") + said));
    }
};

// A QCoreApplication is enough; the program under test gets its own offscreen platform from the
// environment scratchHome builds.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
