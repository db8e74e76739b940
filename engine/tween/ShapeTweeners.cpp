/*
 * Computes the values of punches, shakes, jumps and paths and writes them through a setter.
 * Startup reads the start value through the getter and prepares what ApplyAt needs: the offset
 * list, the end point or the length table, so it has to run first. ApplyAt turns the position into
 * a fraction of the duration, eases it, builds the value, rounds it if snapping is set and hands
 * it to the setter. A duration of zero counts as finished at once.
 */
#include "engine/tween/ShapeTweeners.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::detail {
namespace {

// One generator for all shakes, seeded on first use, so shakes differ from run to run.
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
float RandomRange(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(Rng());
}

}  // namespace

WaypointTweener::WaypointTweener(Vec3Getter get, Vec3Setter set, Maker makeOffsets, float seconds)
    : getter_(std::move(get)), setter_(std::move(set)), make_(std::move(makeOffsets)) {
    duration = seconds;
}

void WaypointTweener::Startup() {
    start_ = getter_();
    offsets_.clear();
    offsets_.push_back(glm::vec3(0));
    // The maker runs here and not at construction, so random offsets are drawn anew at each
    // startup.
    for (const auto& o : make_()) offsets_.push_back(o);
    // Guarantees at least two offsets and a zero at the end. ApplyAt needs one segment or more,
    // since segments - 1 would wrap around at none.
    if (offsets_.size() < 2 || offsets_.back() != glm::vec3(0)) offsets_.push_back(glm::vec3(0));
}

void WaypointTweener::ApplyAt(double position, int) {
    float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    // Clamped because an overshooting ease would index outside the offsets.
    float e = std::clamp(EaseAt(fraction), 0.0f, 1.0f);
    const std::size_t segments = offsets_.size() - 1;
    float x = e * static_cast<float>(segments);
    // With 5 offsets there are 4 segments: e = 0.6 gives x = 2.4, so the value is 0.4 of the way
    // from offset 2 to offset 3. At e = 1 the index stays at 3 and f becomes 1, which lands on the
    // last offset.
    std::size_t i = std::min(static_cast<std::size_t>(x), segments - 1);
    float f = x - static_cast<float>(i);
    glm::vec3 offset = offsets_[i] + (offsets_[i + 1] - offsets_[i]) * f;
    glm::vec3 v = start_ + offset;
    if (snapping) v = glm::round(v);
    setter_(v);
}

std::vector<glm::vec3> PunchOffsets(const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // Vibrato is a count per second, with at least two swings however short the tween is.
    int n = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * std::max(duration, 0.1f))));
    std::vector<glm::vec3> out;
    out.reserve(n + 1);
    for (int k = 0; k < n; ++k) {
        float decay = 1.0f - static_cast<float>(k) / n;
        // Even swings go out and odd ones back. Vibrato 10 over 0.4 seconds with elasticity 0.5
        // gives the factors 1, -0.375, 0.5, -0.125 and the closing 0.
        out.push_back(k % 2 == 0 ? punch * decay : -punch * (decay * elasticity));
    }
    out.push_back(glm::vec3(0));
    return out;
}

std::vector<glm::vec3> ShakeOffsets(const glm::vec3& strength, float duration, int vibrato, float randomness,
                                    bool fadeOut) {
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    int n = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * std::max(duration, 0.1f))));
    // Without strength on z the directions are drawn as angles in the xy plane; otherwise they are
    // drawn in space.
    const bool flat = strength.z == 0.0f;
    std::vector<glm::vec3> out;
    out.reserve(n + 1);
    float angle = RandomRange(0.0f, 360.0f);
    glm::vec3 dir(1, 0, 0);
    for (int k = 0; k < n; ++k) {
        float magnitude = fadeOut ? 1.0f - static_cast<float>(k) / n : 1.0f;
        if (flat) {
            // Half a turn from the previous direction plus the random part: randomness 0 swings
            // back and forth on one line, 180 allows any direction.
            if (k > 0) angle = angle - 180.0f + RandomRange(-randomness, randomness);
            float r = glm::radians(angle);
            dir = glm::vec3(std::cos(r), std::sin(r), 0);
        } else {
            // Roughly opposite the previous direction, spread by the randomness.
            glm::vec3 random(RandomRange(-1, 1), RandomRange(-1, 1), RandomRange(-1, 1));
            if (glm::length(random) < 1e-4f) random = glm::vec3(0, 1, 0);
            // Grows from 0 at randomness 0, an exact reversal, to 1 at 180 degrees.
            float spread = std::sin(glm::radians(randomness) / 2);
            glm::vec3 next = k == 0 ? random : -dir + glm::normalize(random) * spread * 2.0f;
            // The reversed direction and the random part can cancel out, and a vector of zero
            // length cannot be normalized.
            if (glm::length(next) < 1e-4f) next = glm::normalize(random);
            dir = glm::normalize(next);
        }
        // The direction has length 1 before each axis is scaled by its own strength.
        out.push_back(dir * strength * magnitude);
    }
    out.push_back(glm::vec3(0));
    return out;
}

