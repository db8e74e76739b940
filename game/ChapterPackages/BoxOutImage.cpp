/*
 * Plays the opening of a box. It shakes at ever shorter intervals until a click or a time limit
 * makes the lights grow; then it takes its open sprite, and cards fly out in a circle, gather and
 * settle into a grid. Control goes from OnEnable to ShakeLoop, from there or OnBoxClicked to
 * StartLightUp, and through tween completions to OnLightUpDone and Reveal. Each coroutine carries
 * the run_ it started with and stops when the number has moved on, which is how disabling ends
 * them; shakeRun_ does this for the shaking alone.
 */
#include "game/ChapterPackages/BoxOutImage.h"

#include "game/ChapterPackages/ImageFrame.h"

#include "engine/async/Async.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {
// Changes the depth only; x and y keep what the tweens gave them.
void SetLocalZ(engine::Transform* t, float z) {
    glm::vec3 p = t->localPosition();
    p.z = z;
    t->SetLocalPosition(p);
}
}  // namespace

engine::Transform* BoxOutImage::Box() const {
    engine::GameObject* box = boxObject.get();
    return box ? box->transform() : nullptr;
}

void BoxOutImage::Awake() {
    // The resting place in world space, taken once before any shake. Later shakes and the final
    // move bring the box back to it.
    if (engine::Transform* box = Box()) originalPosition = box->position();
    currentJitterInterval = initialJitterInterval;
    hasTriggeredLightEffect = false;
    // The lights start at scale zero, so they are unseen until StartLightUp grows them.
    for (engine::Image* light : {lightImageback.get(), lightImageFront.get()})
        if (light) light->transform()->SetLocalScale(glm::vec3(0));
    if (engine::Button* button = boxButton.get())
        button->onClick().AddListener(engine::Bind<&BoxOutImage::OnBoxClicked>(this));
}

void BoxOutImage::OnEnable() {
    // The new number makes a loop left from an earlier enabling stop at its next check, so two
    // loops don't shake the box together.
    ShakeLoop(++run_).BindTo(this).Forget();
}

void BoxOutImage::OnDisable() {
    // Outdates the running ShakeLoop or Reveal; each stops after its present wait.
    ++run_;
}

void BoxOutImage::ShakeOnce() {
    engine::Transform* box = Box();
    if (!box) return;
    ++shakes_;
    const float duration = engine::Random::Range(0.3f, 0.6f);
    const float strength = engine::Random::Range(15.0f, 25.0f);
    const int vibrato = engine::Random::Range(8, 12);
    const float randomness = engine::Random::Range(80.0f, 100.0f);
    // A weak reference, because the completion may be called when the box no longer exists.
    engine::Ref<engine::Transform> target = box;
    const glm::vec3 home = originalPosition;
    engine::DOShakePosition(box, duration, strength, vibrato, randomness, false, true)
        .SetLink(box->gameObject())
        .OnComplete([target, home] {
            // Puts the box back exactly, so small leftovers of many shakes can't add up to a
            // drift.
            if (engine::Transform* t = target.get()) t->SetPosition(home);
        });
}

engine::Task<void> BoxOutImage::ShakeLoop(int run) {
    engine::Ref<BoxOutImage> self = this;
    // Kept apart from run_ so that OnLightUpDone can end the shaking without also ending the
    // reveal.
    const int shaking = shakeRun_;
    float elapsed = 0;
    while (self && run == run_ && shaking == shakeRun_) {
        ShakeOnce();
        // A limit of zero or less turns the automatic opening off and leaves it to the click.
        if (autoTriggerLightEffectTime > 0 && !hasTriggeredLightEffect) {
            // Adds the wait about to begin, not time measured. With waits of 1.0, 0.9 and 0.8 and
            // a limit of 2, the sums are 1.0, 1.9 and 2.7, so the lights start at the third shake,
            // 1.9 seconds in.
            elapsed += currentJitterInterval;
            if (elapsed >= autoTriggerLightEffectTime) {
                hasTriggeredLightEffect = true;
                StartLightUp();
            }
        }
        auto wait = engine::Delay(currentJitterInterval);
        co_await wait;
        // The component may have been destroyed, disabled or opened during the wait. The reference
        // is tested first, since the other tests read members.
        if (!self || run != run_ || shaking != shakeRun_) co_return;
        // Each round shortens the wait, down to the set minimum.
        currentJitterInterval = std::max(minJitterInterval, currentJitterInterval - intervalDecrement);
    }
}

