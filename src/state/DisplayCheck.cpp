/*
 * Installs a message handler for as long as a DisplayCheck lives: a fatal message ends the process
 * with NoDisplayMessage, platform-plugin lines are held back, and the rest goes to the handler
 * that was there before. The destructor puts that handler back and replays the held lines to it.
 */
#include "DisplayCheck.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Held {
    QtMsgType type;
    const char *category; // Qt's categories are static strings
    QString text;
};

QtMessageHandler previous = nullptr;
QList<Held> held;

void duringConnection(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        std::fflush(stderr);
        // _Exit skips exit handlers and static destructors.
        std::_Exit(1);
    }
    // The platform plugins' lines wait: they matter only if the connection works after all.
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0) {
        held.append({type, context.category, text});
        return;
    }
    previous(type, context, text);
}

} // namespace

DisplayCheck::DisplayCheck()
{
    previous = qInstallMessageHandler(duringConnection);
}

DisplayCheck::~DisplayCheck()
{
    qInstallMessageHandler(previous);
    for (const Held &h : std::as_const(held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, h.category);
        previous(h.type, context, h.text);
    }
    held.clear();
}
