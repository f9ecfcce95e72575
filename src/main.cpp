// The program: start-up, then the window system drives everything.
#include "Program.h"
#include "app/CommandLine.h"
#include "app/ProfileStart.h"
#include "app/SessionEnd.h"
#include "state/Catalogue.h"
#include "state/DisplayCheck.h"
#include "state/ProgramFolder.h"
#include "app/SingleInstance.h"
#include "speech/SpeechEnvironment.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <optional>

namespace {
// "tingolo --disegni": the drawings the chooser would show, to check an installation.
int printDrawings()
{
    std::printf("%s/swf\n", qPrintable(programFolder()));
    ElencaDisegni();
    for (int i = 0; i < DrawingCount; ++i)
        std::printf("%s\n", qPrintable(DrawingFiles[size_t(i)]));
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    // Help, version and mistakes are answered before any window system is touched.
    const CommandLine line = readCommandLine(argc, argv);
    if (line.action == CommandLine::Action::ListDrawings) {
        QCoreApplication core(argc, argv);
        core.setApplicationName(QStringLiteral("Tingolo"));
        return printDrawings();
    }
    if (line.action != CommandLine::Action::Run)
        return printCommandLineAnswer(line);
    useLocaleTheSpeechServerAccepts(); // before any thread reads the environment
    std::optional<DisplayCheck> displayCheck(std::in_place);
    QApplication app(argc, argv);
    displayCheck.reset();
    app.setApplicationName(QStringLiteral("Tingolo"));
    // Before anything is shown: a launcher naming a child who is not here says so and ends.
    const ProfileStart start = profileAtStart(app.arguments());
    if (start.kind == ProfileStart::Refused) {
        std::fprintf(stderr, "%s\n", start.error.toLocal8Bit().constData());
        return 1;
    }
    // Every word the program shows is Italian, Qt's own dialogs included.
    QTranslator qtItalian;
    if (qtItalian.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtItalian);
    SingleInstance instance;
    if (!startProgram(instance, start))
        return 0;
    // From here on the settings are loaded: a close or a signal saves them as the bee does.
    endThroughTheExitCommand(app);
    return app.exec();
}
