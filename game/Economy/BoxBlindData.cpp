/*
 * Fills a box card each time it is enabled and keeps its opening count current while it is shown.
 * OnEnable subscribes to the advert event, rebuilds the prize cells through InitData, which ends
 * by counting today's openings, and then picks an idle bounce from that count. OnDisable drops the
 * subscription and kills the bounce. A tap runs separately: it plays the button effect, then opens
 * the details page and passes the box's type and id to it. BoxId and LotteryType must be set
 * before the component wakes, because Awake and OnEnable already read them.
 */
#include "game/Economy/BoxBlindData.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/BoxBlindShowView.h"
#include "game/Economy/RewardController.h"
#include "game/Gifts/FunctionController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Buttons/OnboardingTarget.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"

#include <fmt/format.h>

#include <string>

namespace game {

std::string BoxBlindData::Key() const {
    return HongdianKeyController::GetFunctionIconKey(FunctionEnum::MysteryGiftIcon);
}

// Only gem boxes register their button as a guide target. The id is read once here, so a later
// change of BoxId does not update the target.
void BoxBlindData::Awake() {
    if (LotteryType == game::LotteryType::GEM && OpenButton)
        OnboardingTarget::Bind(OpenButton.get(), "growth-diamond-box", std::to_string(BoxId), -1);
}

// wired_ is set before the button is looked up, so the listener is added at most once and a button
// assigned afterwards is not wired.
void BoxBlindData::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* button = OpenButton.get())
        button->onClick().AddListener(engine::Bind<&BoxBlindData::OnOpenButtonClick>(this));
}

void BoxBlindData::OnEnable() {
    if (redDotPoint) {
        RedDot::OnEnable();
        FunctionController::FunctionCheckIfRedDot(FunctionEnum::MysteryGiftIcon);
        ReAddListener();
    }
    // The flag pairs each Subscribe with one Unsubscribe in OnDisable, so hiding and showing the
    // card repeatedly leaves a single handler.
    if (!subscribed_) {
        EventManager::OnAdsTimesUpdate.Subscribe(engine::Bind<&BoxBlindData::SetAdsTimes>(this));
        subscribed_ = true;
    }
    // Must run before the bounce is chosen, since IsAdBox() is combined with the AdsTimes value
    // that InitData refreshes.
    InitData();
    // An advert box with openings left bounces gently: strength 0.05 with a 3.5 second pause.
    // Every other card, including a used-up advert box, gets strength 0.1 with a 3 second pause.
    if (IsAdBox() && AdsTimes < kDailyAdOpenings)
        AnimBoxPunchScale(true, 0.05f, 3.5f, 1.0f);
    else
        AnimBoxPunchScale(true, 0.1f, 3.0f, 0.3f);
}

void BoxBlindData::OnDisable() {
    RedDot::OnDisable();
    if (subscribed_) {
        EventManager::OnAdsTimesUpdate.Unsubscribe(engine::Bind<&BoxBlindData::SetAdsTimes>(this));
        subscribed_ = false;
    }
    AnimBoxPunchScale(false, 0, 0, 0);
}

// Replaces all cells rather than updating them. Every child of this object is destroyed, so the
// template must live elsewhere in the scene. Counting down keeps the remaining indexes valid if a
// child leaves the list at once.
void BoxBlindData::InitData() {
    engine::Transform* own = transform();
    for (int i = own->childCount() - 1; i >= 0; --i) engine::Object::Destroy(own->GetChild(i)->gameObject());
    if (RewardUnit* templateUnit = rewardUnitTemplate.get()) {
        for (const IsHasRewardModel& prize : RewardController::GetAllPossibleRewards(BoxId, true)) {
            engine::GameObject* copy = engine::Instantiate(templateUnit->gameObject(), own);
            copy->SetActive(true);
            if (auto* unit = copy->GetComponent<RewardUnit>())
                unit->SetData(prize.Reward, prize.IsHas, false);
        }
    }
    SetAdsTimes();
}

