#pragma once
// Runs the tingolo-swf command as a user would and keeps what it said: the exit code (-1 when
// it crashed or hung), its output, and its error lines without Qt's own note on a bare
// environment. The test target defines TINGOLO_SWF_TOOL, the command's path.

#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QStringList errLines;
    QString err() const { return errLines.join(QLatin1Char('\n')); }
};

inline ToolRun runTingoloSwf(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(TINGOLO_SWF_TOOL), args);
    p.waitForFinished(60000);
    ToolRun run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    for (const QString &l : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!l.startsWith(QLatin1String("QStandardPaths")))
            run.errLines << l;
    return run;
}
