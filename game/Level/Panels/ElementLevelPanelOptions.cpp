/*
 * Runs the staged intro of the options block and the idle motion that follows. OnEnable hides the
 * children and creates the cancellation source, so PlayAnimation has to be called after it.
 * RunIntro records the final positions and moves the elements in; SkipAnimation uses the same
 * positions to place everything at once. The guide character's loop starts part way through the
 * intro and runs under the same token. LateUpdate gives way to an onboarding lesson while its
 * overlay is visible.
 */
#include "game/Level/Panels/ElementLevelPanelOptions.h"

#include "game/Core/Cache.h"
#include "game/Gifts/GameElementOptionsView.h"
#include "game/Level/Hud/GuideArea.h"
#include "game/Level/Panels/AnimBrokenHeart.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace game {

namespace {

void Show(engine::Transform* t, bool show) {
    if (t) t->gameObject()->SetActive(show);
}

// Adds the group when the element has none, so the answer is null just for a null transform;
// callers that have checked the transform use the result directly.
engine::CanvasGroup* GroupOf(engine::Transform* t) {
    if (!t) return nullptr;
    auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>();
    return group ? group : t->gameObject()->AddComponent<engine::CanvasGroup>();
}

}  // namespace

// Searched afresh at each call. Callers take null to mean that the page lacks this element and
// skip its step.
engine::Transform* ElementLevelPanelOptions::Child(const char* name) const {
    return transform()->Find(name);
}

void ElementLevelPanelOptions::OnEnable() {
    isPresentationReady_ = false;
    if (engine::Transform* a = Child(kOptionA)) OnboardingTarget::Bind(a, "growth-upgrade");
    if (engine::Transform* b = Child(kOptionB)) OnboardingTarget::Bind(b, "growth-box");
    engine::Transform* angel = Child(kGuideChar);
    lessonOriginalAngel_ = angel ? angel->gameObject() : nullptr;
    lessonAngelWasActive_ = true;

    CancelAnimations();
    skipAnimationRequested_ = false;
    animationCancellationTokenSource_ = std::make_shared<engine::CancellationTokenSource>();
    // The children are hidden but not moved, so RunIntro can still read their places before it
    // shows them one by one.
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(false);
    KillChildTweens();
}

void ElementLevelPanelOptions::OnDisable() {
    isPresentationReady_ = false;
    CancelAnimations();
    KillChildTweens();
}

void ElementLevelPanelOptions::CancelAnimations() {
    // A null source means the work was cancelled already, so a disable after a skip, or an enable
    // after a disable, passes through here without effect.
    if (!animationCancellationTokenSource_) return;
    animationCancellationTokenSource_->Cancel();
    animationCancellationTokenSource_.reset();
}

void ElementLevelPanelOptions::KillChildTweens() {
    for (int i = 0; i < transform()->childCount(); ++i) {
        engine::Transform* child = transform()->GetChild(i);
        // Tweens are killed by target: movement and scale belong to the transform and the fade to
        // its CanvasGroup, so both have to be named.
        engine::Tweens::Kill(child);
        if (auto* group = child->gameObject()->GetComponent<engine::CanvasGroup>())
            engine::Tweens::Kill(group);
    }
}

engine::Task<void> ElementLevelPanelOptions::PlayAnimation() {
    if (!animationCancellationTokenSource_) co_return;
    // The token is copied before the wait because CancelAnimations drops the source while the
    // intro may still be suspended.
    const engine::CancellationToken token = animationCancellationTokenSource_->Token();
    try {
        co_await RunIntro(token);
    } catch (const engine::OperationCanceledException&) {
    }
}

