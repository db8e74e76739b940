/*
 * Turns scores into on-screen popups in two stages. Enqueue, reached through both Queue overloads,
 * only files a score: it joins a waiting entry or is appended to the list, and no popup starts
 * there. Tick then runs once per frame, refreshes the layout and hands waiting entries to idle
 * popups in arrival order. Anchors are kept as fractions of the presenter's rect, so every
 * position can be worked out again from the current layout. Clear empties all of this state and
 * raises the version that cues are checked against.
 */
#include "game/Level/Score/GiftScorePresenter.h"

#include "game/Audio/Audio.h"
#include "game/Audio/VibrationEffect.h"
#include "game/Core/EventManager.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Hud/GamePanel.h"
#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScorePopup.h"
#include "game/Level/Dock/Inventory.h"
#include "game/Level/LuckyStar/LuckyStarHudFeedback.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/events/Delegate.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace game {

namespace {

// The square of 140, so Nearby can compare squared lengths without a square root.
constexpr float kNearby2 = 19600;  // 140 units
const engine::Color kReceiptTint(1, 0.89f, 0.64f, 1);

}  // namespace

// Merges another entry into a copy of this one. The anchor slides towards the other in proportion
// to its part of the combined count: with 1 of 4 gifts it moves a quarter of the way. If either
// side has no anchor, the result has none and is shown on the default line.
GiftScorePresenter::Feedback GiftScorePresenter::Feedback::Combine(const Feedback& other,
                                                                   bool aggregate) const {
    Feedback out;
    out.Score = Score.Combine(other.Score, aggregate);
    if (Anchor && other.Anchor) {
        const float share =
            out.Score.Count > 0
                ? std::clamp(static_cast<float>(other.Score.Count) / static_cast<float>(out.Score.Count),
                             0.0f, 1.0f)
                : 0.0f;
        out.Anchor = *Anchor + (*other.Anchor - *Anchor) * share;
    }
    // Keeps the earlier entry's frame, so further scores of that same frame can still match it in
    // Enqueue.
    out.Frame = Frame;
    return out;
}

GiftScorePresenter::GiftScorePresenter() = default;

GiftScorePresenter::GiftScorePresenter(const GiftScorePresenter& other)
    : ComponentBase(other),
      Popups(other.Popups),
      Settings(other.Settings),
      Voices(other.Voices),
      Receipts(other.Receipts),
      Dock(other.Dock),
      ComboObstacle(other.ComboObstacle) {}

GiftScorePresenter::~GiftScorePresenter() = default;

// Falls back to one shared default set when no settings are assigned, so callers never test for
// null.
const GiftScoreMotionSettings& GiftScorePresenter::Tuning() const {
    static const GiftScoreMotionSettings defaults;
    return Settings ? *Settings : defaults;
}

void GiftScorePresenter::Awake() {
    rect = GetComponent<engine::RectTransform>();
    canvas = GetComponentInParent<engine::Canvas>(true);
    if (engine::Canvas* c = canvas.get()) canvas = c->rootCanvas();
    panel = GetComponentInParent<GamePanel>(true);
    if (GamePanel* hud = panel.get()) hud->ScoreFeedback = this;
    pending.reserve(6);
    anchors.assign(Popups.size(), std::nullopt);
    // An age of 10 is far beyond the 0.2 seconds a receipt lives, so every slot starts as
    // finished.
    receiptAges.assign(Receipts.size(), 10.0f);
}

void GiftScorePresenter::OnEnable() {
    EventManager::OnGameOver.Subscribe(engine::Bind<&GiftScorePresenter::HandleGameOver>(this));
    EventManager::OnGameComplete.Subscribe(engine::Bind<&GiftScorePresenter::HandleGameComplete>(this));
}

// Unsubscribes with the same method and object pairs that OnEnable bound. Clearing here also means
// that cues prepared before the disable stay outdated after a later enable.
void GiftScorePresenter::OnDisable() {
    EventManager::OnGameOver.Unsubscribe(engine::Bind<&GiftScorePresenter::HandleGameOver>(this));
    EventManager::OnGameComplete.Unsubscribe(engine::Bind<&GiftScorePresenter::HandleGameComplete>(this));
    Clear();
}

void GiftScorePresenter::HandleGameOver(bool) {
    Clear();
}

void GiftScorePresenter::HandleGameComplete(LevelCompleteStatus) {
    Clear();
}

std::shared_ptr<GiftScoreCue> GiftScorePresenter::Prepare() {
    return std::make_shared<GiftScoreCue>(this, version);
}

