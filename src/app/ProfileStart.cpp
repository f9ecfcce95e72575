/*
 * Decides whose settings the run starts with, from the command line and the profiles on this
 * machine, and then loads them. profileAtStart only reads. startProfile then switches to that
 * profile, lists the catalogue again and puts the chooser back on its first page with its first
 * drawing selected.
 */
#include "ProfileStart.h"

#include "Screens.h"
#include "state/Catalogue.h"
#include "state/KeptWork.h"
#include "state/ScanOptions.h"

namespace {
const QString Option = QStringLiteral("--profilo");
}

ProfileStart profileAtStart(const QStringList &arguments)
{
    std::optional<QString> name;
    // Index 0 is the program itself. Only the first "--profilo" counts, either as a separate word
    // or in the "=" form.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == Option) {
            // A "--profilo" with no word after it gives an empty name, which is refused below.
            name = i + 1 < arguments.size() ? arguments[i + 1] : QString();
            break;
        }
        if (argument.startsWith(Option + QLatin1Char('='))) {
            name = argument.mid(Option.size() + 1);
            break;
        }
    }
    const QList<Profile> profiles = listProfiles();
    // With no option: no profiles means the machine's files, one profile starts that child, and
    // several mean asking "Chi colora?".
    if (!name)
        return profiles.isEmpty() ? ProfileStart{}
            : profiles.size() == 1 ? ProfileStart{ProfileStart::Child, profiles.front(), {}}
                                   : ProfileStart{ProfileStart::Ask, std::nullopt, {}};
    if (name->trimmed().isEmpty())
        return {ProfileStart::Refused, std::nullopt, QStringLiteral("Tingolo: dopo --profilo scrivi il nome del bambino.")};
    if (auto profile = findProfile(*name))
        return {ProfileStart::Child, profile, {}};
    QString error = QStringLiteral("Tingolo: non c'è nessun bambino di nome «%1».").arg(name->trimmed());
    if (profiles.isEmpty()) {
        error += QStringLiteral(" Non c'è ancora nessun bambino: si aggiungono da «Impostazioni» > «Bambini...».");
    } else {
        QStringList names;
        for (const Profile &p : profiles)
            names << p.name;
        error += QStringLiteral(" I bambini sono: %1.").arg(names.join(QStringLiteral(", ")));
    }
    return {ProfileStart::Refused, std::nullopt, error};
}

void startProfile(const std::optional<Profile> &profile)
{
    useProfile(profile);
    ElencaDisegni();
    if (ScanOptions.WorkFirst == 1)
        putKeptWorkFirst();
    ShownPage = 0;
    SelectedDrawing = 0;
}
