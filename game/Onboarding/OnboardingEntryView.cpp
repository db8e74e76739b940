#include "game/Onboarding/OnboardingEntryView.h"

#include "game/Onboarding/OnboardingController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

namespace game {

OnboardingEntryView* OnboardingEntryView::Bind(engine::GameObject* target, FunctionEnum function) {
    if (!target) return nullptr;
    auto* entry = target->GetComponent<OnboardingEntryView>();
    if (!entry) entry = target->AddComponent<OnboardingEntryView>();
    entry->Initialize(function);
    return entry;
}

void OnboardingEntryView::Initialize(FunctionEnum function) {
    Function = function;
    if (initialized_) return;
    initialized_ = true;
    const glm::vec3 scale = transform()->localScale();
    RestScale = glm::dot(scale, scale) < 1e-10f ? glm::vec3(1, 1, 1) : scale;
}

bool OnboardingEntryView::CanShow() const {
    return OnboardingController::CanShow(Function) && (!Availability || Availability());
}

bool OnboardingEntryView::ShouldShow() const {
    if (!CanShow()) return false;
    return !OnboardingController::EntryGuidesEnabled() || IsRevealing ||
           OnboardingController::WasRevealed(Function);
}

void OnboardingEntryView::Restore() {
    transform()->SetLocalScale(RestScale);
}

}  // namespace game