// A change in the middle of a frame is noticed on the next one, so all callers within a frame get
// the same answer.
bool GiftScorePresenter::IsRunning() const {
    // Asked by every popup and cue of a frame; the HUD's answer walks the scene, so it is taken once a
    // frame.
    const std::int64_t frame = engine::Time::frameCount();
    if (frame != runningFrame_) {
        const GamePanel* hud = panel.get();
        running_ = hud && hud->IsGameplayActive();
        runningFrame_ = frame;
    }
    return running_;
}

bool GiftScorePresenter::IsCurrent(int cueVersion) const {
    return isActiveAndEnabled() && cueVersion == version;
}

void GiftScorePresenter::Clear() {
    pending.clear();
    // Cues carry the version they were prepared with, so raising it makes IsCurrent false for
    // every one handed out earlier.
    ++version;
    // Zeroed gates let the first sound and vibration after a clear through at once.
    nextSound = nextAnticipation = nextHaptic = 0;
    for (auto& voice : Voices)
        if (engine::AudioSource* v = voice.get()) v->Stop();
    // The voices are now stopped, not paused. If gameplay is not live, the next Tick sees the
    // mismatch and pauses them again.
    audioPaused = false;
    for (size_t i = 0; i < Receipts.size(); ++i) {
        if (i < receiptAges.size()) receiptAges[i] = 10;
        if (GiftScoreImpactGraphic* receipt = Receipts[i].get()) {
            receipt->ResetEffect();
            receipt->gameObject()->SetActive(false);
        }
    }
    for (auto& popup : Popups)
        if (GiftScorePopup* p = popup.get()) p->Stop();
    std::fill(anchors.begin(), anchors.end(), std::nullopt);
}

// Null stands for an overlay canvas, whose screen points are converted without a camera.
engine::Camera* GiftScorePresenter::CanvasCamera() const {
    const engine::Canvas* c = canvas.get();
    if (!c || c->renderMode() == engine::RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->worldCamera();
}

// Goes from world to screen with the camera that sees the gift, then from screen to local with the
// canvas camera. In a rect 1080 by 1920 centred on its origin, local point (0, 480) gives (0.5,
// 0.75). Points outside the rect give values below 0 or above 1; Position clamps them later. A
// missing or empty rect gives no anchor.
std::optional<glm::vec2> GiftScorePresenter::AnchorOf(const glm::vec3& worldPosition,
                                                      const engine::Camera* sourceCamera) const {
    const engine::RectTransform* r = rect.get();
    if (!r) return std::nullopt;
    const glm::vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(sourceCamera, worldPosition);
    glm::vec2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(r, screen, CanvasCamera(), local))
        return std::nullopt;
    const engine::Rect area = r->rect();
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    return (local - area.min()) / area.size();
}

void GiftScorePresenter::Queue(const LuckyStarScore& score) {
    Enqueue(score, std::nullopt);
}

void GiftScorePresenter::Queue(const LuckyStarScore& score, const glm::vec3& worldPosition,
                               const engine::Camera* sourceCamera) {
    Enqueue(score, AnchorOf(worldPosition, sourceCamera));
}

bool GiftScorePresenter::HasFreePopup() const {
    for (const auto& popup : Popups)
        if (const GiftScorePopup* p = popup.get(); p && !p->Playing()) return true;
    return false;
}

// Two scores without an anchor count as near, one with and one without do not. The difference is
// scaled back to local units first: an offset of (84, 112) is exactly 140 and still matches, (100,
// 100) does not.
bool GiftScorePresenter::Nearby(const std::optional<glm::vec2>& a, const std::optional<glm::vec2>& b) const {
    if (a.has_value() != b.has_value()) return false;
    if (!a) return true;
    const engine::RectTransform* r = rect.get();
    const glm::vec2 size = r ? r->rect().size() : glm::vec2(0);
    const glm::vec2 d = (*a - *b) * size;
    return d.x * d.x + d.y * d.y <= kNearby2;
}

