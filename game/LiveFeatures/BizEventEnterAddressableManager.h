// The scene manager of the business-event entry records (label "BizEventEnterSO"). What the rest of the game
// asks of it: whether every record of its label has loaded.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

namespace game {

class BizEventEnterAddressableManager : public MonoSingleton<BizEventEnterAddressableManager>,
                                        public IDontDestroyOnLoad {
  public:
    // True after a successful load of every record of the label.
    [[nodiscard]] static bool IsLoaded() { return loaded_; }
    // Set by the label's load when it completes (and cleared when the records are dropped).
    static void SetLoaded(bool loaded) { loaded_ = loaded; }

  private:
    static inline bool loaded_ = false;
};

}  // namespace game