void BoxOutImage::OnBoxClicked() {
    // Shared with the automatic opening, so whichever comes first wins and later clicks do
    // nothing.
    if (hasTriggeredLightEffect) return;
    // Repeats without end; OnLightUpDone kills it.
    if (engine::Transform* box = Box())
        jitterTween = engine::DOShakePosition(box, 0.5f, 30.0f, 10, 90.0f, false, true)
                          .SetLoops(-1, engine::LoopType::Restart)
                          .SetLink(box->gameObject());
    // Set before the lights start, so the loop can't trigger them a second time.
    hasTriggeredLightEffect = true;
    StartLightUp();
}

void BoxOutImage::StartLightUp() {
    engine::Ref<BoxOutImage> self = this;
    bool any = false;
    for (engine::Image* light : {lightImageback.get(), lightImageFront.get()}) {
        if (!light) continue;
        engine::Tween grow =
            engine::DOScale(light->transform(), lightImageTargetScale, lightImageScaleDuration)
                .SetLink(light->gameObject());
        // Both grow together; the first one's end stands for both.
        if (!any)
            grow.OnComplete([self] {
                if (BoxOutImage* me = self.get()) me->OnLightUpDone();
            });
        any = true;
    }
    // With no light there is no tween to wait for, so the box opens at once.
    if (!any) OnLightUpDone();
}

void BoxOutImage::OnLightUpDone() {
    if (engine::Image* box = image.get(); box && openImageSp) box->SetSprite(openImageSp);
    // The endless shake has to stop before the move home starts, or both would set the box's
    // position.
    jitterTween.Kill();
    ++shakeRun_;
    engine::Ref<BoxOutImage> self = this;
    const int run = run_;
    // The cards wait until the box is home, and come only if the component wasn't disabled
    // meanwhile. Without a box they start right away.
    if (engine::Transform* box = Box()) {
        engine::DOMove(box, originalPosition, lightImageFadeOutDuration)
            .SetLink(box->gameObject())
            .OnComplete([self, run] {
                if (BoxOutImage* me = self.get(); me && run == me->run_) me->Reveal(run).BindTo(me).Forget();
            });
    } else {
        Reveal(run).BindTo(this).Forget();
    }
    if (engine::ParticleSystem* burst = particleEffect.get()) {
        burst->gameObject()->SetActive(true);
        burst->Play();
    }
    for (engine::Image* light : {lightImageback.get(), lightImageFront.get()})
        if (light) engine::DOFade(light, 0.0f, lightImageFadeOutDuration).SetLink(light->gameObject());
}

// Centres the grid on the origin and fills it row by row from the top left. For 5 cards of 100 by
// 100, 3 per row and spacing 10, the grid is 320 by 210 and card 0 sits at (-110, 55); card 4 is
// in column 1 of row 1, at (0, -55).
glm::vec2 BoxOutImage::GridPosition(int i, int n, glm::vec2 cell) const {
    // At least 1, since the row count and the positions divide by it.
    const int perRow = std::max(1, itemsPerRow);
    const int columns = std::min(n, perRow);
    // Rounds up, so a partly filled last row counts: (5 + 2) / 3 = 2.
    const int rows = (n + perRow - 1) / perRow;
    const float width = static_cast<float>(columns) * cell.x + itemSpacing * static_cast<float>(columns - 1);
    const float height = static_cast<float>(rows) * cell.y + itemSpacing * static_cast<float>(rows - 1);
    const float firstX = (cell.x - width) / 2;
    const float firstY = (height - cell.y) / 2;
    return {firstX + (cell.x + itemSpacing) * static_cast<float>(i % perRow),
            firstY - (cell.y + itemSpacing) * static_cast<float>(i / perRow)};
}