void GiftScorePresenter::Enqueue(const LuckyStarScore& score, std::optional<glm::vec2> anchor) {
    if (!isActiveAndEnabled() || score.Total <= 0) return;
    // Done before any merging, so each boosted score reaches the badge even when it gets no popup
    // of its own.
    if (score.Multiplier > 1 && IsRunning() && engine::Application::isFocused())
        if (AngelStarManager* star = AngelStarManager::Instance(); star && star->IsBoosting())
            if (AngelStarView* view = star->View.get())
                if (LuckyStarHudFeedback* badge = view->HudFeedback.get()) badge->QueueScore();
    // Looks at playing popups only, not at waiting entries, so Tick has to test the room again
    // before it starts one.
    const bool room = HasFreePopup() && HasRoom(anchor);
    if (!room) Receipt(anchor);
    Feedback entry{score, anchor, engine::Time::frameCount()};
    // Without room the score is folded into the oldest entry, the next to be shown, so the list
    // does not grow while popups are busy.
    if (!room && !pending.empty()) {
        pending.front() = pending.front().Combine(entry, true);
        return;
    }
    if (!pending.empty()) {
        Feedback& last = pending.back();
        if (last.Frame == entry.Frame && Nearby(last.Anchor, anchor) && last.Score.CanCombine(score)) {
            last = last.Combine(entry, false);
            return;
        }
    }
    // The list never holds more entries than there are popups; beyond that, scores are folded into
    // the newest entry.
    if (pending.size() < Popups.size())
        pending.push_back(entry);
    else if (!pending.empty())
        pending.back() = pending.back().Combine(entry, true);
}

void GiftScorePresenter::LateUpdate() {
    Tick();
}

void GiftScorePresenter::Tick() {
    const bool running = IsRunning();
    // Equal flags mean the voices are in the wrong state: live but paused, or halted but not yet
    // paused. Pause and UnPause therefore run only on a change.
    if (running == audioPaused) {
        audioPaused = !running;
        for (auto& voice : Voices)
            if (engine::AudioSource* v = voice.get()) audioPaused ? v->Pause() : v->UnPause();
    }
    // Everything below stands still while gameplay is not live: receipts stop ageing and waiting
    // scores stay in the list.
    if (!running) return;

    const float step = engine::Time::deltaTime();
    for (size_t i = 0; i < Receipts.size() && i < receiptAges.size(); ++i) {
        GiftScoreImpactGraphic* receipt = Receipts[i].get();
        if (!receipt || !receipt->gameObject()->activeSelf()) continue;
        receiptAges[i] += step;
        receipt->Sample(receiptAges[i], kReceiptTint, 0.4f, true, {0, 0}, 0);
        if (receiptAges[i] > 0.2f) receipt->gameObject()->SetActive(false);
    }

    // Retried each frame until the dock is found, since the inventory may not exist yet; until
    // then Layout works without it.
    if (!Dock.get())
        if (Inventory* dock = Inventory::Existing())
            if (engine::Transform* slots = dock->slotContainer.get())
                Dock = slots->gameObject()->GetComponent<engine::RectTransform>();

    // Must come before the loop below, because HasRoom and Place use the bounds and scale set
    // here.
    Layout();

    if (anchors.size() != Popups.size()) anchors.resize(Popups.size());
    for (size_t i = 0; i < Popups.size() && !pending.empty(); ++i) {
        GiftScorePopup* popup = Popups[i].get();
        if (!popup || popup->Playing()) continue;
        // Only the front entry is ever tried, so a blocked one holds back those behind it and the
        // order is kept.
        if (!HasRoom(pending.front().Anchor)) continue;
        // A copy, because the erase on the next step would invalidate a reference.
        const Feedback entry = pending.front();
        pending.erase(pending.begin());
        // Set before Place, which reads the anchor from this slot. HasRoom also uses it for later
        // entries while the popup plays.
        anchors[i] = entry.Anchor;
        Place(i);
        popup->Play(entry.Score, this);
    }

    // Entries left over found no popup or no room. They shrink to a single one, and the playing
    // popups are asked on each such frame to make way.
    if (!pending.empty()) {
        if (pending.size() > 1) {
            Feedback folded = pending.front();
            for (size_t i = 1; i < pending.size(); ++i) folded = folded.Combine(pending[i], true);
            pending.assign(1, folded);
        }
        for (auto& popup : Popups)
            if (GiftScorePopup* p = popup.get(); p && p->Playing()) p->ReleaseForTraffic();
    }
}

