// What the level's content needs before the first scene loads: the gift record's loader, the gift
// templates and the preview rig's template.
#pragma once

namespace game {

class LevelContent {
  public:
    LevelContent() = delete;
    // Safe to call again.
    static void Install();
};

}  // namespace game
