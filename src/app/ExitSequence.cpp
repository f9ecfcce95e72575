#include "ExitSequence.h"

#include "state/ExitReleases.h"
#include "state/ProfileLock.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "platform/Dialogs.h"

#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::function<void(int)> &processEnd()
{
    static std::function<void(int)> end;
    return end;
}
std::function<void()> &exitCommand()
{
    static std::function<void()> command;
    return command;
}
} // namespace

void setProcessEndForTests(std::function<void(int)> end) { processEnd() = std::move(end); }

QStringList saveSettings()
{
    // Both files, each on its own: one failing never keeps the other from being written.
    QStringList failed;
    if (profileIsReadOnly())
        return failed; // another computer has this child open: its files are left to it
    for (const SaveResult &saved : {SalvaImpostazioni(), SalvaOpzioniScansione()}) {
        if (!saved.ok && !failed.contains(saved.error))
            failed << saved.error;
    }
    return failed;
}

void tellSettingsNotSaved(QWidget *owner, const QStringList &failed)
{
    dialogs().message(owner,
                      QStringLiteral("Non è stato possibile salvare le impostazioni nel file:\n%1")
                          .arg(failed.join(QLatin1Char('\n'))),
                      QStringLiteral("Errore"), MessageIcon::Critical);
}

bool saveSettingsTellingFailure(QWidget *owner)
{
    const QStringList failed = saveSettings();
    if (!failed.isEmpty())
        tellSettingsNotSaved(owner, failed);
    return failed.isEmpty();
}

void setExitCommand(std::function<void()> command) { exitCommand() = std::move(command); }

void runExitCommand()
{
    if (exitCommand())
        exitCommand()();
    else
        EsciDalProgramma();
}

void EsciDalProgramma()
{
    saveSettingsTellingFailure();
    for (auto &release : takeExitReleases())
        release();

    if (processEnd()) {
        processEnd()(0);
        return;
    }
    // Only our own streams: flushing every stream waits for locks that other threads hold
    // (the speech library keeps one while it reads from its server) and never ends.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}
