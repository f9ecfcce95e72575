#include "ExitSequence.h"

#include "Settings.h"
#include "platform/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}
std::function<void(int)> &processEnd()
{
    static std::function<void(int)> end;
    return end;
}
} // namespace

void addExitRelease(std::function<void()> release) { releases().push_back(std::move(release)); }
void setProcessEndForTests(std::function<void(int)> end) { processEnd() = std::move(end); }

void EsciDalProgramma()
{
    const SaveResult saved = SalvaImpostazioni();
    if (!saved.ok) {
        dialogs().message(nullptr,
                          QStringLiteral("Non è stato possibile salvare le impostazioni nel file:\n%1")
                              .arg(saved.error),
                          QStringLiteral("Errore"), MessageIcon::Critical);
    }
    auto list = std::move(releases());
    releases().clear();
    for (auto &release : list)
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