engine::Task<void> ElementLevelPanelOptions::RunIntro(engine::CancellationToken token) {
    // Unscaled time keeps the intro's steps coming even when game time is slowed or stopped.
    const auto wait = [token](double ms) {
        return engine::Delay(ms / 1000.0, engine::Clock::Unscaled, token);
    };
    // Used as a distance in local units. At a width of 1080, an option A resting at x 0 starts at
    // -1080 and an option B resting there starts at 1080.
    const float screenWidth = static_cast<float>(engine::Screen::width());

    if (engine::Transform* title = Child(kTitle)) {
        titleFinalPosition = title->localPosition();
        title->SetLocalPosition(glm::vec3(0));
        Show(title, true);
        engine::DOLocalMoveY(title, titleFinalPosition.y, 0.5f).SetEase(engine::Ease::OutBack);
    }
    engine::Transform* optionA = Child(kOptionA);
    engine::Transform* optionB = Child(kOptionB);
    engine::Transform* buttons = Child(kButtons);
    engine::Transform* guide = Child(kGuideChar);
    // Everything is recorded before the first wait, while the elements still stand in their
    // places, so a skip during any later wait has positions to use.
    if (optionA) optionAFinalPosition = optionA->localPosition();
    if (optionB) optionBFinalPosition = optionB->localPosition();
    if (buttons) buttonsFinalPosition = buttons->localPosition();
    if (guide) guideCharFinalPosition = guide->localPosition();
    positionsRecorded_ = true;

    co_await wait(300);
    if (guide) {
        // The position is read again after the kill, as this is the place the guide character
        // holds when it appears.
        engine::Tweens::Kill(guide);
        guideCharFinalPosition = guide->localPosition();
        guide->SetLocalScale(glm::vec3(0));
        Show(guide, true);
        engine::DOScale(guide, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
    }
    if (optionA) {
        optionA->SetLocalPosition(optionAFinalPosition - glm::vec3(screenWidth, 0, 0));
        Show(optionA, true);
        engine::DOLocalMoveX(optionA, optionAFinalPosition.x, 0.5f).SetEase(engine::Ease::OutBack);
    }
    co_await wait(200);
    if (optionB) {
        optionB->SetLocalPosition(optionBFinalPosition + glm::vec3(screenWidth, 0, 0));
        Show(optionB, true);
        engine::DOLocalMoveX(optionB, optionBFinalPosition.x, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // Counted from the start, the guide character and option A come at 0.3 s, option B at 0.5 s,
    // the idle loop at 1.7 s, the buttons at 2.9 s and the ready flag at 3.9 s. kIntroSeconds
    // repeats this sum, so a changed wait needs a change there too.
    co_await wait(1200);
    // Not awaited, because the loop runs until it is cancelled and the buttons would otherwise
    // never come.
    PlayGuideCharAnimation(token).BindTo(this).Forget();
    co_await wait(1200);
    if (buttons) {
        buttons->SetLocalPosition(buttonsFinalPosition - glm::vec3(0, 200, 0));
        engine::CanvasGroup* group = GroupOf(buttons);
        // Made transparent before it is shown, so the buttons do not flash at full alpha for a
        // frame.
        group->SetAlpha(0);
        Show(buttons, true);
        engine::DOFade(group, 1.0f, 1.0f).SetEase(engine::Ease::OutQuad);
        engine::DOLocalMoveY(buttons, buttonsFinalPosition.y, 0.8f).SetEase(engine::Ease::OutQuad);
    }
    // As long as the fade, the longer of the two button tweens, so the block is not called ready
    // before the buttons are fully visible.
    co_await wait(1000);
    isPresentationReady_ = true;
}

engine::Task<void> ElementLevelPanelOptions::PlayGuideCharAnimation(engine::CancellationToken token) {
    if (token.IsCancellationRequested()) co_return;
    // Refs, because the loop may outlive the elements; an option that has gone turns into null and
    // its punch is skipped.
    engine::Ref<engine::Transform> guide = Child(kGuideChar);
    engine::Ref<engine::Transform> optionA = Child(kOptionA);
    engine::Ref<engine::Transform> optionB = Child(kOptionB);
    if (!guide) {
        engine::Debug::LogError("[ElementLevelPanelOptions] AnimGuideChar not found");
        co_return;
    }
    const glm::vec3 p = guide->localPosition();
    // The path wanders around the current position and ends exactly on it, so the restart of the
    // loop shows no jump.
    std::vector<glm::vec3> points{{p.x + 15, p.y + 10, p.z},
                                  {p.x - 15, p.y - 10, p.z},
                                  {p.x + 10, p.y + 5, p.z},
                                  {p.x - 10, p.y - 5, p.z},
                                  {p.x, p.y, p.z}};
    engine::Tween drift =
        engine::DOLocalPath(guide.get(), std::move(points), 4.5f, engine::PathType::CatmullRom, true)
            .SetEase(engine::Ease::OutQuint)
            .SetLoops(-1, engine::LoopType::Restart);
    const auto punch = [](engine::Transform* option) {
        if (option)
            engine::DOPunchScale(option, glm::vec3(0, 0.05f, 0), 1.5f, 10, 1.0f)
                .SetEase(engine::Ease::InOutSine);
    };
    try {
        while (!token.IsCancellationRequested()) {
            // One round takes 0.4 + 0.4 + 4.0 = 4.8 s. Option A bounces at 0.4 s and next at 5.2
            // s, so its 1.5 s punch is long over before the next one begins; option B follows 0.4
            // s behind.
            co_await engine::Delay(0.4, engine::Clock::Game, token);
            punch(optionA.get());
            co_await engine::Delay(0.4, engine::Clock::Game, token);
            punch(optionB.get());
            co_await engine::Delay(4.0, engine::Clock::Game, token);
        }
    } catch (const engine::OperationCanceledException&) {
    }
    // The drift loops without end and does not know the token. The cancellation is caught above so
    // that control still gets here to stop it.
    drift.Kill();
}

void ElementLevelPanelOptions::OnPointerClick(engine::PointerEventData&) {
    SkipAnimation();
}

void ElementLevelPanelOptions::SkipAnimation() {
    // Raised just while this method runs and cleared at its end, so it stops a nested call but not
    // a later click.
    if (skipAnimationRequested_) return;
    skipAnimationRequested_ = true;
    // The coroutines are cancelled before the tweens are killed, so that a resumed step does not
    // start new ones. The guide character's loop ends here too, and PlayAnimation does nothing
    // more until the next OnEnable makes a source.
    CancelAnimations();
    KillChildTweens();
    if (!positionsRecorded_) {
        // Skipped before the intro recorded anything: the template positions are the final ones.
        const auto record = [this](const char* name, glm::vec3& into) {
            if (engine::Transform* t = Child(name)) into = t->localPosition();
        };
        record(kTitle, titleFinalPosition);
        record(kOptionA, optionAFinalPosition);
        record(kOptionB, optionBFinalPosition);
        record(kButtons, buttonsFinalPosition);
        record(kGuideChar, guideCharFinalPosition);
        positionsRecorded_ = true;
    }
    const auto place = [this](const char* name, const glm::vec3& at, bool resetRotation) {
        engine::Transform* t = Child(name);
        if (!t) return t;
        t->SetLocalPosition(at);
        // The intro may have been cut while the guide character was still at scale 0, or an option
        // in the middle of a bounce, so the scale is restored along with the position.
        t->SetLocalScale(glm::vec3(1));
        // glm takes w first, so this is the identity rotation.
        if (resetRotation) t->SetLocalRotation(glm::quat(1, 0, 0, 0));
        Show(t, true);
        return t;
    };
    place(kTitle, titleFinalPosition, false);
    place(kOptionA, optionAFinalPosition, true);
    place(kOptionB, optionBFinalPosition, true);
    if (engine::Transform* guide = Child(kGuideChar)) engine::Tweens::Kill(guide);
    place(kGuideChar, guideCharFinalPosition, true);
    // The intro may have left the group at alpha 0 or part way through its fade, so full alpha is
    // set explicitly.
    if (engine::Transform* buttons = place(kButtons, buttonsFinalPosition, false))
        GroupOf(buttons)->SetAlpha(1);
    skipAnimationRequested_ = false;
    isPresentationReady_ = true;
}

void ElementLevelPanelOptions::LateUpdate() {
    // Both conditions are needed: a growth lesson that is under way but has no visible overlay
    // leaves the page as it is.
    const bool lessonCovers = (OnboardingGrowth::Active() || OnboardingFailureGrowth::IsWindowActive()) &&
                              OnboardingRunner::OverlayVisible();
    // The page's own pointing hand would point elsewhere than the lesson's: it waits for the lesson.
    if (lessonCovers)
        if (auto* heart = GetComponentInChildren<AnimBrokenHeart>(true))
            if (GuideArea* area = heart->guideArea.get(); area && area->IsGuideShowing()) area->HideGuide();
    engine::GameObject* angel = lessonOriginalAngel_.get();
    if (!angel) return;
    // Repeated every frame, since the intro or a skip can activate the guide character while the
    // lesson covers the page.
    if (lessonCovers)
        angel->SetActive(false);
    else if (lessonAngelWasActive_)
        angel->SetActive(true);
}

void ElementLevelPanelOptions::OnClickOptionViewGift() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // The view is filled in the callback because its component can be reached just once the screen
    // exists; a null screen or one without that component is left alone.
    pages->Open(LAYERS::GameElementOptionsView, true, false, {}, [](engine::Transform* screen) {
        if (auto* panel = screen ? screen->gameObject()->GetComponent<GameElementOptionsView>() : nullptr)
            panel->InitUI(Cache::Game_cache::current_ImagePackGameId.value_or(""));
    });
}

void ElementLevelPanelOptions::OnClickOptionViewBoxInStore() {
    if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::BoxesShowPage);
}

}  // namespace game
