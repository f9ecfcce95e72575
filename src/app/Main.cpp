/*
 * Runs start-up in a fixed order: refuse when another copy holds the lock, then list the
 * catalogue, set the settings path, load the main settings, then the scan options, and only then
 * show the first screen.
 */
#include "Main.h"

#include "state/Catalogue.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"
#include "SingleInstance.h"
#include "platform/Dialogs.h"

bool Main(SingleInstance &instance, const std::function<void()> &showFirstScreen)
{
    // The warning has no parent window, since no screen exists yet; the caller ends the program on
    // false.
    if (!instance.acquired()) {
        dialogs().message(nullptr, QStringLiteral("E' già stata avviata una copia di questo programma!"),
                          QStringLiteral("Error"), MessageIcon::Critical);
        return false;
    }
    // The catalogue and the settings must be complete before the first screen loads.
    ElencaDisegni();
    SettingsFilePath = defaultSettingsFilePath();
    CaricaImpostazioni();
    CaricaOpzioniScansione();
    showFirstScreen();
    return true;
}
