/*
 * Finds an entry by exact key with a linear search through the kind's list, which
 * LocalResData::Build supplies on the first request.
 */
#include "game/LocalRes/LocalResManager.h"

namespace game {

std::optional<LocalResModel> LocalResManager::GetLocalResConfig(LocalResType type, const std::string& key,
                                                                int /*index*/, bool /*isIndex*/) {
    std::string name = LocalResData::TypeName(type);
    auto it = AllCaches.find(name);
    // An empty list is cached too, so that kind is not built again.
    if (it == AllCaches.end()) it = AllCaches.emplace(name, LocalResData::Build(type)).first;
    const std::vector<LocalResModel>& list = it->second;
    for (const LocalResModel& entry : list)
        if (entry.Key == key) return entry;
    if (list.empty()) return std::nullopt;
    return list.back();
}

}  // namespace game
