// The scene's layer manager: every screen and popup is a child object named after its LAYERS value,
// opened and hidden only through here with its transition (on unscaled time), the page analytics
// event, the layer sound and the caller's callbacks. No back stack.
#pragma once

#include "game/Core/Cache.h"
#include "game/UI/Layers/BaseLayer.h"
#include "game/UI/Layers/LAYERS.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/object/Ref.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// What the layer manager reports to subsystems that are wired in later (analytics, tutorial, home
// view, store tabs); each hook may be empty.
struct PagesServices {
    // QvbPublisher::PublishEvent of a page-access record with this page name.
    static inline std::function<void(std::string_view pageName)> PublishPageEvent;
    // OnboardingController::MarkSignInClosed.
    static inline std::function<void()> MarkSignInClosed;
    // Home::Instance exists and is active and enabled.
    static inline std::function<bool()> IsHomeActive;
    // TabViewGroup::ShowTab(ShopPanel, true) of the home view.
    static inline std::function<void()> ShowShopTab;
    // StoreTabViewGroup::ShowStoreTab(name, true) of the store's tab group. Installed by the group
    // when it is made, and kept by Reset: a plain pointer, so start-up order cannot undo it.
    static inline void (*ShowStoreTab)(StoreTabName name) = nullptr;
    static void Reset() {
        PublishPageEvent = nullptr;
        ShowShopTab = nullptr;
        MarkSignInClosed = nullptr;
        IsHomeActive = nullptr;
    }
};

class Pages : public engine::ComponentBase<Pages> {
  public:
    using LayerCallback = std::function<void(engine::Transform*)>;

    static constexpr float _LAYER_SHOW_DURATION = 0.3f;
    static constexpr float _LAYER_HIDE_DURATION = 0.2f;
    // The delay of onComplete, on real time.
    static constexpr double kCompleteDelaySeconds = 0.3;

    // The scene's manager, or null.
    [[nodiscard]] static Pages* Instance() { return instance_.get(); }

    engine::Ref<engine::GameObject> StorePanelObj;

    void Open(LAYERS lay, bool ifShow = true, bool skipAnimation = false, LayerCallback onComplete = {},
              LayerCallback beforeShow = {});
    void Hide(LAYERS lay, bool skipAnimation = false, LayerCallback onComplete = {},
              LayerCallback beforeShow = {}) {
        Open(lay, false, skipAnimation, std::move(onComplete), std::move(beforeShow));
    }
    [[nodiscard]] bool IsLayerActive(LAYERS lay) const;
    void HideAll();
    // Creates the temporary gem store from its template on first use, then opens it.
    bool OpenTemporaryGemStore();
    // Leads to the store on that tab, first hiding the listed screens that are shown.
    void ToStore(StoreTabName storeTabName, const std::vector<LAYERS>& layers = {});

    [[nodiscard]] bool IsOpened(const engine::GameObject* layer) const;
    // Hides a screen of this manager at once, without its transition or the screen sound, and notes it
    // closed (a screen that closes itself, such as the settings panel's close button).
    void HideAtOnce(engine::GameObject* layer);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::GameObject* FindLayer(LAYERS lay) const;
    static engine::Transform* TransitionTarget(engine::GameObject* layer);
    void RunTransition(engine::GameObject* layer, bool show, bool skipAnimation);
    void ScaleTransition(engine::GameObject* layer, engine::Transform* target, bool show, bool skip);
    void FadeTransition(engine::GameObject* layer, engine::Transform* target, bool show, bool skip);
    void SlideTransition(engine::GameObject* layer, engine::Transform* target, ShowTransition kind, bool show,
                         bool skip);
    void WarningTransition(engine::GameObject* layer, engine::Transform* target, const BaseLayer& settings,
                           bool show, bool skip);
    void SetLayerHidden(engine::GameObject* layer);
    void HideScreensSilently();
    void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    engine::Task<void> CompleteLater(engine::Ref<engine::Transform> layer, LayerCallback onComplete);

    static inline engine::Ref<Pages> instance_;
    // Layer objects shown through Open and not yet hidden by the end of a hide (ids of live objects).
    std::set<int> openedLayers_;
    std::vector<engine::Task<void>> pendingCompletions_;
    bool started_ = false;
};

}  // namespace game
