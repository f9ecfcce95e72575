/*
 * Reads argv once, from left to right. Help and version end the scan at once, even after other
 * options. --disegni only marks the action and the scan goes on. --profilo and its value are
 * skipped, because the child is looked up later. Qt's own options are skipped too, together with
 * their value when it is a separate argument. Anything else ends the scan with Error and one
 * Italian line, which printCommandLineAnswer prints with the usage line on standard error and exit
 * status 2.
 */
#include "CommandLine.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

// Options QGuiApplication, QApplication and the platform plugins take, with one dash or two;
// the session manager restarts the program with -session.
constexpr std::array<std::string_view, 15> QtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "title", "name", "style", "stylesheet", "visual"};
constexpr std::array<std::string_view, 7> QtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync",
                                                     "testability", "qmljsdebugger"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as empty, which the check below then refuses as an unexpected
        // argument.
        const std::string_view arg = argv[i] ? argv[i] : "";
        if (arg == "-h" || arg == "--help")
            return {CommandLine::Action::Help, {}};
        if (arg == "--version")
            return {CommandLine::Action::Version, {}};
        if (arg == "--disegni") {
            line.action = CommandLine::Action::ListDrawings;
            continue;
        }
        // "--profilo NOME" uses the next argument as its value, while "--profilo=NOME" carries it;
        // a bare "--profilo" at the end gives the error.
        if (arg == "--profilo" || arg.starts_with("--profilo=")) {
            // The child is looked for once the settings folder is known.
            if (arg == "--profilo" && ++i >= argc)
                return {CommandLine::Action::Error, "tingolo: manca il nome del bambino dopo «--profilo»"};
            continue;
        }
        // A lone "-" or a word without a leading dash is refused here.
        if (arg.size() < 2 || arg[0] != '-')
            return {CommandLine::Action::Error, "tingolo: argomento inatteso «" + std::string(arg) + "»"};
        // Example: "--platform=offscreen" strips to "platform=offscreen", is cut at '=' to
        // "platform" and has its value given, so no argument is taken. "-style fusion" gives
        // "style" and takes "fusion" as the value.
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        const auto equals = name.find('=');
        const bool valueGiven = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (listed(QtFlags, name))
            continue;
        if (listed(QtOptionsWithValue, name)) {
            // Without '=', the next argument is taken as the value even when it starts with a
            // dash.
            if (!valueGiven && ++i >= argc)
                return {CommandLine::Action::Error, "tingolo: manca il valore dell'opzione «" + std::string(arg) + "»"};
            continue;
        }
        return {CommandLine::Action::Error, "tingolo: opzione sconosciuta «" + std::string(arg) + "»"};
    }
    return line;
}

std::string usageLine() { return "Uso: tingolo [-h | --help | --version | --disegni | --profilo NOME]\n"; }

// Adjacent literals are joined, so TINGOLO_VERSION must be a string literal defined when the
// program is built.
std::string versionText() { return "tingolo " TINGOLO_VERSION "\n"; }

std::string helpText()
{
    return "Uso: tingolo [OPZIONE]\n"
           "Programma per colorare i disegni con il mouse o con uno o due sensori (scansione).\n"
           "Senza opzioni apre a tutto schermo la scelta dei disegni.\n"
           "\n"
           "Opzioni:\n"
           "  -h, --help     mostra questo aiuto ed esce\n"
           "      --version  mostra la versione ed esce\n"
           "      --disegni  mostra la cartella dei disegni e i disegni che la scelta elenca, ed esce\n"
           "      --profilo NOME\n"
           "                 comincia con le impostazioni e i lavori del bambino NOME, senza chiedere\n"
           "                 \"Chi colora?\" (un nome sconosciuto: un messaggio e lo stato 1)\n"
           "\n"
           "Impostazioni: tingolo.ini e scansione.ini in ~/.config/ImpostazioniProgrammiVelmora/Tingolo/\n"
           "Quelle della scuola, per tutti: /etc/xdg/ImpostazioniProgrammiVelmora/Tingolo/ (anche bloccate.ini)\n"
           "I disegni aggiunti: ~/.local/share/Tingolo/swf/\n"
           "Per preparare e controllare i disegni: tingolo-swf --help. Il manuale: man tingolo\n";
}

int printCommandLineAnswer(const CommandLine &line)
{
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(helpText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "%s\n%s", line.error.c_str(), usageLine().c_str());
        return 2;
    // Run and ListDrawings print nothing here and give status 0.
    default:
        return 0;
    }
}
