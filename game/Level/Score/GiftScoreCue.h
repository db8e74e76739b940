// The hand-off of one elimination between the dock and the score popups: the dock gives it the world
// point where the three gifts met (PlayAt), the experience computation gives it the score (Settle).
// They may come in either order; the first of each counts, and once both are known the cue queues the
// score on its presenter, unless the presenter was cleared (a restart or a game end) since it was made.
#pragma once

#include "game/Level/Score/LuckyStarScore.h"

#include "engine/object/Ref.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Camera;
}

namespace game {

class GiftScorePresenter;

class GiftScoreCue {
  public:
    explicit GiftScoreCue(int version = 0) : version_(version) {}
    GiftScoreCue(GiftScorePresenter* presenter, int version);
    virtual ~GiftScoreCue() = default;

    // Where the popup rises from; later calls are ignored.
    void PlayAt(const glm::vec3& worldPosition, const engine::Camera* sourceCamera);
    // The elimination's final score; later calls are ignored.
    void Settle(const LuckyStarScore& score);

    [[nodiscard]] const std::optional<glm::vec3>& Position() const { return position_; }
    [[nodiscard]] bool Played() const { return popped_; }
    [[nodiscard]] const engine::Camera* Camera() const { return camera_; }
    [[nodiscard]] const std::optional<LuckyStarScore>& Score() const { return score_; }
    [[nodiscard]] bool Settled() const { return settled_; }
    // Handed to the presenter (once both halves met and the presenter still wanted it).
    [[nodiscard]] bool Queued() const { return queued_; }
    // The presenter's version the cue was prepared for.
    [[nodiscard]] int Version() const { return version_; }

  private:
    void TryQueue();

    engine::Ref<GiftScorePresenter> presenter_;
    int version_ = 0;
    std::optional<LuckyStarScore> score_;
    std::optional<glm::vec3> position_;
    const engine::Camera* camera_ = nullptr;
    bool settled_ = false, popped_ = false, queued_ = false;
};

}  // namespace game
