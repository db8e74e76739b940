// The pending score cue of one elimination, handed on with the unlimited-mode elimination: the dock
// gives it the world point where the run popped, the star progress gives it the score. The first of
// each is kept; the HUD's score presenter draws the popup once both are known.
#pragma once

#include "game/Level/LuckyStarScore.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {
class Camera;
}

namespace game {

class GiftScoreCue {
  public:
    explicit GiftScoreCue(int version = 0) : version_(version) {}
    virtual ~GiftScoreCue() = default;

    // Records where the popup shows; later calls are ignored.
    void PlayAt(const glm::vec3& worldPosition, const engine::Camera* camera) {
        if (position_) return;
        position_ = worldPosition;
        camera_ = camera;
    }
    [[nodiscard]] const std::optional<glm::vec3>& Position() const { return position_; }
    [[nodiscard]] bool Played() const { return position_.has_value(); }
    [[nodiscard]] const engine::Camera* Camera() const { return camera_; }
    // Records the elimination's score; later calls are ignored.
    void Settle(const LuckyStarScore& score) {
        if (!score_) score_ = score;
    }
    [[nodiscard]] const std::optional<LuckyStarScore>& Score() const { return score_; }
    [[nodiscard]] bool Settled() const { return score_.has_value(); }
    // The presenter's version the cue was prepared for (a cleared presenter drops older cues).
    [[nodiscard]] int Version() const { return version_; }

  private:
    int version_ = 0;
    std::optional<glm::vec3> position_;
    const engine::Camera* camera_ = nullptr;
    std::optional<LuckyStarScore> score_;
};

}  // namespace game
