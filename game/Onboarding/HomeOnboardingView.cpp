#include "game/Onboarding/HomeOnboardingView.h"

#include "game/Onboarding/OnboardingEntryView.h"
#include "game/UI/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

bool HomeOnboardingView::IsHomeVisible() const {
    if (IsDestroyed() || !isActiveAndEnabled()) return false;
    Pages* pages = Pages::Instance();
    if (!pages) return false;
    engine::Transform* root = pages->transform();
    for (int i = 0; i < root->childCount(); ++i)
        if (root->GetChild(i)->gameObject()->activeSelf()) return false;
    return true;
}

void HomeOnboardingView::Update() {
    if (!refreshRequested_) return;
    refreshRequested_ = false;
    for (OnboardingEntryView* entry : gameObject()->GetComponentsInChildren<OnboardingEntryView>(true))
        entry->gameObject()->SetActive(entry->ShouldShow());
}

}  // namespace game
