#pragma once
// The subcommands of tingolo-swf. Each takes its own arguments (after the subcommand name)
// and returns the process exit code; a new subcommand is one more entry in main.cpp's table.

#include <QStringList>

int infoCommand(const QStringList &args);
int renderCommand(const QStringList &args);
int compileCommand(const QStringList &args);
int importCommand(const QStringList &args);

// One line on standard error, for failures.
void fail(const QString &message);
