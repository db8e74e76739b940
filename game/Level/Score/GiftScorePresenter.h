// The HUD's score feedback of eliminations: a small pool of score popups placed over the level, the
// merge of eliminations of one frame at one spot, a queue for what cannot be shown yet (folded into
// one aggregate when it backs up), small receipts where a waiting score was made, the score sounds and
// haptics, and the lucky-star badge's pulse for boosted scores. Popups and sounds freeze while
// gameplay is not live.
#pragma once

#include "game/Level/Score/GiftScoreCue.h"
#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScorePopup.h"
#include "game/Level/Score/GiftScoreMotionSettings.h"
#include "game/Level/Director/LevelCompleteStatus.h"
#include "game/Level/Score/LuckyStarScore.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class GamePanel;

class GiftScorePresenter : public engine::ComponentBase<GiftScorePresenter> {
  public:
    struct Feedback {
        LuckyStarScore Score;
        std::optional<glm::vec2> Anchor;
        std::int64_t Frame = 0;
        [[nodiscard]] Feedback Combine(const Feedback& other, bool aggregate) const;
    };

    GiftScorePresenter();
    // A copy takes the editor fields and starts with nothing pending.
    GiftScorePresenter(const GiftScorePresenter& other);
    ~GiftScorePresenter() override;

    std::vector<engine::Ref<GiftScorePopup>> Popups;
    std::shared_ptr<GiftScoreMotionSettings> Settings = std::make_shared<GiftScoreMotionSettings>();
    std::vector<engine::Ref<engine::AudioSource>> Voices;
    std::vector<engine::Ref<GiftScoreImpactGraphic>> Receipts;
    engine::Ref<engine::RectTransform> Dock;
    engine::Ref<engine::RectTransform> ComboObstacle;

    // A new cue for one elimination, bound to the current version.
    [[nodiscard]] std::shared_ptr<GiftScoreCue> Prepare();
    // A score without a place on screen: shown on the default line.
    void Queue(const LuckyStarScore& score);
    // A score at a world point seen by `sourceCamera`.
    void Queue(const LuckyStarScore& score, const glm::vec3& worldPosition,
               const engine::Camera* sourceCamera);
    // Forgets everything pending and stops every popup, voice and receipt; older cues are dropped.
    void Clear();

    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] bool IsCurrent(int cueVersion) const;
    // The sound and haptic of a popup event (cue 0..5; anticipation: a badge comes into view).
    void PlayCue(int cue, bool anticipation);

    [[nodiscard]] int Version() const { return version; }
    [[nodiscard]] const std::vector<Feedback>& Pending() const { return pending; }
    [[nodiscard]] const std::vector<std::optional<glm::vec2>>& Anchors() const { return anchors; }
    [[nodiscard]] float Bottom() const { return bottom; }
    [[nodiscard]] float LayoutScale() const { return layoutScale; }
    [[nodiscard]] const std::vector<float>& ReceiptAges() const { return receiptAges; }
    [[nodiscard]] bool AudioPaused() const { return audioPaused; }
    // Where a popup of that anchor stands, in the presenter's local space.
    [[nodiscard]] glm::vec2 Position(const std::optional<glm::vec2>& anchor) const;
    [[nodiscard]] bool HasRoom(const std::optional<glm::vec2>& anchor) const;
    // The normalised anchor of a world point.
    [[nodiscard]] std::optional<glm::vec2> AnchorOf(const glm::vec3& worldPosition,
                                                    const engine::Camera* sourceCamera) const;
    // The frame's work (run after every other update of the frame; tests call it directly).
    void Tick();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Enqueue(const LuckyStarScore& score, std::optional<glm::vec2> anchor);
    [[nodiscard]] bool Nearby(const std::optional<glm::vec2>& a, const std::optional<glm::vec2>& b) const;
    [[nodiscard]] bool HasFreePopup() const;
    void Layout();
    void Place(size_t index);
    void Receipt(const std::optional<glm::vec2>& anchor);
    void HandleGameOver(bool isFinal);
    void HandleGameComplete(LevelCompleteStatus status);
    [[nodiscard]] engine::Camera* CanvasCamera() const;
    [[nodiscard]] glm::vec2 RectPoint(glm::vec2 anchor) const;
    [[nodiscard]] const GiftScoreMotionSettings& Tuning() const;

    std::vector<Feedback> pending;
    std::vector<std::optional<glm::vec2>> anchors;
    engine::Ref<GamePanel> panel;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Canvas> canvas;
    std::array<glm::vec3, 4> corners{};
    double nextSound = 0, nextAnticipation = 0, nextHaptic = 0;
    int voiceIndex = 0, receiptIndex = 0;
    bool audioPaused = false;
    std::vector<float> receiptAges;
    int version = 0;
    glm::vec2 safeMin{0}, safeMax{0};
    float bottom = 0;
    float layoutScale = 1;
    mutable std::int64_t runningFrame_ = -1;
    mutable bool running_ = false;
};

}  // namespace game
