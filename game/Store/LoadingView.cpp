/*
 * Builds the wait screen once, then drives it from two sources: advert status events and a
 * real-time timer. Install wires the child objects, OnEnable subscribes and starts the timer, and
 * UpdateStatus hides the layer or switches it to the failure box. OnDisable undoes the
 * subscription and the timer, then cancels whatever request is still waiting.
 */
#include "game/Store/LoadingView.h"

#include "game/Core/EventManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/ScreenCard.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include "engine/core/GameObject.h"

namespace game {

namespace {
// An unset or destroyed target is ignored, so the screen still works when Install found no card or
// close button.
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

// Reuses a LoadingView already on the screen. Without a card the view is returned with its object
// references unset.
LoadingView* LoadingView::Install(engine::Transform* screen) {
    if (!screen) return nullptr;
    auto* view = screen->gameObject()->GetComponent<LoadingView>();
    if (!view) view = screen->gameObject()->AddComponent<LoadingView>();
    BuildScreenCard(screen);
    engine::Transform* content = screen->Find("[PageObject]");
    engine::Transform* card = content ? content->Find("Card") : nullptr;
    if (!card) return view;
    if (engine::Transform* text = card->Find("Text")) {
        view->Loading = engine::Ref<engine::GameObject>(text->gameObject());
        view->fillText = engine::Ref<engine::Text>(text->gameObject()->GetComponent<engine::Text>());
    }
    engine::RectTransform* failBox = engine::UIFactory::CreateRect(
        "LoadingFail", card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {480, 200});
    engine::Text* fail =
        engine::UIFactory::CreateLabel(failBox, "The advert could not be loaded.", engine::Theme::type().body,
                                       engine::Theme::palette().text);
    fail->SetEnableWordWrapping(true);
    failBox->gameObject()->SetActive(false);
    view->LoadingFail = engine::Ref<engine::GameObject>(failBox->gameObject());
    if (engine::Transform* close = content->Find("CloseButton"))
        view->closeBtn = engine::Ref<engine::GameObject>(close->gameObject());
    // The wait is given up only by the close button, shown after 5 s or on a failure: the card's own
    // confirm button would end it at once.
    if (engine::Transform* ok = card->Find("OkButton")) ok->gameObject()->SetActive(false);
    return view;
}

// The close button is hidden after ShowLoading because ShowLoading(true) leaves it as it was,
// possibly visible from an earlier failure. A leftover timer is cancelled first, so it cannot
// reveal the button early in the new wait.
void LoadingView::OnEnable() {
    BaseLayer::OnEnable();
    adManager_ = engine::Ref<RewardedAdManager>(RewardedAdManager::Existing());
    EventManager::OnAdStatusChangeEvent += engine::Bind<&LoadingView::UpdateStatus>(this);
    ShowLoading(true);
    SetShown(closeBtn, false);
    if (closeTimeout_) closeTimeout_->Cancel();
    engine::Ref<LoadingView> self(this);
    closeTimeout_ =
        engine::Scheduler::Instance().AddTimerCallback(engine::Clock::Realtime, kCloseButtonSeconds, [self] {
            LoadingView* v = self.get();
            if (!v) return;
            v->closeTimeout_.reset();
            SetShown(v->closeBtn, true);
        });
}

// Unsubscribing comes before CancelPendingShow, so a status raised by the cancellation no longer
// reaches this view while it is being disabled.
void LoadingView::OnDisable() {
    EventManager::OnAdStatusChangeEvent -= engine::Bind<&LoadingView::UpdateStatus>(this);
    if (closeTimeout_) closeTimeout_->Cancel();
    closeTimeout_.reset();
    if (RewardedAdManager* ads = adManager_.get()) ads->CancelPendingShow();
    BaseLayer::OnDisable();
}

void LoadingView::ShowLoading(bool isShow) {
    SetShown(Loading, isShow);
    SetShown(LoadingFail, !isShow);
    if (!isShow) SetShown(closeBtn, true);
}

// Failures keep the layer open so that the player can read the message and close it; statuses not
// listed change nothing.
void LoadingView::UpdateStatus(AdStatus adStatus) {
    switch (adStatus) {
        case AdStatus::Showing:
        case AdStatus::Completed:
        case AdStatus::Skipped:
            if (Pages* pages = Pages::Instance(); pages && pages->IsLayerActive(LAYERS::LoadingView))
                pages->Hide(LAYERS::LoadingView, true);
            break;
        case AdStatus::LoadFailed:
        case AdStatus::ShowFailed:
            ShowLoading(false);
            break;
        default:
            break;
    }
}

// When the manager reports a cancelled request, this returns without hiding anything itself. The
// layer is hidden here only if there is no manager or nothing was cancelled.
void LoadingView::Close() {
    if (RewardedAdManager* ads = adManager_.get(); ads && ads->CancelPendingShow()) return;
    if (!gameObject()->activeInHierarchy()) return;
    Pages* pages = Pages::Instance();
    if (pages && pages->IsLayerActive(LAYERS::LoadingView)) pages->Hide(LAYERS::LoadingView, true);
}

bool LoadingView::HandleCloseBtn() {
    if (!isActiveAndEnabled()) return false;
    Close();
    return true;
}

}  // namespace game
