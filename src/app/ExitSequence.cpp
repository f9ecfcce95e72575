#include "ExitSequence.h"

#include "state/ExitReleases.h"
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
} // namespace

void setProcessEndForTests(std::function<void(int)> end) { processEnd() = std::move(end); }

void EsciDalProgramma()
{
    // Both files, each on its own: one failing never keeps the other from being written.
    QStringList failed;
    for (const SaveResult &saved : {SalvaImpostazioni(), SalvaOpzioniScansione()}) {
        if (!saved.ok && !failed.contains(saved.error))
            failed << saved.error;
    }
    if (!failed.isEmpty()) {
        dialogs().message(nullptr,
                          QStringLiteral("Non è stato possibile salvare le impostazioni nel file:\n%1")
                              .arg(failed.join(QLatin1Char('\n'))),
                          QStringLiteral("Errore"), MessageIcon::Critical);
    }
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
