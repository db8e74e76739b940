// Puts the game's sound in place at start-up: the persistent effects and music managers with the
// clips of the shipped sound table.
#pragma once

namespace game {

class SoundSetup {
  public:
    // Creates (or finds) Audio and BgmManager and fills their clips; once per run.
    static void Install();
};

}  // namespace game
