// The scene manager of the role dialogues. What the rest of the game asks of it: whether every
// dialogue record has loaded.
#pragma once

#include "game/Core/MonoSingleton.h"

namespace game {

class DialogueAddressableManager : public MonoSingleton<DialogueAddressableManager> {
  public:
    // True once every role dialogue record has been loaded.
    [[nodiscard]] static bool IsLoaded() { return loaded_; }
    // Set by the dialogue load when it completes (and cleared when the records are dropped).
    static void SetLoaded(bool loaded) { loaded_ = loaded; }

  private:
    static inline bool loaded_ = false;
};

}  // namespace game
