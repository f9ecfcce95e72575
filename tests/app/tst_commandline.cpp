// The program's command line: help, version and mistakes answered without a display, Qt's own
// options left to Qt, and the manual page naming every option, key and file.
#include "app/CommandLine.h"
#include "state/SchoolSettings.h"
#include "state/ScanOptions.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

// The result of one run; exitCode stays -1 whenever the process did not exit normally, e.g. when
// it was killed or crashed.
struct Run {
    int exitCode = -1;
    QString out, err;
};

// The real program with no display at all: any attempt to open a window ends it with status 1.
Run runProgram(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Forcing xcb while removing both DISPLAY and WAYLAND_DISPLAY leaves the platform plugin no
    // display to fall back on.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PROGRAM_EXE), args);
    // A program still running after 30 s is killed. The second wait collects it, and its CrashExit
    // status then reports -1, which fails any expected 0 or 2.
    if (!p.waitForFinished(30000))
        p.kill();
    p.waitForFinished();
    // Both streams are decoded as UTF-8, matching the guillemets in the expected messages.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The manual page as a reader sees it: plain text, long lines, no hyphenation.
QString manPageText(const QString &page)
{
    QProcess groff;
    // -P-cbou asks the grotty driver for plain text without bold, underline or overstrike codes.
    // -rHY=0 turns hyphenation off and -rLL=300n sets very long lines, so a searched phrase is
    // never split or broken.
    groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"),
                                          QStringLiteral("-rHY=0"), QStringLiteral("-rLL=300n"), page});
    groff.waitForFinished(30000);
    // If groff is missing or fails, this is empty, which the caller's isEmpty check catches.
    return QString::fromUtf8(groff.readAllStandardOutput());
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Each row holds the arguments after the program name, the expected action as an int, and the
    // expected error text, empty when there is none.
    void reading_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("error");
        using A = CommandLine::Action;
        QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString();
        QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << QString();
        // -platform consumes "offscreen" as its value, so --help after it is still recognised.
        QTest::newRow("--help after a Qt option") << QStringList{"-platform", "offscreen", "--help"} << int(A::Help) << QString();
        QTest::newRow("--version") << QStringList{"--version"} << int(A::Version) << QString();
        QTest::newRow("--disegni") << QStringList{"--disegni"} << int(A::ListDrawings) << QString();
        // The session manager restarts the program with -session; Qt takes its options with
        // one dash or two, with the value apart or after "=".
        QTest::newRow("session restart") << QStringList{"-session", "10d3a4b2c"} << int(A::Run) << QString();
        // Mixes a Qt option with two dashes, one with its value after "=", the valueless -reverse,
        // and one with its value apart; all must be passed over.
        QTest::newRow("Qt options") << QStringList{"--platform", "xcb", "-style=fusion", "-reverse", "-qwindowgeometry", "800x600"}
                                    << int(A::Run) << QString();
        QTest::newRow("unknown long option") << QStringList{"--aiuto"} << int(A::Error)
                                             << QStringLiteral("tingolo: opzione sconosciuta «--aiuto»");
        QTest::newRow("unknown short option") << QStringList{"-x"} << int(A::Error)
                                              << QStringLiteral("tingolo: opzione sconosciuta «-x»");
        // An unknown option after a valid one is still an error, and the message names only the
        // offending argument.
        QTest::newRow("unknown after a known one") << QStringList{"--disegni", "--tutti"} << int(A::Error)
                                                   << QStringLiteral("tingolo: opzione sconosciuta «--tutti»");
        QTest::newRow("a stray argument") << QStringList{"casa.swf"} << int(A::Error)
                                          << QStringLiteral("tingolo: argomento inatteso «casa.swf»");
        // A name with a space, given as one separate argument.
        QTest::newRow("a child's name") << QStringList{"--profilo", "Anna Maria"} << int(A::Run) << QString();
        QTest::newRow("a child's name after =") << QStringList{"--profilo=Anna"} << int(A::Run) << QString();
        QTest::newRow("--profilo without a name") << QStringList{"--profilo"} << int(A::Error)
                                                  << QStringLiteral("tingolo: manca il nome del bambino dopo «--profilo»");
        // A Qt option at the end with no value is an error, not something left to Qt.
        QTest::newRow("Qt option without its value") << QStringList{"-platform"} << int(A::Error)
                                                      << QStringLiteral("tingolo: manca il valore dell'opzione «-platform»");
    }
    void reading()
    {
        QFETCH(QStringList, args);
        QFETCH(int, action);
        QFETCH(QString, error);
        // Builds argv as a C program receives it: the program name first, then each argument as
        // UTF-8. bytes is filled completely before any pointer into it is taken, and it outlives
        // argv.
        std::vector<QByteArray> bytes{QByteArrayLiteral("tingolo")};
        for (const QString &a : args)
            bytes.push_back(a.toUtf8());
        std::vector<const char *> argv;
        for (const QByteArray &b : bytes)
            argv.push_back(b.constData());
        // argv[argc] must be a null pointer, as C requires.
        argv.push_back(nullptr);
        // argc counts only the strings, not the terminator: {"-h"} gives argc 2.
        const CommandLine line = readCommandLine(int(bytes.size()), argv.data());
        QCOMPARE(int(line.action), action);
        QCOMPARE(QString::fromStdString(line.error), error);
    }

    // The real program, with no display: whatever it answers, it opens no window.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // The expected output is built from the same helpText and usageLine the program uses, so
        // these rows check how the text is printed and where, not its wording.
        const QString help = QString::fromStdString(helpText());
        const QString usage = QString::fromStdString(usageLine());
        QTest::newRow("--help") << QStringList{"--help"} << 0 << help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << 0 << help << QString();
        // TINGOLO_VERSION is a build-time string literal joined to the rest at compile time.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << QStringLiteral("tingolo " TINGOLO_VERSION "\n") << QString();
        // Mistakes exit with status 2, leave stdout empty, and print the error line and then the
        // usage line on stderr.
        QTest::newRow("unknown option") << QStringList{"--aiuto"} << 2 << QString()
                                        << QStringLiteral("tingolo: opzione sconosciuta «--aiuto»\n") + usage;
        QTest::newRow("stray argument") << QStringList{"casa.swf"} << 2 << QString()
                                        << QStringLiteral("tingolo: argomento inatteso «casa.swf»\n") + usage;
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Each row starts the real executable in its own process.
        const Run r = runProgram(args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
    }

    // Checking an installation over a plain terminal: the list needs no display either.
    void drawingsListedWithoutADisplay()
    {
        const Run r = runProgram({QStringLiteral("--disegni")});
        QCOMPARE(r.exitCode, 0);
        // Only the first line of stdout is checked, and it must end in "/swf"; on failure both
        // streams are shown.
        QVERIFY2(r.out.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral("/swf")), qPrintable(r.out + r.err));
    }

    void helpIsItalianAndNamesEveryOption()
    {
        const QString help = QString::fromStdString(helpText());
        QVERIFY(help.startsWith(QStringLiteral("Uso: tingolo")));
        // Each option must appear in both the full help and the short usage line.
        for (const char *option : {"-h", "--help", "--version", "--disegni", "--profilo"}) {
            QVERIFY2(help.contains(QLatin1String(option)), option);
            QVERIFY2(QString::fromStdString(usageLine()).contains(QLatin1String(option)), option);
        }
    }

    void manPageIsCleanAndComplete()
    {
        const QString page = QStringLiteral(SOURCE_DIR "/packaging/tingolo.1");
        QProcess check;
        // -ww turns on all warnings and -z discards the output, so only stderr and the exit code
        // show whether the page is clean.
        check.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(check.readAllStandardError()), QString());

        const QString text = manPageText(page);
        QVERIFY(!text.isEmpty());
        QStringList missing;
        // Every option of the help, every key of the scanning file, the files and the keys.
        const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        for (auto it = option.globalMatch(QString::fromStdString(helpText())); it.hasNext();) {
            const QString o = it.next().captured();
            if (!text.contains(o))
                missing << o;
        }
        // Each scanning key must appear directly followed by " (" somewhere in the page.
        for (const ScanOptionKey &key : scanOptionKeys())
            if (!text.contains(QStringLiteral("%1 (").arg(QLatin1String(key.name))))
                missing << QLatin1String(key.name);
        // Every name a school may lock, with the line it names.
        for (const QString &name : settingsLineNames())
            if (!QRegularExpression(QStringLiteral("\\b%1\\b[^\\n]*\\(lines? \\d").arg(name)).match(text).hasMatch())
                missing << name;
        // Fixed phrases: files, folders, shortcuts, a signal, an environment variable and school
        // wording, each searched for verbatim.
        for (const char *words : {"tingolo.ini", "scansione.ini", ".local/share/Tingolo/swf", "Pictures/Tingolo", "Ctrl+D",
                                  "Ctrl+S", "Ctrl+C", "Ctrl+I", "Ctrl+V", "Ctrl+K", "Ctrl+Shift+R", "SIGTERM",
                                  "bloccate.ini", "XDG_CONFIG_DIRS", "Bloccate=", "Pannelli=0", "Ctrl+Shift+F12",
                                  "impostato dalla scuola", "/usr/share/doc/tingolo/examples/"})
            if (!text.contains(QLatin1String(words)))
                missing << QLatin1String(words);
        // Everything missing is gathered first, so one failure lists every absent item.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

// No GUI application is created here; every run that needs the real program starts it as a
// separate process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
