// The local resource catalogue: each kind's entries built on first request and kept for the process,
// looked up by key.
#pragma once

#include "game/Core/Singleton.h"
#include "game/LocalRes/LocalResData.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class LocalResManager : public Singleton<LocalResManager> {
  public:
    // The first entry of the key; else the kind's last entry; none for an empty kind.
    [[nodiscard]] std::optional<LocalResModel> GetLocalResConfig(LocalResType type, const std::string& key,
                                                                 int index, bool isIndex);

    std::map<std::string, std::vector<LocalResModel>> AllCaches;
};

}  // namespace game
