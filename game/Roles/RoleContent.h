// How the roles' content becomes assets: the role records of the label "Role" and the dialogue records
// of "DialogueRole". Installed once at start-up, before the first content load.
#pragma once

namespace game {

class RoleContent {
  public:
    RoleContent() = delete;
    static void Install();
};

}  // namespace game
