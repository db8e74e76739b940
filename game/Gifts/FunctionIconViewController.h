// The home feature icons' shared actions: a tap on a feature's entry (the tutorial gate, the coming-soon
// notice, the routing table of the features' screens) and opening the business event from its icon or
// on its own.
#pragma once

#include "game/Gifts/FunctionEnum.h"
#include "game/UI/Layers/LAYERS.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Transform;
}

namespace game {

struct UnlockDetail;

class FunctionIconViewController {
  public:
    FunctionIconViewController() = delete;

    // A tap on the entry of a feature: ignored while the tutorial does not let the feature be used; a
    // feature only announced shows the "OnboardingComingSoon" toast; otherwise the tutorial hears of
    // the tap and the feature's screen opens. `onClick` is not used.
    static void AddListener(FunctionEnum functionEnum, const std::function<void()>& onClick = {});
    // The screen a feature opens; none for the features that only tell the tutorial (and for the
    // business event, which picks its screen itself).
    [[nodiscard]] static std::optional<LAYERS> RoutedScreen(FunctionEnum functionEnum);

    // Opens the business-event entry page, or the event page once a role is chosen, when the
    // configuration is ready, the feature may be used and is not only announced, the role dialogues
    // are ready and an entry record exists; marks the entry presented for this version. True when a
    // page is shown.
    static bool TryOpenBizEvent(bool showLoadingMessage = true);

    // What a feature list needs to place a feature's icon: the path of the icon's template (empty when
    // the feature has no open entry or no template), whether the entry is shown and its unlock detail.
    struct GeneratedFunction {
        std::string prefabPath;
        bool isShow = false;
        std::shared_ptr<UnlockDetail> detail;
    };
    // The icon of the open entry named `functionName`, from the feature icons of the local resources.
    // `parent` and `isShow` are not used: the caller places the icon.
    static GeneratedFunction GenerateFunction(const std::string& functionName,
                                              engine::Transform* parent = nullptr, bool isShow = false);
};

}  // namespace game
