// compile DRAWING.svg -o DRAWING.swf [--uncompressed]: a drawing made to the authoring
// convention into a movie that follows the drawing contract. A drawing that breaks the
// convention writes nothing and says which element is at fault.
#include "Commands.h"

#include "compiler/DrawingCompiler.h"
#include "compiler/SvgReader.h"

#include <QSaveFile>

int compileCommand(const QStringList &args)
{
    QString source, target;
    auto compression = swf::Compression::Zlib;
    bool wellFormed = true;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("-o") && i + 1 < args.size())
            target = args[++i];
        else if (args[i] == QLatin1String("--uncompressed"))
            compression = swf::Compression::None;
        else if (source.isEmpty() && !args[i].startsWith(QLatin1Char('-')))
            source = args[i];
        else
            wellFormed = false;
    }
    if (!wellFormed || source.isEmpty() || target.isEmpty()) {
        fail(QStringLiteral("usage: compile DRAWING.svg -o DRAWING.swf [--uncompressed]"));
        return 2;
    }
    const SvgReadResult read = readSvgDrawingFile(source);
    if (const auto *error = std::get_if<SvgReadError>(&read)) {
        fail(source + QStringLiteral(": ") + error->text());
        return 1;
    }
    swf::Error error;
    const swf::Bytes movie = compileDrawing(std::get<SvgDrawing>(read), compression, &error);
    if (movie.empty()) {
        fail(source + QStringLiteral(": ") + QString::fromStdString(error.describe()));
        return 1;
    }
    // Written whole or not at all: a build never ships half a drawing.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(reinterpret_cast<const char *>(movie.data()), qint64(movie.size())) != qint64(movie.size())
        || !out.commit()) {
        fail(QStringLiteral("cannot write %1").arg(target));
        return 1;
    }
    return 0;
}
