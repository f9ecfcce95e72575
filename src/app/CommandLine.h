#pragma once
// The program's command line, read before any window system is touched: help and version
// need no display, and a mistyped option must not open the full-screen program.

#include <string>

struct CommandLine {
    enum class Action { Run, Help, Version, ListDrawings, Error };
    Action action = Action::Run;
    std::string error; // one Italian line for Error
};

// Qt's own options (-platform, -session, -style ...) are left to Qt and count as known.
CommandLine readCommandLine(int argc, const char *const *argv);

std::string helpText();
std::string usageLine();
std::string versionText();

// Help, version or a mistake printed (help and version on standard output, a mistake with the
// usage on standard error); returns the exit status: 0, or 2 for a mistake.
int printCommandLineAnswer(const CommandLine &line);