engine::Task<void> BoxOutImage::Reveal(int run) {
    engine::Ref<BoxOutImage> self = this;
    // Asked after each wait, as the component may be gone or a newer run may have begun by then.
    auto alive = [&] { return self && run == run_; };
    // Throw-out.
    if (spawnTemplate.empty() || imgPackageItems.empty()) co_return;
    // Each slot gets an equal share of the circle: 8 slots are 45 degrees apart, so slot 2 flies
    // straight up.
    const float step = 360.0f / static_cast<float>(imgPackageItems.size());
    // A copy, so a change of the list during the waits can't disturb the loop or the angles worked
    // out from its size.
    const std::vector<std::optional<ImgPackageItem>> items = imgPackageItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An empty slot is passed over but keeps its angle, leaving a gap in the circle.
        if (!items[i]) continue;
        engine::GameObject* card = engine::Templates::Instantiate(spawnTemplate, transform());
        if (!card) continue;
        spawnedObjects.emplace_back(card);
        engine::Transform* t = card->transform();
        t->SetLocalPosition(glm::vec3(0));
        t->SetLocalScale(glm::vec3(0));
        engine::RectTransform* rect = engine::RectTransform::Of(t);
        if (rect) rect->SetAnchoredPosition({0, 0});
        const float radians = step * static_cast<float>(i) * std::numbers::pi_v<float> / 180.0f;
        const glm::vec2 to = flyOutDistance * glm::vec2(std::cos(radians), std::sin(radians));
        engine::Ref<engine::GameObject> cardRef = card;
        const ImgPackageItem item = *items[i];
        engine::DOScale(t, 1.0f, flyOutDuration).SetEase(engine::Ease::OutBack).SetLink(card);
        if (rect)
            engine::DOAnchorPos(rect, to, flyOutDuration)
                .SetEase(engine::Ease::OutBack)
                .SetLink(card)
                .OnComplete([cardRef, item] {
                    engine::GameObject* go = cardRef.get();
                    if (!go) return;
                    SetLocalZ(go->transform(), 0);
                    // The picture is set only when the card has landed; a card without this child
                    // or its ImageFrame stays as the template made it.
                    if (engine::Transform* frame = go->transform()->Find("Image Frame"))
                        if (ImageFrame* view = frame->gameObject()->GetComponent<ImageFrame>())
                            view->SetImagePackItem(item);
                });
        auto wait = engine::Delay(spawnInterval);
        co_await wait;
        if (!alive()) co_return;
    }
    engine::RectTransform* holder = imagesObj.get();
    // Without a holder the sequence ends here, with the cards left in their circle and revealed_
    // not set.
    if (!holder) co_return;
    // Gather.
    for (const auto& ref : spawnedObjects)
        if (engine::GameObject* card = ref.get()) {
            // All cards change parent before the first one moves, so the anchored position (0, 0)
            // below is measured in the holder for each of them.
            card->transform()->SetParent(holder, false);
            SetLocalZ(card->transform(), 0);
        }
    for (const auto& ref : spawnedObjects) {
        engine::GameObject* card = ref.get();
        if (!card) continue;
        if (engine::RectTransform* rect = engine::RectTransform::Of(card->transform()))
            engine::DOAnchorPos(rect, {0, 0}, moveToCenterDuration)
                .SetEase(engine::Ease::OutQuad)
                .SetLink(card);
        // The pause only staggers the starts; the moves overlap when they last longer than the
        // interval.
        auto wait = engine::Delay(moveToCenterInterval);
        co_await wait;
        if (!alive()) co_return;
    }
    // Grid.
    std::vector<engine::GameObject*> cards;
    // Cards destroyed on the way are left out here, so the grid closes up without holes.
    for (const auto& ref : spawnedObjects)
        if (engine::GameObject* card = ref.get()) cards.push_back(card);
    if (cards.empty()) co_return;
    // Used when the first card has no rect or no size yet. The first card's size stands for all of
    // them.
    glm::vec2 cell{100, 100};
    if (engine::RectTransform* first = engine::RectTransform::Of(cards.front()->transform())) {
        const engine::Rect r = first->rect();
        if (r.width > 0 && r.height > 0) cell = {r.width, r.height};
    }
    const int n = static_cast<int>(cards.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* card = cards[static_cast<std::size_t>(i)];
        engine::RectTransform* rect = engine::RectTransform::Of(card->transform());
        if (rect) {
            // Starts from the centre even if the gathering move hasn't quite brought the card
            // there.
            rect->SetAnchoredPosition({0, 0});
            engine::Ref<engine::GameObject> cardRef = card;
            engine::DOAnchorPos(rect, GridPosition(i, n, cell), moveToDisplayDuration)
                .SetEase(engine::Ease::OutQuad)
                .SetLink(card)
                .OnComplete([cardRef] {
                    if (engine::GameObject* go = cardRef.get()) SetLocalZ(go->transform(), 0);
                });
        }
        auto wait = engine::Delay(moveToDisplayInterval);
        co_await wait;
        if (!alive()) co_return;
    }
    // Set once the last card has been sent off and its pause is over; its move may still be
    // running if it takes longer than that pause.
    revealed_ = true;
}

}  // namespace game
