// Tweens whose value follows a shape rather than a blend of two ends: punches and shakes (offsets
// through waypoints that end back at the start), jumps (hops over a move) and paths (Catmull-Rom
// through points, open or closed, at an even speed).
#pragma once

#include "engine/tween/TweenCore.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

enum class PathType { Linear, CatmullRom };

namespace detail {

using Vec3Getter = std::function<glm::vec3()>;
using Vec3Setter = std::function<void(const glm::vec3&)>;

// Moves through offsets from the start value, each reached after an equal share of the time; the
// last offset is zero, so the value ends where it began.
class WaypointTweener : public TweenCore {
  public:
    using Maker = std::function<std::vector<glm::vec3>()>;
    WaypointTweener(Vec3Getter get, Vec3Setter set, Maker makeOffsets, float seconds);

  protected:
    void Startup() override;
    void ApplyAt(double position, int loopIndex) override;

  private:
    Vec3Getter getter_;
    Vec3Setter setter_;
    Maker make_;
    std::vector<glm::vec3> offsets_;  // offsets_[0] is the start (zero)
    glm::vec3 start_{0};
};

// Offsets of a punch: out to `punch`, back past the start by `elasticity` of the way, shrinking.
std::vector<glm::vec3> PunchOffsets(const glm::vec3& punch, float duration, int vibrato, float elasticity);
// Offsets of a shake: random directions (each turned about half a turn, give or take `randomness`
// degrees, from the one before), scaled per axis by `strength`, shrinking to zero with fadeOut.
std::vector<glm::vec3> ShakeOffsets(const glm::vec3& strength, float duration, int vibrato, float randomness,
                                    bool fadeOut);

class JumpTweener : public TweenCore {
  public:
    JumpTweener(Vec3Getter get, Vec3Setter set, glm::vec3 end, float power, int jumps, float seconds);

  protected:
    void Startup() override;
    void ApplyAt(double position, int loopIndex) override;

  private:
    Vec3Getter getter_;
    Vec3Setter setter_;
    glm::vec3 start_{0}, end_;
    float power_;
    int jumps_;
};

class PathTweener : public TweenCore {
  public:
    PathTweener(Vec3Getter get, Vec3Setter set, std::vector<glm::vec3> points, PathType type, bool closed,
                float seconds);

    // The point at a share of the path's length (for tests and look-ahead).
    glm::vec3 PointAt(float share) const;
    float length() const { return length_; }

  protected:
    void Startup() override;
    void ApplyAt(double position, int loopIndex) override;

  private:
    glm::vec3 SegmentPoint(std::size_t segment, float t) const;

    Vec3Getter getter_;
    Vec3Setter setter_;
    std::vector<glm::vec3> points_;  // the start is prepended at startup
    PathType type_;
    bool closed_;
    std::vector<float> table_;  // cumulative length at each sample
    int samplesPerSegment_ = 24;
    float length_ = 0;
};

}  // namespace detail
}  // namespace engine
