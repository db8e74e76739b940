/*
 * Runs a popup's short life from a single age. Play sets the labels and restarts the age, Update
 * feeds frame time to Tick, and Tick either applies the new pose or ends the life and deactivates
 * the object. PoseAt derives the whole look from the age, so Apply (transform and labels) and
 * OnPopulateMesh (stamp) compute it separately and still agree. The rest position is the anchor
 * for the rise and is restored at the end.
 */
#include "game/Level/LuckyStar/LuckyStarScorePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

namespace {

float Clamp01(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

// Runs from 0 to 1 and overshoots on the way, peaking at about 1.1 near t = 0.58 before it
// settles.
float OutBack(float t) {
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

LuckyStarScorePopup::Pose LuckyStarScorePopup::PoseAt(float age, float rise) {
    Pose pose;
    // Outside the life the default pose, with every value zero, means nothing is visible. The end
    // is exclusive, matching the test in Tick.
    if (age < 0 || age >= Lifetime) return pose;
    // The number pops in over 0.18 s.
    pose.scale = age < 0.18f ? OutBack(age / 0.18f) : 1.0f;
    const float life = age / Lifetime;
    // A cubic ease-out, fast at first: at half the life the popup has covered 0.875 of the rise,
    // 61.25 of 70.
    pose.rise = rise * (1 - (1 - life) * (1 - life) * (1 - life));
    // Full until 0.8 s, then gone by the end.
    pose.alpha = 1 - Clamp01((age - 0.8f) / (Lifetime - 0.8f));
    // The stamp comes down from twice its size between 0.15 and 0.35 s.
    if (age >= 0.15f) {
        const float s = Clamp01((age - 0.15f) / 0.2f);
        // Falls from 2.2 to 1, quickest at the start: at age 0.25, s is 0.5 and the scale 1.3.
        // Before 0.15 s it keeps its default 0, which hides both the disc and the digits.
        pose.stampScale = 2.2f - 1.2f * (1 - (1 - s) * (1 - s));
    }
    return pose;
}

void LuckyStarScorePopup::Play(int score, int multiplier) {
    multiplier_ = multiplier;
    if (engine::Text* label = ScoreLabel.get()) label->SetText("+" + std::to_string(score));
    if (engine::Text* label = MultiplierLabel.get()) {
        label->SetText(std::to_string(multiplier));
        label->gameObject()->SetActive(multiplier > 1);
    }
    // During a life the position already contains part of the rise, so it is taken as rest only
    // when idle. Otherwise every replay would start higher than the last.
    if (!playing_) restPosition_ = transform()->localPosition();
    transform()->SetLocalPosition(restPosition_);
    age_ = 0;
    playing_ = true;
    gameObject()->SetActive(true);
    // Applied at once, so the popup does not show the pose left from its previous life until the
    // next tick.
    Apply();
}

void LuckyStarScorePopup::Update() {
    if (playing_) Tick(engine::Time::deltaTime());
}

void LuckyStarScorePopup::Tick(float dt) {
    if (!playing_) return;
    // A negative step counts as zero; the age never runs backwards.
    age_ += std::max(0.0f, dt);
    if (age_ >= Lifetime) {
        playing_ = false;
        // Back to rest before the object goes inactive, because the next Play reads its rest
        // position from here.
        transform()->SetLocalPosition(restPosition_);
        gameObject()->SetActive(false);
        return;
    }
    Apply();
}

void LuckyStarScorePopup::Apply() {
    const Pose pose = PoseAt(age_, Rise);
    transform()->SetLocalScale(glm::vec3(pose.scale, pose.scale, 1));
    transform()->SetLocalPosition(restPosition_ + glm::vec3(0, pose.rise, 0));
    // This replaces the labels' own alpha, so a translucent label colour set elsewhere does not
    // survive.
    for (engine::Text* label : {ScoreLabel.get(), MultiplierLabel.get()})
        if (label) label->SetColor(label->color().WithAlpha(pose.alpha));
    if (engine::Text* label = MultiplierLabel.get())
        label->transform()->SetLocalScale(glm::vec3(pose.stampScale, pose.stampScale, 1));
    // The stamp's size and alpha are baked into vertices, so each change of age needs a rebuild.
    SetVerticesDirty();
}

glm::vec2 LuckyStarScorePopup::StampCentre() const {
    const engine::RectTransform* rt = rectTransform();
    const engine::Rect r = rt ? rt->rect() : engine::Rect(0, 0, 0, 0);
    // At the right end of the popup, the height of the popup across.
    return {r.x + r.width - r.height * 0.5f, r.y + r.height * 0.5f};
}

void LuckyStarScorePopup::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    // The mesh was cleared above, so returning here also removes a stamp left from an earlier,
    // higher multiplier.
    if (!playing_ || multiplier_ <= 1) return;
    const Pose pose = PoseAt(age_, Rise);
    if (pose.stampScale <= 0 || pose.alpha <= 0) return;
    const engine::RectTransform* rt = rectTransform();
    const float height = rt ? rt->rect().height : 0;
    // For a popup 60 high the landed stamp has a radius of 27. The popup's own scale applies on
    // top through the transform.
    const float radius = 0.45f * height * pose.stampScale;
    const glm::vec2 centre = StampCentre();
    const engine::Color tint = color();
    const engine::Color disc(StampColor.r * tint.r, StampColor.g * tint.g, StampColor.b * tint.b,
                             StampColor.a * tint.a * pose.alpha);
    // The disc: a fan about its centre, the rim a little darker.
    const int first = vh.currentVertCount();
    vh.AddVert(glm::vec3(centre, 0), disc, {0.5f, 0.5f});
    const engine::Color rim(disc.r * 0.85f, disc.g * 0.85f, disc.b * 0.85f, disc.a);
    for (int i = 0; i < DiscSegments; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / DiscSegments;
        const glm::vec2 p = centre + radius * glm::vec2(std::cos(a), std::sin(a));
        vh.AddVert(glm::vec3(p, 0), rim, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    // The modulo closes the fan: the last triangle, i = 23, joins rim vertex 24 back to rim vertex
    // 1.
    for (int i = 0; i < DiscSegments; ++i)
        vh.AddTriangle(first, first + 1 + i, first + 1 + (i + 1) % DiscSegments);
    // The cross: two bars at ±45 degrees in the disc's left half (the digits stand in its right half).
    const glm::vec2 at = centre + glm::vec2(-0.38f * radius, 0);
    const float half = 0.26f * radius, thick = 0.08f * radius;
    const engine::Color cross(CrossColor.r * tint.r, CrossColor.g * tint.g, CrossColor.b * tint.b,
                              CrossColor.a * tint.a * pose.alpha);
    // Each bar is a quad with four vertices of its own, added after the disc so that it lies on
    // top. StampVertices counts these eight along with the disc's 25, so it must follow any change
    // of shape.
    for (int bar = 0; bar < 2; ++bar) {
        const glm::vec2 along =
            bar == 0 ? glm::vec2(0.70710678f, 0.70710678f) : glm::vec2(0.70710678f, -0.70710678f);
        const glm::vec2 across(-along.y, along.x);
        const int q = vh.currentVertCount();
        vh.AddVert(glm::vec3(at - along * half - across * thick, 0), cross, {0, 0});
        vh.AddVert(glm::vec3(at - along * half + across * thick, 0), cross, {0, 1});
        vh.AddVert(glm::vec3(at + along * half + across * thick, 0), cross, {1, 1});
        vh.AddVert(glm::vec3(at + along * half - across * thick, 0), cross, {1, 0});
        vh.AddTriangle(q, q + 1, q + 2);
        vh.AddTriangle(q + 2, q + 3, q);
    }
}

}  // namespace game