// Also the handler of the advert event, so it refreshes only the count, the label and the button
// and leaves the cells alone. AdsTimes is stored before the early return, so adsTimes() is right
// even without a button or label.
void BoxBlindData::SetAdsTimes() {
    AdsTimes = static_cast<int>(RewardController::GetTodayUserOpenBoxRecords(BoxId).size());
    engine::Button* button = OpenButton.get();
    engine::Text* text = AdsTimesText.get();
    if (!button || !text) return;
    button->SetInteractable(AdsTimes < kDailyAdOpenings);
    // The first opening of the day has its own label and the other five count down. With 0
    // openings it reads (1/1), with 1 it reads 5/5, with 5 it reads 1/5, and with 6 it turns grey
    // at 0/5 and the button is disabled.
    if (AdsTimes == 0)
        text->SetText("<color=#FFFFFF>" + LocaleManager::Text("Free") + "(1/1)</color>");
    else if (AdsTimes < kDailyAdOpenings)
        text->SetText(fmt::format("<color=#FFFFFF>{0}/{1}</color>", kDailyAdOpenings - AdsTimes, 5));
    else
        text->SetText(
            fmt::format("<color=#808080>{0}/{1}</color>", std::max(0, kDailyAdOpenings - AdsTimes), 5));
}

void BoxBlindData::OnOpenButtonClick() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->clickAudio);
    const game::LotteryType lottery = LotteryType;
    const int boxId = BoxId;
    // Type and id are captured by value because the callback runs after a delay, when this card
    // may already be gone.
    PlayButtonClickEffect([lottery, boxId] {
        Pages* pages = Pages::Instance();
        if (!pages) return;
        pages->Open(LAYERS::BoxShowPage, true, false, {}, [lottery, boxId](engine::Transform* layer) {
            if (auto* view = layer->gameObject()->GetComponent<BoxBlindShowView>())
                view->SetId(lottery, boxId);
        });
    });
}

// Without an effect the callback runs at once, so the tap still works. With one, the callback
// fires after 0.1 seconds while the glow (0.8 seconds) and the shadow (1.1 seconds) are still
// playing.
void BoxBlindData::PlayButtonClickEffect(std::function<void()> onComplete) {
    engine::UIEffect* effect = OpenButtonEffect.get();
    if (!effect) {
        if (onComplete) onComplete();
        return;
    }
    engine::Transform* target = effect->transform();
    engine::DOPunchScale(target, glm::vec3(0.15f), 0.1f, 10, 0.1f).SetEase(engine::Ease::OutQuad);
    // The tweens hold a Ref and test it at each step, so an effect destroyed halfway reads as 0
    // and is no longer written to.
    engine::Ref<engine::UIEffect> ref = effect;
    auto intensity = [ref](float to, float seconds) {
        return engine::Tweens::To(
            ref.get(), [ref] { return ref ? ref->colorIntensity() : 0.0f; },
            [ref](const float& v) {
                if (ref) ref->SetColorIntensity(v);
            },
            to, seconds);
    };
    auto fade = [ref](float to, float seconds) {
        return engine::Tweens::To(
            ref.get(), [ref] { return ref ? ref->shadowFade() : 0.0f; },
            [ref](const float& v) {
                if (ref) ref->SetShadowFade(v);
            },
            to, seconds);
    };
    engine::Tweens::Sequence()
        .Append(intensity(0.5f, 0.3f).SetEase(engine::Ease::OutQuad))
        .Append(intensity(0.0f, 0.5f).SetEase(engine::Ease::InQuint));
    engine::Tweens::Sequence()
        .Append(fade(0.02f, 0.6f).SetEase(engine::Ease::InOutSine))
        .Append(fade(0.0f, 0.5f).SetEase(engine::Ease::InQuint));
    engine::Tweens::DelayedCall(0.1f, std::move(onComplete), true);
}

void BoxBlindData::AnimBoxPunchScale(bool play, float strength, float interval, float delay) {
    engine::Debug::Log(fmt::format("[BoxBlindData] play: {0} - strength: {1}", play, strength));
    // The old sequence goes first, so two bounces never run on the button together. The settings
    // are recorded even when play is false, which is why OnDisable leaves the idle getters at 0.
    boxScaleSeq.Kill();
    boxScaleSeq = {};
    idleStrength_ = strength;
    idleInterval_ = interval;
    idleDelay_ = delay;
    if (!play) return;
    engine::UIEffect* effect = OpenButtonEffect.get();
    if (!effect) return;
    engine::Transform* target = effect->transform();
    boxScaleSeq = engine::Tweens::Sequence();
    // One cycle is the half-second vertical punch plus the interval, so an interval of 3.5 repeats
    // every 4 seconds.
    boxScaleSeq
        .Append(engine::DOPunchScale(target, glm::vec3(0, strength, 0), 0.5f, 10, 1.0f)
                    .SetEase(engine::Ease::OutQuad))
        .AppendInterval(interval)
        .SetDelay(delay)
        .SetLoops(-1, engine::LoopType::Restart);
}

}  // namespace game
