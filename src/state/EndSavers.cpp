#include "EndSavers.h"

#include <map>

namespace {
struct Savers {
    std::map<int, std::function<void()>> byId;
    int next = 1;
};
Savers &savers()
{
    static Savers s;
    return s;
}
} // namespace

int addSessionEndSaver(std::function<void()> save)
{
    const int id = savers().next++;
    savers().byId.emplace(id, std::move(save));
    return id;
}

void removeSessionEndSaver(int id) { savers().byId.erase(id); }

void saveAtSessionEnd()
{
    // A saver may remove itself (or another) while running: go over a copy.
    const auto copy = savers().byId;
    for (const auto &[id, save] : copy) {
        if (savers().byId.count(id))
            save();
    }
}
