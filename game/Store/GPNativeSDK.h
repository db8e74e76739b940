// Business notices from the app's Android layer: a start forwarded to analytics as "start5_success",
// an error ("text|code") as "start5_failed". Nothing in the game raises them.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"

#include <string>

namespace game {

class GPNativeSDK : public MonoSingleton<GPNativeSDK>, public IDontDestroyOnLoad {
  public:
    void OnBusinessStarted(const std::string& message);
    void OnBusinessCompleted(const std::string& message);
    // "error text|code": split at the last "|"; without one, or with a code that is not a whole
    // number, the whole text is the error and the code -1.
    void OnBusinessError(const std::string& errorData);
};

}  // namespace game
