/*
 * Rebuilds the block each time it is enabled: InitData compares the level of the cached total with
 * that of the saved one, chooses the packs to show and starts PlayAnimation, which creates the
 * cards and fades them in one after another. Each entrance has its own cancellation source,
 * cancelled by the next InitData or by OnDisable, which also kills the tweens. The next-level
 * button works through its checks in order, using the unlock state InitData stored.
 */
#include "game/Gifts/UserLevelUpUnlockContentView.h"

#include "game/Audio/Audio.h"
#include "game/Common/TransformExtensions.h"
#include "game/Core/Cache.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/Gifts/UserLevelController.h"
#include "game/Gifts/UserLevelView.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/ImagePacks/ImagePackRoleView.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <glm/vec3.hpp>

#include <string>

namespace game {

namespace {

std::string CurrentPack() {
    return Cache::Game_cache::current_ImagePackGameId.value_or("");
}

int LevelOf(int exp, bool isCache) {
    return std::get<0>(UserLevelController::GetCurrentLevelAndExp(exp, isCache));
}

}  // namespace

void UserLevelUpUnlockContentView::Awake() {
    // The listeners keep a Ref and resolve it at the click, so a click does nothing once the view
    // is gone.
    engine::Ref<UserLevelUpUnlockContentView> self(this);
    if (engine::Button* next = NextLevelButton.get())
        next->onClick().AddListener([self] {
            if (UserLevelUpUnlockContentView* view = self.get()) view->OnNextLevelButtonClick();
        });
    if (engine::Button* home = HomeButton.get())
        home->onClick().AddListener([self] {
            if (UserLevelUpUnlockContentView* view = self.get()) view->OnHomeButtonClick();
        });
}

void UserLevelUpUnlockContentView::OnEnable() {
    InitData();
}

void UserLevelUpUnlockContentView::OnDisable() {
    if (animationCancellation) {
        // Cancelling only stops the coroutine at its waits. Tweens it has already started run on
        // their own, so they are killed separately below.
        animationCancellation->Cancel();
        animationCancellation.reset();
    }
    KillTweens();
}

// The parent of the cards: the scroll's content, or the scroll's own transform when it has no
// content. Building the cards and killing their tweens both use it, so they work on the same
// objects.
engine::Transform* UserLevelUpUnlockContentView::Row() const {
    engine::ScrollRect* scroll = ImagePackGameScrollRect.get();
    if (!scroll) return nullptr;
    if (engine::RectTransform* content = scroll->content()) return content;
    return scroll->transform();
}

// Covers the targets PlayAnimation animates: the description, the bar's transform and the cards'
// canvas groups. A new tween target there needs its kill here.
void UserLevelUpUnlockContentView::KillTweens() {
    if (engine::Text* desc = DescLangKey.get()) engine::Tweens::Kill(desc);
    if (UserLevelView* bar = UserLevelUpView.get()) engine::Tweens::Kill(bar->transform());
    if (engine::Transform* row = Row())
        for (engine::CanvasGroup* group :
             row->gameObject()->GetComponentsInChildren<engine::CanvasGroup>(true))
            engine::Tweens::Kill(group);
}

void UserLevelUpUnlockContentView::InitData() {
    // Without this, a repeated call while the view stays enabled would leave the earlier entrance
    // running beside the new one.
    if (animationCancellation) animationCancellation->Cancel();
    animationCancellation = std::make_shared<engine::CancellationTokenSource>();

    const std::string pack = CurrentPack();
    unlockDetail = ImagePackGameController::GetChapterUnlockDetail(pack, Cache::Game_cache::sub_level);

    // The cached total gives the level to compare with, the save the level now. If they are 4 and
    // 5, the packs of level 5 are shown as unlocked; if both are 5, those of level 6 are announced
    // as coming.
    const int before = LevelOf(Cache::Game_cache::current_UserExp, true);
    const int now = LevelOf(0, false);
    std::vector<const ImagePackGameModel*> packs;
    if (now > before) {
        packs = ImagePackGameController::GetImagePackGameByUserLevel(now);
        if (engine::Text* desc = DescLangKey.get())
            desc->SetText(
                LocaleManager::Text(packs.empty() ? "NoNewDatesAvailable" : "LevelUpSuccessUnlockData"));
    } else {
        packs = ImagePackGameController::GetImagePackGameByUserLevel(now + 1);
        // With nothing at the next level either, the description keeps the text it has.
        if (!packs.empty())
            if (engine::Text* desc = DescLangKey.get())
                desc->SetText(LocaleManager::Text("MoreDatesUnlockAtNextLevel"));
    }
    // The list holds copies, so the cards do not depend on the pointers the controller returned.
    ImagePackGameList.clear();
    for (const ImagePackGameModel* model : packs)
        if (model) ImagePackGameList.push_back(*model);

    engine::ScrollRect* scroll = ImagePackGameScrollRect.get();
    if (ImagePackGameList.empty()) {
        if (scroll) scroll->gameObject()->SetActive(false);
        // An entrance cut short by an earlier disable may have left the text faded out.
        if (engine::Text* desc = DescLangKey.get()) desc->SetAlpha(1);
        return;
    }
    if (scroll) scroll->gameObject()->SetActive(true);
    PlayAnimation(animationCancellation->Token()).BindTo(this).Forget();
}

engine::Task<void> UserLevelUpUnlockContentView::PlayAnimation(engine::CancellationToken token) {
    try {
        // The text, the bar and the cards are set to their hidden state before the first wait, so
        // the entrance starts from the same state after an interrupted one.
        if (engine::Text* desc = DescLangKey.get()) desc->SetAlpha(0);
        if (UserLevelView* bar = UserLevelUpView.get()) {
            bar->transform()->SetLocalScale(glm::vec3(0.0f));
            engine::DOScale(bar->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
        }

        // Refs rather than plain pointers, because a card may be destroyed during the waits below.
        std::vector<engine::Ref<engine::CanvasGroup>> groups;
        if (engine::Transform* row = Row()) {
            // Cards of an earlier entrance are removed first, otherwise each enable would add more
            // to the row.
            DestroyAllChildren(row);
            engine::GameObject* prefab = ImagePackGameViewPrefab.get();
            // Five packs give three cards, two packs give two. Without a prefab the loop makes
            // none and the row stays empty.
            const int count = std::min<int>(kMaxCards, static_cast<int>(ImagePackGameList.size()));
            for (int i = 0; prefab && i < count; ++i) {
                engine::GameObject* card = engine::Instantiate(prefab, row);
                card->SetActive(true);
                card->transform()->SetLocalScale(glm::vec3(1.0f));
                if (auto* view = card->GetComponent<ImagePackRoleView>()) view->SetData(ImagePackGameList[i]);
                // A card without a CanvasGroup is visible from the start and takes no part in the
                // staggered fade.
                if (auto* group = card->GetComponent<engine::CanvasGroup>()) {
                    group->SetAlpha(0);
                    groups.emplace_back(group);
                }
            }
        }

        // Counted from the start, the text begins to fade in at 0.5 s and the cards at 1.3, 1.9
        // and 2.5 s. A card's fade lasts 1.5 s, so neighbouring fades overlap.
        co_await engine::Delay(0.5, engine::Clock::Game, token);
        if (engine::Text* desc = DescLangKey.get())
            engine::DOFade(desc, 1.0f, 1.8f).SetEase(engine::Ease::InOutSine);
        co_await engine::Delay(0.8, engine::Clock::Game, token);
        for (const engine::Ref<engine::CanvasGroup>& ref : groups) {
            if (engine::CanvasGroup* group = ref.get())
                engine::DOFade(group, 1.0f, 1.5f).SetEase(engine::Ease::InOutSine);
            co_await engine::Delay(0.6, engine::Clock::Game, token);
        }
    } catch (const engine::OperationCanceledException&) {
    } catch (...) {
        // A cancelled wait is the ordinary end of an interrupted entrance and passes silently.
        // Other exceptions are logged here because the task is started with Forget and nobody
        // awaits it.
        engine::Debug::LogException(std::current_exception());
    }
}

void UserLevelUpUnlockContentView::OnNextLevelButtonClick() {
    level_flow::PlaySound(&Audio::normalClickAudio);
    const std::string pack = CurrentPack();
    // Comes before the other checks: when either answer is true the player goes home, whatever the
    // next level's lock, difficulty or energy. The pack is not asked about when the onboarding
    // call already answers true.
    if (OnboardingRunner::ReturnHomeForNextLesson() || ImagePackGameController::IsLevelComplete(pack)) {
        level_flow::LoadScene("MainScene");
        return;
    }
    // No unlock detail counts as not locked, and the checks go on.
    if (unlockDetail && !unlockDetail->IsUnlock) {
        ToastsManager::ShowInfo(unlockDetail->UnlockDesc.value_or(""));
        return;
    }
    // Asks about the level to come, hence the + 1. A Hard one opens its own view and returns
    // before the energy check.
    if (ImagePackGameController::GetImagePackGameDifficulty(pack, Cache::Game_cache::sub_level + 1) ==
        Difficulty::Hard) {
        ElementLevelNotEnoughFail::OpenFor(pack);
        return;
    }
    if (level_flow::CanStartLevel()) {
        level_flow::LoadScene("LoadingScene");
        return;
    }
    level_flow::ShowNotEnoughEnergy();
}

void UserLevelUpUnlockContentView::OnHomeButtonClick() {
    level_flow::PlaySound(&Audio::normalClickAudio);
    level_flow::LoadScene("MainScene");
}

}  // namespace game