JumpTweener::JumpTweener(Vec3Getter get, Vec3Setter set, glm::vec3 end, float power, int jumps, float seconds)
    : getter_(std::move(get)), setter_(std::move(set)), end_(end), power_(power), jumps_(std::max(1, jumps)) {
    duration = seconds;
}

void JumpTweener::Startup() {
    start_ = getter_();
    // Clearing the flag keeps the start from being added to the end a second time.
    if (relative) end_ += start_, relative = false;
}

void JumpTweener::ApplyAt(double position, int) {
    float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    float e = EaseAt(fraction);
    // The ease shapes the move from start to end, while the hops below follow the plain fraction
    // and stay evenly timed.
    glm::vec3 v = start_ + (end_ - start_) * e;
    // Each hop is a parabola over an equal share of the time, peaking at `power`.
    float hop = fraction * jumps_;
    // With 2 jumps, a fraction of 0.25 gives hop 0.5 and f 0.5, and 4 * 0.5 * 0.5 = 1 puts the
    // first peak at full power.
    float f = hop - std::floor(hop);
    if (fraction >= 1.0f) f = 0;
    v.y += power_ * 4.0f * f * (1.0f - f);
    if (snapping) v = glm::round(v);
    setter_(v);
}

PathTweener::PathTweener(Vec3Getter get, Vec3Setter set, std::vector<glm::vec3> points, PathType type,
                         bool closed, float seconds)
    : getter_(std::move(get)),
      setter_(std::move(set)),
      points_(std::move(points)),
      type_(type),
      closed_(closed) {
    duration = seconds;
}

glm::vec3 PathTweener::SegmentPoint(std::size_t s, float t) const {
    const std::size_t n = points_.size();
    auto at = [&](long i) -> const glm::vec3& {
        // Wraps in both directions: with 4 points, index -1 is point 3 and index 4 is point 0.
        if (closed_) return points_[static_cast<std::size_t>((i % static_cast<long>(n) + n) % n)];
        // An open path repeats its end points as the missing neighbours of the first and last
        // segment.
        return points_[static_cast<std::size_t>(std::clamp<long>(i, 0, static_cast<long>(n) - 1))];
    };
    const long i = static_cast<long>(s);
    const glm::vec3& p1 = at(i);
    const glm::vec3& p2 = at(i + 1);
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * t;
    const glm::vec3& p0 = at(i - 1);
    const glm::vec3& p3 = at(i + 2);
    float t2 = t * t, t3 = t2 * t;
    // The curve runs through p1 at t = 0 and p2 at t = 1; p0 and p3 just shape the bend.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

void PathTweener::Startup() {
    glm::vec3 start = getter_();
    if (relative) {
        for (auto& p : points_) p += start;
        relative = false;
    }
    points_.insert(points_.begin(), start);
    // A closed path has one more segment, from the last point back to the start.
    const std::size_t segments = closed_ ? points_.size() : points_.size() - 1;
    table_.assign(1, 0.0f);
    glm::vec3 prev = points_.front();
    length_ = 0;
    for (std::size_t s = 0; s < segments; ++s) {
        for (int k = 1; k <= samplesPerSegment_; ++k) {
            glm::vec3 p = SegmentPoint(s, static_cast<float>(k) / samplesPerSegment_);
            length_ += glm::length(p - prev);
            table_.push_back(length_);
            prev = p;
        }
    }
}

glm::vec3 PathTweener::PointAt(float share) const {
    // Before Startup, or without a second point, there is no length to walk along.
    if (points_.size() < 2 || table_.size() < 2) return points_.empty() ? glm::vec3(0) : points_.front();
    share = std::clamp(share, 0.0f, 1.0f);
    float want = share * length_;
    // Finds the first sample at or beyond the wanted length; the place between it and the sample
    // before is then blended. Two straight segments of 10 and a share of 0.75 want 15, which is
    // sample 36 of 48, so segment 1 at t = 0.5.
    auto it = std::lower_bound(table_.begin(), table_.end(), want);
    std::size_t k = static_cast<std::size_t>(std::max<long>(1, it - table_.begin()));
    k = std::min(k, table_.size() - 1);
    float a = table_[k - 1], b = table_[k];
    // Samples at the same place have equal lengths, which would divide by zero.
    float f = b > a ? (want - a) / (b - a) : 0.0f;
    float sample = (static_cast<float>(k - 1) + f);
    std::size_t segment = std::min(static_cast<std::size_t>(sample / samplesPerSegment_),
                                   (table_.size() - 1) / samplesPerSegment_ - 1);
    float t = sample / samplesPerSegment_ - static_cast<float>(segment);
    return SegmentPoint(segment, t);
}

void PathTweener::ApplyAt(double position, int) {
    float fraction = duration > 0 ? static_cast<float>(position / duration) : 1.0f;
    glm::vec3 v = PointAt(EaseAt(fraction));
    if (snapping) v = glm::round(v);
    setter_(v);
}

}  // namespace engine::detail
