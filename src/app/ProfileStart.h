#pragma once
// Whose settings the program starts with: none of the children's (no profile: the machine's
// files, as always), the only child, the one named by "--profilo NOME", or the question
// "Chi colora?" when there are several.

#include "state/Profiles.h"

#include <QString>
#include <QStringList>

#include <optional>

struct ProfileStart {
    enum Kind { Machine, Child, Ask, Refused } kind = Machine;
    std::optional<Profile> profile; // Child
    QString error;                  // Refused: the Italian line for the terminal
};

// From the program's arguments and the profiles on this machine.
ProfileStart profileAtStart(const QStringList &arguments);

// The child's settings loaded (nothing: the machine's) and the catalogue listed for them,
// drawings with kept work first when the options ask; the chooser starts on its first page.
void startProfile(const std::optional<Profile> &profile);
