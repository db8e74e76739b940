// Marker of the scene managers that outlive scene loads: their creation step moves their root object
// into the persistent area.
#pragma once

namespace game {

class IDontDestroyOnLoad {
  public:
    virtual ~IDontDestroyOnLoad() = default;
};

}  // namespace game
