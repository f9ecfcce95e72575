/*
 * Keeps release callbacks in a function-local static list, handed over in registration order by
 * takeExitReleases.
 */
#include "ExitReleases.h"

namespace {
std::vector<std::function<void()>> &releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void addExitRelease(std::function<void()> release) { releases().push_back(std::move(release)); }

std::vector<std::function<void()>> takeExitReleases()
{
    auto list = std::move(releases());
    // A moved-from vector is not guaranteed empty.
    releases().clear();
    return list;
}
