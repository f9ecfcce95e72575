#pragma once
// A CUPS queue on the virtual PDF printer (cups-pdf), made the default printer for a test and
// taken away afterwards: the scheduler is started only when it is not running, and stopped
// only when started here; the previous default printer comes back.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

#include <memory>

#include <pwd.h>
#include <unistd.h>

class CupsPdfQueue {
public:
    static constexpr const char *Name = "TingoloProvaPdf";
    static constexpr const char *Ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

    ~CupsPdfQueue() { tearDown(); }

    // Empty when the queue is ready and the default printer, else why CUPS cannot be used here.
    QString setUp()
    {
        if (geteuid() != 0)
            return QStringLiteral("not root: the scheduler and its queues cannot be managed");
        for (const char *tool : {"cupsd", "lpadmin", "lpstat"})
            if (find(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed (Debian package cups)").arg(QString::fromLatin1(tool));
        if (!QFileInfo::exists(QString::fromLatin1(Ppd)) || !QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return QStringLiteral("the PDF printer is not installed (Debian package printer-driver-cups-pdf)");
        m_outFolder = outFolder();
        if (m_outFolder.isEmpty())
            return QStringLiteral("the PDF printer's Out folder is not found in /etc/cups/cups-pdf.conf");
        m_outFolderExisted = QFileInfo::exists(m_outFolder);

        if (!schedulerRunning()) {
            m_scheduler = std::make_unique<QProcess>();
            m_scheduler->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_scheduler->start(find(QStringLiteral("cupsd")), {QStringLiteral("-f")});
            if (!m_scheduler->waitForStarted(5000))
                return QStringLiteral("cupsd does not start: %1").arg(m_scheduler->errorString());
            if (!QTest::qWaitFor([this] { return schedulerRunning() || m_scheduler->state() == QProcess::NotRunning; }, 5000)
                || !schedulerRunning())
                return QStringLiteral("cupsd started but does not answer");
        }

        const auto defaultLine = QRegularExpression(QStringLiteral("system default destination: (\\S+)"))
                                     .match(run(QStringLiteral("lpstat"), {QStringLiteral("-d")}).output);
        m_previousDefault = defaultLine.hasMatch() ? defaultLine.captured(1) : QString();
        m_queueExisted = run(QStringLiteral("lpstat"), {QStringLiteral("-p"), name()}).ok;

        const Result added = run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name(), QStringLiteral("-E"),
                                                             QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                                                             QStringLiteral("-P"), QString::fromLatin1(Ppd)});
        if (!added.ok)
            return QStringLiteral("lpadmin cannot add the PDF queue: %1").arg(added.output.trimmed());
        m_added = !m_queueExisted;
        const Result made = run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name()});
        if (!made.ok)
            return QStringLiteral("lpadmin cannot make the PDF queue the default: %1").arg(made.output.trimmed());
        m_defaultChanged = true;
        return {};
    }

    static QString name() { return QString::fromLatin1(Name); }
    // Where the queue writes the pages of this user's jobs.
    QString folder() const { return m_outFolder; }

    // Waits for the job's page: a PDF in the Out folder whose name begins with the job's title,
    // written completely (no job of the queue left unfinished). Empty when none came in time.
    QString waitForPage(const QString &title, int milliseconds)
    {
        QString page;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList found = QDir(m_outFolder).entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
                if (found.isEmpty() || !run(QStringLiteral("lpstat"), {QStringLiteral("-o"), name()}).output.trimmed().isEmpty())
                    return false;
                page = QDir(m_outFolder).filePath(found.first());
                return true;
            },
            milliseconds);
        if (!page.isEmpty())
            m_pages << page;
        return page;
    }

    // What CUPS says of the queue and its jobs, for a failure message.
    QString state()
    {
        return run(QStringLiteral("lpstat"), {QStringLiteral("-p"), name(), QStringLiteral("-o"), name()}).output.trimmed();
    }

    // The machine as it was: the pages written here, the queue if added here, the previous
    // default printer, the scheduler if started here.
    void tearDown()
    {
        for (const QString &page : std::as_const(m_pages))
            QFile::remove(page);
        m_pages.clear();
        if (!m_outFolderExisted && !m_outFolder.isEmpty())
            QDir().rmdir(m_outFolder); // only when empty
        if (m_defaultChanged && !m_previousDefault.isEmpty() && m_previousDefault != name())
            run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_previousDefault});
        m_defaultChanged = false;
        if (m_added) {
            run(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x"), name()});
            run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name()});
            m_added = false;
        }
        if (m_scheduler) {
            m_scheduler->terminate();
            if (!m_scheduler->waitForFinished(5000))
                m_scheduler->kill();
            m_scheduler->waitForFinished(1000);
            m_scheduler.reset();
        }
    }

private:
    struct Result {
        bool ok = false;
        QString output;
    };

    static QString find(const QString &tool)
    {
        QString path = QStandardPaths::findExecutable(tool);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        return path;
    }

    static Result run(const QString &tool, const QStringList &arguments)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(find(tool), arguments);
        const bool finished = p.waitForStarted(5000) && p.waitForFinished(10000);
        return {finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                QString::fromLocal8Bit(p.readAll())};
    }

    static bool schedulerRunning()
    {
        const Result r = run(QStringLiteral("lpstat"), {QStringLiteral("-r")});
        return r.ok && r.output.contains(QStringLiteral("scheduler is running"));
    }

    // The "Out" key of cups-pdf's configuration (its default is ${HOME}/PDF), for this user.
    static QString outFolder()
    {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const auto m = QRegularExpression(QStringLiteral("^Out\\s+(\\S.*?)\\s*$"), QRegularExpression::MultilineOption)
                               .match(QString::fromLocal8Bit(conf.readAll()));
            if (m.hasMatch())
                out = m.captured(1);
        }
        // cups-pdf takes the home folder from the user database, not from the environment.
        const passwd *user = getpwuid(geteuid());
        if (!user)
            return {};
        out.replace(QStringLiteral("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        out.replace(QStringLiteral("${USER}"), QString::fromLocal8Bit(user->pw_name));
        return QDir::cleanPath(out);
    }

    std::unique_ptr<QProcess> m_scheduler;
    QString m_outFolder;
    bool m_outFolderExisted = true;
    QString m_previousDefault;
    bool m_queueExisted = false;
    bool m_added = false;
    bool m_defaultChanged = false;
    QStringList m_pages;
};
