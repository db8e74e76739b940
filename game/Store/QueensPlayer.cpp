/*
 * Turns three framed videos as a carousel, and fills the lines of the privilege list. The frames
 * array is the current slot order; Awake fills it and records the slot positions, and SelectFrame
 * computes a new order, animates towards it and stores it only when the animation completes. One
 * rotation runs at a time, guarded by isAnimating. A tier chosen meanwhile waits in wanted_ and is
 * taken up by Awake or by the end of the running rotation.
 */
#include "game/Store/QueensPlayer.h"

#include "game/ChapterPackages/VPlayer.h"
#include "game/Store/PrivilegesItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIEffect.h"

namespace game {

// Sets both icons explicitly, so a line filled a second time ends in the same state as a new one.
// A widget that is not assigned is skipped.
void PrivilegesItem::Init(const std::string& desc, bool /*isOwned*/) {
    gameObject()->SetActive(true);
    if (engine::Text* text = txtDesc.get()) text->SetText(desc);
    if (engine::Image* check = imgIconCheck.get()) check->gameObject()->SetActive(true);
    if (engine::Image* uncheck = imgIconUncheck.get()) uncheck->gameObject()->SetActive(false);
}

namespace {

// Gives null when the frame, its raw image or the effect component is absent; ApplyTone then
// leaves that frame's tone alone.
engine::UIEffect* EffectOf(ImageFrame* f) {
    if (!f) return nullptr;
    engine::RawImage* raw = f->rawImage();
    return raw ? raw->gameObject()->GetComponent<engine::UIEffect>() : nullptr;
}

}  // namespace

void QueensPlayer::Awake() {
    engine::Debug::Log("[QueensPlayer] Starting video playback");
    frames = {if01, if02, if03};
    // The positions must be read before any rotation moves a frame, as they are the fixed targets
    // of every later move.
    for (int i = 0; i < 3; ++i)
        if (ImageFrame* f = frames[i].get()) slotLocalPositions[i] = f->transform()->localPosition();
    // The last sibling is drawn on top, so the enlarged middle frame covers the edges of its
    // neighbours.
    if (ImageFrame* middle = frames[1].get()) middle->transform()->SetAsLastSibling();
    // The opening look is applied only with all three frames present. The middle starts at 1.1 and
    // gets the larger 1.18 only when a rotation brings a frame there.
    if (frames[0] && frames[1] && frames[2]) {
        frames[0]->transform()->SetLocalScale(glm::vec3(1.0f));
        frames[2]->transform()->SetLocalScale(glm::vec3(1.0f));
        frames[1]->transform()->SetLocalScale(glm::vec3(START_SCALE));
        ApplyTone(frames[1].get(), false, 0);
        ApplyTone(frames[0].get(), true, GRAYSCALE_INTENSITY);
        ApplyTone(frames[2].get(), true, GRAYSCALE_INTENSITY);
    }
    for (const auto& ref : frames) {
        ImageFrame* f = ref.get();
        if (!f) continue;
        engine::Debug::Log("[QueensPlayer] Pausing video: " + f->gameObject()->name());
        // A player that throws is logged and passed over, so the other videos are still paused and
        // the waiting tier below is still handled.
        try {
            if (VPlayer* player = f->vPlayer()) player->Pause();
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(std::string("[QueensPlayer] ") + e.what());
        }
    }
    // A tier chosen before the showcase woke (the screen enables first) is brought to the middle now.
    if (ImageFrame* wanted = wanted_.get(); wanted && wanted != Middle()) SelectFrame(wanted);
}

// The choice is stored before SelectFrame is tried, because SelectFrame does nothing during a
// rotation or before Awake has filled the slots.
void QueensPlayer::SelectVipQueen(int level) {
    ImageFrame* frame = level == 1 ? if01.get() : level == 3 ? if03.get() : if02.get();
    wanted_ = engine::Ref<ImageFrame>(frame);
    SelectFrame(frame);
}

// Starts a rotation for a frame in a side slot. A direct call during a rotation is dropped, not
// remembered; only SelectVipQueen leaves a choice waiting.
void QueensPlayer::SelectFrame(ImageFrame* selected) {
    engine::Debug::Log("[VIP][QueensPlayer] SelectFrame: " +
                       (selected ? selected->gameObject()->name() : std::string("null")));
    if (!selected || isAnimating) return;
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (frames[i].get() == selected) index = i;
    // Index -1 means the frame is in no slot, which is also the case before Awake; index 1 is
    // already in the middle.
    if (index < 0 || index == 1) return;
    // Another frame chosen directly replaces a tier still waiting to come to the middle.
    if (wanted_.get() != selected) wanted_ = nullptr;
    isAnimating = true;
    // Left: every frame one slot to the right; right: one slot to the left.
    const int shift = index == 0 ? 1 : 2;
    std::array<engine::Ref<ImageFrame>, 3> next;
    // With slots A, B, C, choosing A (shift 1) gives C, A, B, and choosing C (shift 2) gives B, C,
    // A. Either way the chosen frame lands in slot 1.
    for (int i = 0; i < 3; ++i) next[(i + shift) % 3] = frames[i];
    selected->transform()->SetAsLastSibling();
    engine::Sequence sequence = engine::Tweens::Sequence();
    // Joined tweens run side by side, so moves and scales all end together after moveDuration.
    for (int slot = 0; slot < 3; ++slot) {
        ImageFrame* f = next[slot].get();
        if (!f) continue;
        sequence.Join(engine::DOLocalMove(f->transform(), slotLocalPositions[slot], moveDuration)
                          .SetEase(engine::Ease::OutQuad));
        sequence.Join(engine::DOScale(f->transform(), slot == 1 ? CURRENT_SCALE : 1.0f, moveDuration)
                          .SetEase(engine::Ease::OutQuad));
        ApplyTone(f, slot != 1, slot == 1 ? 0.0f : GRAYSCALE_INTENSITY);
    }
    engine::Ref<QueensPlayer> self(this);
    // The callback works through a Ref and its own copy of the new order, and stops if the
    // component is gone by then. Until it runs, Middle() still returns the old middle frame.
    sequence.OnComplete([self, next] {
        QueensPlayer* player = self.get();
        if (!player) return;
        player->frames = next;
        for (int slot = 0; slot < 3; ++slot)
            if (ImageFrame* f = next[slot].get())
                f->transform()->SetLocalScale(glm::vec3(slot == 1 ? CURRENT_SCALE : 1.0f));
        if (ImageFrame* middle = next[1].get()) {
            middle->transform()->SetAsLastSibling();
            // A failure to start the video is swallowed so that isAnimating is still cleared
            // below; otherwise no later choice would be accepted.
            try {
                if (VPlayer* video = middle->vPlayer()) video->Play();
            } catch (...) {
            }
        }
        // Must be cleared before the follow-up SelectFrame, which would otherwise return at once.
        // One rotation brings either side frame to the middle, so a waiting tier needs just one
        // more turn.
        player->isAnimating = false;
        ImageFrame* wanted = player->wanted_.get();
        if (wanted && wanted != player->Middle()) player->SelectFrame(wanted);
    });
    sequence.SetTarget(this);
}

// Only intensity decides the look: 0 is full colour, 0.568 the grey of the side frames. The factor
// is tweened from its present value, so a half-finished fade continues without a jump.
void QueensPlayer::ApplyTone(ImageFrame* f, bool /*enable*/, float intensity) {
    engine::UIEffect* effect = EffectOf(f);
    if (!effect) return;
    effect->SetToneMode(engine::UIEffect::ToneMode::Grayscale);
    engine::Tweens::To(
        effect, [effect] { return effect->toneFactor(); },
        [effect](const float& v) { effect->SetToneFactor(v); }, intensity, moveDuration)
        .SetEase(engine::Ease::OutQuad);
}

}  // namespace game
