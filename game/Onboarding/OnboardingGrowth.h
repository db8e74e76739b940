// The gift-growth lessons' windows as the gift-level pages see them: the pack whose warning was opened,
// and the not-enough fail page that is the failure-growth window while it shows. The lessons
// themselves set Active when they run.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace game {

class OnboardingGrowth {
  public:
    OnboardingGrowth() = delete;

    // The gift-level warning of a pack was opened.
    static void Opened(const std::string& packId) { lastPack_ = packId; }
    [[nodiscard]] static const std::string& LastOpenedPack() { return lastPack_; }
    // The gift-growth lesson runs.
    [[nodiscard]] static bool Active() { return active_; }
    static void SetActive(bool active) { active_ = active; }
    static void Reset() {
        lastPack_.clear();
        active_ = false;
    }

  private:
    static inline std::string lastPack_;
    static inline bool active_ = false;
};

class OnboardingFailureGrowth {
  public:
    OnboardingFailureGrowth() = delete;

    // The not-enough fail page opened: it is the failure-growth window.
    static void Opened(engine::Component* page) { window_ = page; }
    [[nodiscard]] static engine::Component* Window() { return window_.get(); }
    // The window's page is alive and shown.
    [[nodiscard]] static bool IsWindowActive() {
        const engine::Component* page = window_.get();
        return page && page->isActiveAndEnabled();
    }
    static void Reset() { window_ = nullptr; }

  private:
    static inline engine::Ref<engine::Component> window_;
};

}  // namespace game
