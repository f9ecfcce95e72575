// info FILE.swf: the header, the region count, the contract objects and what the frame-one
// scripts did, as JSON.
#include "Commands.h"

#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

int infoCommand(const QStringList &args)
{
    // Exactly one argument, the file, is accepted.
    if (args.size() != 1) {
        fail(QStringLiteral("usage: info FILE.swf"));
        return 2;
    }
    Drawing drawing;
    if (!drawing.load(args[0])) {
        fail(args[0] + QStringLiteral(": ") + drawing.problem());
        return 1;
    }
    const auto &h = drawing.movie()->header();
    // The compression value is used as the first letter of the three-letter container signature
    // built below, followed by "WS".
    const char container = char(h.compression);
    const QRectF stage = drawing.movie()->stage();
    // The region count read from this text variable sets how many numbered objects are checked.
    const int regions = regionCountFromText(drawing.variable(QStringLiteral("QuanteIstanze.text")));

    QStringList names = {QStringLiteral("QuanteIstanze"), QStringLiteral("profilo"), QStringLiteral("matita"),
                         QStringLiteral("matita.colore"), QStringLiteral("TestoColore")};
    // Each region n adds the object n, its interior path and its contour path. Three regions
    // therefore add nine names to the five fixed ones.
    for (int n = 1; n <= regions; ++n)
        names << QString::number(n) << interiorPath(n) << contourPath(n);
    QJsonArray present, missing;
    // Every name lands in exactly one of the two lists, in the order of names.
    for (const QString &name : names)
        (drawing.exists(name) ? present : missing).append(name);

    QJsonObject out{
        {QStringLiteral("file"), args[0]},
        {QStringLiteral("container"), QString(QLatin1Char(container)) + QStringLiteral("WS")},
        {QStringLiteral("version"), h.version},
        {QStringLiteral("stage"), QJsonObject{{QStringLiteral("width"), stage.width() / 20}, {QStringLiteral("height"), stage.height() / 20}}},
        {QStringLiteral("frameRate"), h.frameRatePerSecond()},
        {QStringLiteral("frameCount"), h.frameCount},
        {QStringLiteral("regions"), regions},
        {QStringLiteral("objects"), present},
        {QStringLiteral("missing"), missing},
    };
    // The scripts entry appears only if frame-one scripts ran. It has a stopped field only when
    // they stopped for a reason.
    if (const auto &scripts = drawing.movie()->scripts(); scripts.ran) {
        QJsonObject s{{QStringLiteral("actions"), qint64(scripts.instructions)}};
        if (scripts.stop != script::Stop::None)
            s.insert(QStringLiteral("stopped"), QString::fromLatin1(script::describe(scripts.stop)));
        out.insert(QStringLiteral("scripts"), s);
    }
    // A problem can remain after a successful load. It is reported in the JSON, and the command
    // still exits 0.
    if (!drawing.problem().isEmpty())
        out.insert(QStringLiteral("problem"), drawing.problem());
    std::fputs(QJsonDocument(out).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
