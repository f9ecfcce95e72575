// tingolo-swf SUBCOMMAND ARGS...: tools for teachers and tests to check drawing files.
#include "Commands.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

struct Subcommand {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

const Subcommand subcommands[] = {
    {"info", "info FILE.swf", infoCommand},
    {"render", "render FILE.swf OUT.png --size WxH [--background RRGGBB] [--paint PATH=RRGGBB ...] [--hide PATH ...]",
     renderCommand},
    {"compile", "compile DRAWING.svg -o DRAWING.swf [--uncompressed]", compileCommand},
    {"import", "import PICTURE -o DRAWING.swf [--close-gaps PX] [--min-region PERCENT] [--no-background] [--max-size PX] [--page N]",
     importCommand},
};

int usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const auto &s : subcommands)
        std::fprintf(stderr, "  tingolo-swf %s\n", s.usage);
    return 2;
}

} // namespace

void fail(const QString &message)
{
    std::fprintf(stderr, "tingolo-swf: %s\n", qPrintable(message));
}

int main(int argc, char **argv)
{
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString name = args.takeFirst();
    for (const auto &s : subcommands)
        if (name == QLatin1String(s.name))
            return s.run(args);
    fail(QStringLiteral("unknown subcommand \"%1\"").arg(name));
    return usage();
}
