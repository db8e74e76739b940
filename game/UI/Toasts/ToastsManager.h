// The scene's toast service: a column near the top of the safe area with at most three toasts, more
// waiting in order; the same text of the same kind is never shown twice at once, and the calm kinds
// wait for an open reward presentation. Texts arrive localised.
#pragma once

#include "game/Core/MonoSingleton.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastMessage.h"

#include "engine/core/GameObject.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"
#include "engine/render/Rect.h"
#include "engine/ui/RectTransform.h"

#include <deque>
#include <functional>
#include <set>
#include <string>

namespace game {

class ToastsManager : public MonoSingleton<ToastsManager> {
  public:
    using HideCallback = std::function<void(const ToastMessage&)>;

    float defaultShowDuration = 2.5f;
    engine::Ref<engine::GameObject> toastItemTemplate;  // must carry a ToastItem
    engine::Ref<engine::RectTransform> toastItemParent;

    static inline engine::Event<ToastMessage> OnToastHidden;

    void Show(const std::string& message, ToastType type = ToastType::Normal, float duration = 2.5f,
              HideCallback onHideCallback = {});
    // On the scene's service; a duration of 0 or less means the default.
    static void ShowInfo(const std::string& message, float duration = -1, HideCallback onHideCallback = {});
    static void ShowSuccess(const std::string& message, float duration = -1,
                            HideCallback onHideCallback = {});
    static void ShowWarning(const std::string& message, float duration = -1,
                            HideCallback onHideCallback = {});
    static void ShowError(const std::string& message, float duration = -1, HideCallback onHideCallback = {});

    int visibleCount() const { return visibleCount_; }
    std::size_t pendingCount() const { return pendingMessages_.size(); }

  protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Present(ToastMessage message);
    void OnItemHidden(ToastItem* item, const ToastMessage& message);
    void LayoutColumn();
    void ClearColumn();

    std::set<std::string> activeMessageKeys_;
    std::deque<ToastMessage> pendingMessages_;
    int visibleCount_ = 0;
    engine::Rect lastSafeArea_{};
    glm::vec2 lastSize_{-1.0f, -1.0f};
};

}  // namespace game
