// tingolo-swf SUBCOMMAND ARGS...: tools for teachers and tests to check drawing files.
#include "Commands.h"

#include <QGuiApplication>

#include <cstdio>
#include <string_view>

namespace {

// One table entry: the name matched against the first argument, the line shown in usage, and the
// function that gets the remaining arguments.
struct Subcommand {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

// Entries are listed in usage in this order, and lookup returns the first entry whose name
// matches.
const Subcommand subcommands[] = {
    {"info", "info FILE.swf", infoCommand},
    {"render", "render FILE.swf OUT.png --size WxH [--background RRGGBB] [--paint PATH=RRGGBB ...] [--hide PATH ...]",
     renderCommand},
    {"compile", "compile DRAWING.svg -o DRAWING.swf [--uncompressed]", compileCommand},
    {"import", "import PICTURE -o DRAWING.swf [--close-gaps PX] [--min-region PERCENT] [--no-background] [--max-size PX] [--page N]",
     importCommand},
};

// Writes the usage lines to the given stream: stdout for help, stderr for errors.
void printUsage(std::FILE *to)
{
    std::fprintf(to, "Uso:\n");
    for (const auto &s : subcommands)
        std::fprintf(to, "  tingolo-swf %s\n", s.usage);
    std::fprintf(to, "  tingolo-swf -h | --help | --version\n");
}

// Returns 2, the exit code for a wrong command line, so callers can write return usage().
int usage()
{
    printUsage(stderr);
    return 2;
}

// Prints to stdout because help is a requested result, not an error.
void printHelp()
{
    printUsage(stdout);
    std::fputs("\n"
               "  info     descrive il disegno in JSON: formato, palco, zone, oggetti presenti e mancanti, danni\n"
               "  render   disegna il primo fotogramma in un PNG della misura data, dopo i colori e gli oggetti nascosti\n"
               "  compile  fa di un disegno SVG (con le regole dei disegni di Tingolo) un disegno SWF\n"
               "  import   fa di una pagina da colorare (PNG, JPEG, BMP, GIF, TIFF, WebP, SVG, PDF) un disegno SWF\n"
               "\n"
               "Esce con 0 se riesce, 1 se un file non si legge, non si disegna o non si scrive,\n"
               "2 se la riga di comando è sbagliata. Il manuale: man tingolo-swf\n",
               stdout);
}

} // namespace

// Every failure line starts with the program name, so it stands out in a build log.
void fail(const QString &message)
{
    std::fprintf(stderr, "tingolo-swf: %s\n", qPrintable(message));
}

int main(int argc, char **argv)
{
    // Help and version before Qt starts: nothing to load for them.
    if (argc > 1) {
        // argv[1] is examined as raw bytes, before any Qt object exists.
        const std::string_view first = argv[1];
        if (first == "-h" || first == "--help") {
            printHelp();
            return 0;
        }
        if (first == "--version") {
            std::printf("tingolo-swf %s\n", TINGOLO_VERSION);
            return 0;
        }
        // A lone "-" is not treated as an option. It goes on as a subcommand name and fails below
        // as an unknown command.
        if (first.size() > 1 && first[0] == '-') {
            std::fprintf(stderr, "tingolo-swf: opzione sconosciuta «%s»\n", argv[1]);
            return usage();
        }
    }
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program name is dropped. The next argument is the subcommand, and the rest go to its
    // function untouched.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const auto &s : subcommands)
        if (name == QLatin1String(s.name))
            return s.run(args);
    // An unknown subcommand gets its own message, then the usage list and exit code 2.
    fail(QStringLiteral("comando sconosciuto «%1»").arg(name));
    return usage();
}