// Recomputed every frame, so playing popups follow a change of screen, safe area or dock. If a
// corner cannot be converted, the previous bounds stay in force.
void GiftScorePresenter::Layout() {
    const engine::RectTransform* r = rect.get();
    if (!r) return;
    const engine::Camera* cam = CanvasCamera();
    engine::Rect safe = engine::Screen::safeArea();
    if (cam) {
        // The safe area as a share of the screen, inside the camera's pixel rectangle.
        const float sw = static_cast<float>(std::max(engine::Screen::width(), 1));
        const float sh = static_cast<float>(std::max(engine::Screen::height(), 1));
        const engine::Rect px = cam->pixelRect();
        safe = engine::Rect(px.x + safe.x / sw * px.width, px.y + safe.y / sh * px.height,
                            safe.width / sw * px.width, safe.height / sh * px.height);
    }
    glm::vec2 lo, hi;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(r, safe.min(), cam, lo) ||
        !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(r, safe.max(), cam, hi))
        return;
    safeMin = lo;
    safeMax = hi;
    const engine::Rect area = r->rect();
    // The default line takes the highest of its limits: 240 above the safe area's lower edge, 310
    // above the rect's, and 185 above the dock's top.
    bottom = std::max(safeMin.y + 240, area.y + 310);
    if (const engine::RectTransform* dock = Dock.get()) {
        corners = dock->GetWorldCorners();
        // Corner 1 is the upper-left one.
        const glm::vec3 upperLeft = r->InverseTransformPoint(corners[1]);
        bottom = std::max(bottom, upperLeft.y + 185);
    }
    // Shrinks popups on narrow screens and never enlarges them. With a safe width of 516 and a
    // footprint 616 wide, the scale is 480 / 640 = 0.75.
    layoutScale = std::min(1.0f, (safeMax.x - safeMin.x - 36) / (Tuning().Footprint.x + 24));
    for (size_t i = 0; i < Popups.size(); ++i)
        if (const GiftScorePopup* p = Popups[i].get(); p && p->Playing()) Place(i);
}

// The inverse of the last step of AnchorOf.
glm::vec2 GiftScorePresenter::RectPoint(glm::vec2 anchor) const {
    const engine::RectTransform* r = rect.get();
    const engine::Rect area = r ? r->rect() : engine::Rect();
    return area.min() + anchor * area.size();
}

glm::vec2 GiftScorePresenter::Position(const std::optional<glm::vec2>& anchor) const {
    const GiftScoreMotionSettings& s = Tuning();
    const float scale = layoutScale;
    glm::vec2 base = anchor ? RectPoint(*anchor) + glm::vec2(0, s.SourceOffset * scale)
                            : glm::vec2((safeMin.x + safeMax.x) / 2, bottom);
    const glm::vec2 low = safeMin + glm::vec2(s.Footprint.x / 2 * scale, 150 * scale);
    const glm::vec2 high = safeMax - glm::vec2(s.Footprint.x / 2 * scale, 300 * scale);
    // When the area is too small for the margins, in height below 450 times the scale, low exceeds
    // high. std::clamp is undefined for such bounds, so the lower one is taken.
    for (int k = 0; k < 2; ++k) base[k] = low[k] > high[k] ? low[k] : std::clamp(base[k], low[k], high[k]);
    return base;
}

// Compares final positions, after clamping: two distant anchors beyond the same screen edge can
// still collide. A popup blocks only if the centres are closer than the footprint on both axes.
bool GiftScorePresenter::HasRoom(const std::optional<glm::vec2>& anchor) const {
    const GiftScoreMotionSettings& s = Tuning();
    const glm::vec2 at = Position(anchor);
    for (size_t i = 0; i < Popups.size() && i < anchors.size(); ++i) {
        const GiftScorePopup* p = Popups[i].get();
        if (!p || !p->Playing()) continue;
        const glm::vec2 other = Position(anchors[i]);
        if (std::abs(other.x - at.x) < s.Footprint.x * layoutScale &&
            std::abs(other.y - at.y) < s.Footprint.y * layoutScale)
            return false;
    }
    return true;
}

void GiftScorePresenter::Place(size_t index) {
    GiftScorePopup* popup = index < Popups.size() ? Popups[index].get() : nullptr;
    if (!popup) return;
    const GiftScoreMotionSettings& s = Tuning();
    const float scale = layoutScale;
    const glm::vec2 at = Position(index < anchors.size() ? anchors[index] : std::nullopt);
    if (auto* pr = popup->gameObject()->GetComponent<engine::RectTransform>()) {
        pr->SetAnchoredPosition(at);
        pr->SetLocalScale(glm::vec3(scale));
    }
    // Free space on the tighter side, less a margin of 24; the number is centred, so both sides
    // get the same.
    float half = std::min(at.x - safeMin.x, safeMax.x - at.x) - 24;
    const engine::RectTransform* obstacle = ComboObstacle.get();
    const engine::RectTransform* r = rect.get();
    if (obstacle && r && obstacle->gameObject()->activeInHierarchy()) {
        const auto world = obstacle->GetWorldCorners();
        float left = 1e9f, right = -1e9f, lowY = 1e9f, highY = -1e9f;
        for (const glm::vec3& w : world) {
            const glm::vec3 l = r->InverseTransformPoint(w);
            left = std::min(left, l.x), right = std::max(right, l.x);
            lowY = std::min(lowY, l.y), highY = std::max(highY, l.y);
        }
        // The obstacle matters only if it reaches into the band from 100 below to 170 above the
        // popup. When the popup's centre lies within its width, neither branch applies and the
        // space stays as it was.
        const bool overlaps = highY >= at.y - 100 * scale && lowY <= at.y + 170 * scale;
        if (overlaps) {
            if (at.x < left)
                half = std::min(half, left - at.x - 24);
            else if (at.x > right)
                half = std::min(half, at.x - right - 24);
        }
    }
    if (engine::Text* value = popup->Value.get())
        if (engine::RectTransform* vr = value->rectTransform()) {
            // Dividing by the scale and the peak growth, with 15 percent to spare, gives an
            // unscaled width. With half 150, scale 1 and a PeakLimit of 1.2 it is 300 / 1.38,
            // about 217. The small minimum prevents a division by zero.
            const float width =
                std::clamp(2 * half / std::max(scale * s.PeakLimit * 1.15f, 1e-4f), 56.0f, 270.0f);
            vr->SetSizeDelta({width, vr->sizeDelta().y});
        }
}

void GiftScorePresenter::Receipt(const std::optional<glm::vec2>& anchor) {
    if (Receipts.empty()) return;
    if (receiptAges.size() != Receipts.size()) receiptAges.assign(Receipts.size(), 10.0f);
    // Slots are taken in turn, so when more receipts are wanted than exist, the one started
    // longest ago is restarted.
    const size_t i = static_cast<size_t>(receiptIndex++ % static_cast<int>(Receipts.size()));
    GiftScoreImpactGraphic* receipt = Receipts[i].get();
    if (!receipt) return;
    // Uses the raw spot, without the offset and clamping of Position, so the mark sits where the
    // score was made.
    const glm::vec2 at = anchor ? RectPoint(*anchor) : glm::vec2(0, bottom);
    if (auto* rr = receipt->gameObject()->GetComponent<engine::RectTransform>()) {
        rr->SetAnchoredPosition(at);
        rr->SetLocalScale(glm::vec3(0.65f));
    }
    receiptAges[i] = 0;
    receipt->gameObject()->SetActive(true);
    receipt->Sample(0, kReceiptTint, 0.4f, true, {0, 0}, 0);
}

void GiftScorePresenter::PlayCue(int cue, bool anticipation) {
    Audio* audio = Audio::Existing();
    if (!IsRunning() || !audio) return;
    const double now = engine::Time::realtimeSinceStartup();
    // Handled ahead of the audio checks, so vibration works with sound switched off. Cue 3 is
    // light, higher cues are medium, at least 0.24 seconds apart.
    if (!anticipation && cue >= 3 && audio->IsVibrateOn && now >= nextHaptic) {
        nextHaptic = now + 0.24;
        VibrationEffect::Vibrate(cue == 3 ? IOSHapticType::LightImpact : IOSHapticType::MediumImpact);
    }
    if (!audio->IsAudioOn || Voices.empty()) return;
    // Separate gates, so an anticipation sound never swallows the hit that follows it. Real time
    // is used, so the spacing does not depend on the game's time scale.
    double& gate = anticipation ? nextAnticipation : nextSound;
    if (now < gate) return;
    gate = now + (anticipation ? 0.12 : 0.1);
    const GiftScoreMotionSettings& s = Tuning();
    std::shared_ptr<engine::AudioClip> clip;
    if (anticipation)
        clip = s.Anticipation;
    else if (cue == 5)
        clip = s.LuckyHit;
    else if (cue <= 1)
        clip = s.SoftHit;
    else
        clip = s.ComboHit;
    if (!clip) return;
    engine::AudioSource* voice =
        Voices[static_cast<size_t>(voiceIndex++ % static_cast<int>(Voices.size()))].get();
    if (!voice) return;
    static constexpr float kPitch[6] = {1.0f, 1.03f, 1.09f, 1.135f, 1.18f, 0.94f};
    static constexpr float kVolume[6] = {0.25f, 0.36f, 0.36f, 0.36f, 0.36f, 0.48f};
    // Keeps the index inside both six-entry tables whatever cue is passed.
    const int c = std::clamp(cue, 0, 5);
    voice->Stop();
    voice->SetClip(clip);
    voice->SetPitch(anticipation ? 1 + 0.035f * static_cast<float>(cue) : kPitch[c]);
    voice->SetVolume(anticipation ? 0.14f : kVolume[c]);
    voice->Play();
}

}  // namespace game
