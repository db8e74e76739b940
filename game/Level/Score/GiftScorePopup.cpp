/*
 * Plays one gift score popup: the number pops in, reward badges fly into it and raise it step by
 * step, then the signed total settles, shines and fades. Play turns a settlement into reward
 * order, timeline and a paused tween sequence. Advance then moves the popup clock, poses the
 * sequence at that time and calls Render, which fires each one-off event behind its own flag and
 * computes the flash, inflation, sweep and fade from the clock. The sequence must be posed before
 * Render, because the effects read the positions and scales it sets.
 */
#include "game/Level/Score/GiftScorePopup.h"

#include "game/Level/Score/ComboScoreFeedback.h"
#include "game/Level/Score/GiftScoreImpactGraphic.h"
#include "game/Level/Score/GiftScoreParticles.h"
#include "game/Level/Score/GiftScorePresenter.h"
#include "game/Locale/LocaleManager.h"

#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

namespace {

constexpr float kPi = glm::pi<float>();
// Share of the contact time spent before a badge starts its flight. BuildMotion places the flight
// tween with it and RenderImpact opens the trail window with it, so both must use this same value.
constexpr float kWindupShare = 0.7222222f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Smoothstep(float x) {
    x = Clamp01(x);
    return x * x * (3 - 2 * x);
}

engine::Color TowardsWhite(const engine::Color& c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// "0.##" in the invariant culture: at most two decimals, no trailing zeros, a point.
std::string TwoDecimals(float value) {
    // Two fixed decimals guarantee a point, so stripping zeros stops there and cannot eat whole
    // digits: 2.50 becomes 2.5, and 100.00 becomes 100 once the point is dropped too.
    std::string s = fmt::format("{:.2f}", static_cast<double>(value));
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value rounds to -0.00 and is stripped to -0.
    if (s == "-0") s = "0";
    return s;
}

bool ChineseLocale() {
    const std::string& code = LocaleManager::CurrentLocale();
    // Matches on the first two letters in either case, so zh, ZH-TW and zh_CN all count. The cast
    // matters because tolower is undefined for negative char values.
    return code.size() >= 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'z' &&
           std::tolower(static_cast<unsigned char>(code[1])) == 'h';
}

void SetAnchored(engine::RectTransform* rect, glm::vec2 p) {
    if (rect) rect->SetAnchoredPosition(p);
}

}  // namespace

// Without assigned settings, one shared default instance is used, so callers never handle null.
const GiftScoreMotionSettings& GiftScorePopup::Tuning() const {
    static const GiftScoreMotionSettings defaults;
    return Settings ? *Settings : defaults;
}

// Takes the digits without the leading hash. Text that does not parse gives a fully transparent
// colour rather than an error.
engine::Color GiftScorePopup::Hex(const std::string& value) {
    return engine::Color::Parse("#" + value).value_or(engine::Color::clear());
}

// The number shown before any reward lands. A capped score starts at its capped value already,
// which is why a favourite reward on it has nothing left to add.
int GiftScorePopup::BaseNumber() const {
    if (score.IsAggregate) return score.Total;
    if (score.HitCap) return score.AfterCap;
    return score.BaseValue * score.Count;
}

// The running number once this reward has landed. With the cap hit, Favorite returns the same
// AfterCap as BaseNumber, so Play marks that reward as not effective.
int GiftScorePopup::RewardNumber(Reward reward) const {
    switch (reward) {
        case Reward::Favorite:
            return score.HitCap ? score.AfterCap : score.BeforeCap;
        case Reward::Combo:
            return score.Combo;
        case Reward::Lucky:
            return score.Total;
    }
    return score.Total;
}

// Lower bounds are inclusive: a ratio of exactly 1.5 is tier 1, 2 is tier 2, and 3 or more is tier
// 3.
int GiftScorePopup::GrowthTier(float ratio) {
    if (ratio < 1.5f) return 0;
    if (ratio < 2) return 1;
    if (ratio < 3) return 2;
    return 3;
}

// Scale at which the number rests after reward i. It compares with the base number, not the
// previous one, so the size reflects the total gain: base 100 and reward number 250 give 2.5 and a
// scale of 1.5. A base of zero is treated as 1 to avoid dividing by zero.
float GiftScorePopup::Rest(int i) const {
    const float r = static_cast<float>(RewardNumber(rewards[static_cast<size_t>(i)])) /
                    static_cast<float>(std::max(BaseNumber(), 1));
    if (r < 1.5f) return 1.14f;
    if (r < 2) return 1.3f;
    if (r < 3) return 1.5f;
    if (r < 5) return 1.75f;
    return 1.95f;
}

// Cue 0 belongs to the popup's start in Play. Combo takes 2, 3 or 4 by level, and level 0 shares
// cue 2 with level 1.
int GiftScorePopup::Cue(Reward reward) const {
    switch (reward) {
        case Reward::Favorite:
            return 1;
        case Reward::Lucky:
            return 5;
        case Reward::Combo:
            return score.ComboLevel <= 1 ? 2 : (score.ComboLevel == 2 ? 3 : 4);
    }
    return 0;
}

float GiftScorePopup::InflationStrength() const {
    return Clamp01(0.5f * impactStrength);
}

// Stays 0.02 s under RewardDuration, the time the timeline grants each reward. InsertImpact spends
// the first 0.095 s on fixed keys, so the result has to be longer than that.
float GiftScorePopup::ImpactDuration() const {
    return std::min(0.26f, Tuning().RewardDuration - 0.02f);
}

// Can drop suddenly, since ReleaseForTraffic may pull fadeAt forward.
float GiftScorePopup::Remaining() const {
    return std::max(0.0f, fadeAt + Tuning().FadeDuration - elapsed);
}

// The number on display just before reward i lands. Valid for i from 0 to rewardCount - 1.
int GiftScorePopup::PreviousNumber(int i) const {
    return i == 0 ? BaseNumber() : RewardNumber(rewards[static_cast<size_t>(i - 1)]);
}

engine::Color GiftScorePopup::BadgeColor(Reward reward) const {
    switch (reward) {
        case Reward::Lucky:
            return Hex("FFF1DB");
        case Reward::Combo:
            return Hex("FF9ADA");
        case Reward::Favorite:
            return {1, 0.65f, 0.8f, 1};
    }
    return engine::Color::white();
}

void GiftScorePopup::SetNumber(const std::string& text) {
    if (engine::Text* value = Value.get()) value->SetText(text);
}

void GiftScorePopup::PlayCue(int cue, bool anticipation) {
    if (GiftScorePresenter* presenter = owner.get()) presenter->PlayCue(cue, anticipation);
}

// Starts the popup afresh, even in the middle of an earlier run. Stop must come first because it
// kills the old sequence and hides the object, and hiding it runs OnDisable, which would also kill
// a newly built sequence. The score has to be stored before any of the number helpers is called.
void GiftScorePopup::Play(const LuckyStarScore& settlement, GiftScorePresenter* presenter) {
    Stop();
    const GiftScoreMotionSettings& s = Tuning();
    owner = presenter;
    score = settlement;
    elapsed = 0;
    // The flash strength lies between 0 and 1, so -1 forces the first RenderImpact to write the
    // gradient.
    lastFlash = -1;
    // Ten seconds before the popup's start puts every impact window in the past, so no flash,
    // inflation or glow shows before the first hit.
    impulseAt = sparkAt = -10;
    finalized = crowded = sweepPrepared = heartBurst = false;
    rewardCount = 0;
    impactStrength = 0;
    starMagnitude = 0;
    burstTier = 0;
    impactPoint = {12, 70};
    if (GiftScoreParticles* particles = Particles.get()) particles->ResetEffect();

    // Pose.
    if (engine::CanvasGroup* fade = Fade.get()) fade->SetAlpha(1);
    if (engine::RectTransform* motion = Motion.get()) {
        motion->SetAnchoredPosition({0, 0});
        motion->SetLocalScale({1, 1, 1});
        motion->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    if (engine::Text* value = Value.get()) {
        if (auto* rect = value->rectTransform()) rect->SetAnchoredPosition({0, 24});
        value->transform()->SetLocalScale(glm::vec3(0.35f));
        value->SetColor(engine::Color::white());
    }
    if (engine::Text* equation = Equation.get()) equation->transform()->SetLocalScale({1, 1, 1});

    // Texts.
    if (engine::Text* equation = Equation.get()) {
        std::string text;
        // The two parts can appear together: a capped aggregate reads TOTAL MAX.
        if (score.IsAggregate) text = ChineseLocale() ? "合计 " : "TOTAL ";
        if (score.HitCap) text += "<color=#FFE49C><b>MAX</b></color>";
        equation->SetText(text);
    }
    if (engine::Text* label = FavoriteLabel.get())
        label->SetText("×" + std::to_string(score.FavoriteMultiplier));
    if (engine::Text* label = LuckyLabel.get()) label->SetText("×" + std::to_string(score.Multiplier));
    if (engine::Text* label = ComboLabel.get())
        label->SetText(score.ComboMultiplier == 1.0f ? "" : "×" + TwoDecimals(score.ComboMultiplier));

    // Combo face and marks.
    const int level = score.ComboLevel;
    if (engine::Image* face = ComboFace.get())
        face->SetColor(Hex(level == 2 ? "F52CBB" : (level == 1 ? "DB71AB" : "BD238F")));
    // Lights the first marks up to the combo level: level 2 shows marks 0 and 1, level 0 shows
    // none.
    for (size_t i = 0; i < ComboMarks.size(); ++i)
        if (engine::GameObject* mark = ComboMarks[i].get()) mark->SetActive(static_cast<int>(i) < level);
    // Only styles 0 to 3 follow the combo level. Styles 4 and 5 are applied later by ApplyReward.
    SetStyle(std::clamp(level, 0, 3));
    SetNumber(std::to_string(BaseNumber()));

    // Badges.
    std::array<bool, 3> shown{};
    // Slots follow the Reward values: favourite 0, combo 1, lucky 2. An aggregate shows no badges
    // and plays no rewards.
    if (!score.IsAggregate) {
        shown[0] = score.FavoriteMultiplier > 1;
        // Wider than the test for a combo reward below: a level with a multiplier of 1 gets a
        // badge and a place in the row, but no flight. Render simply shows it at the final number.
        shown[1] = level >= 1 || score.ComboMultiplier != 1.0f;
        shown[2] = score.Multiplier >= 2;
    }
    const int n = static_cast<int>(shown[0]) + static_cast<int>(shown[1]) + static_cast<int>(shown[2]);
    int before = 0;
    for (int b = 0; b < 3; ++b) {
        const size_t bi = static_cast<size_t>(b);
        // Centres the visible badges 116 units apart: three park at -116, 0 and 116, two at -58
        // and 58, one at 0. BuildMotion may raise the height for badges that play a reward.
        parked[bi] = {(static_cast<float>(before) - static_cast<float>(n - 1) / 2) * 116, 126};
        if (shown[bi]) ++before;
        starts[bi] = {b == 0 ? -116.0f : 124.0f, b == 2 ? 174.0f : 164.0f};
        // Clears all three entries at once. From here on these flags and growth are indexed by
        // play order, while parked, starts and Badges are indexed by Reward value, so the two
        // kinds of index must not be mixed.
        contacted[bi] = anticipated[bi] = effective[bi] = echoed[bi] = false;
        growth[bi] = 1;
        if (engine::RectTransform* badge = Badges[bi].get()) {
            badge->SetAnchoredPosition(starts[bi]);
            badge->SetLocalScale(glm::vec3(0.35f));
            badge->SetLocalRotation(glm::quat(1, 0, 0, 0));
            badge->gameObject()->SetActive(false);
        }
    }

    // Rewards in play order.
    if (shown[0]) rewards[static_cast<size_t>(rewardCount++)] = Reward::Favorite;
    if (!score.IsAggregate && score.ComboMultiplier != 1.0f)
        rewards[static_cast<size_t>(rewardCount++)] = Reward::Combo;
    if (shown[2]) rewards[static_cast<size_t>(rewardCount++)] = Reward::Lucky;
    for (int i = 0; i < rewardCount; ++i) {
        const int next = RewardNumber(rewards[static_cast<size_t>(i)]);
        const int previous = PreviousNumber(i);
        // A reward is effective only if it raises the number. Others still fly their badge, but
        // cause no impact, burst or landing cue.
        effective[static_cast<size_t>(i)] = next > previous;
        // Growth is relative to the previous number: 200 to 300 gives 1.5, whatever the base was.
        growth[static_cast<size_t>(i)] = static_cast<float>(next) / static_cast<float>(std::max(previous, 1));
    }

    if (engine::Image* glow = Glow.get()) glow->SetColor(engine::Color::clear());
    if (GiftScoreImpactGraphic* impact = Impact.get()) impact->ResetEffect();

    // Timeline.
    finalAt = s.Entry + s.RewardDuration * static_cast<float>(rewardCount);
    float hold = rewardCount == 0 ? s.NormalHold : (rewardCount == 3 ? s.FullHold : s.RewardHold);
    // With one or two rewards including a favourite, the hold is at least FavoriteHold. Three
    // rewards keep FullHold.
    if (rewardCount > 0 && rewardCount < 3 && shown[0]) hold = std::max(hold, s.FavoriteHold);
    // The hold already includes the sweep and its advance, so both are subtracted. If the hold is
    // too short for them, the sweep starts as soon as the final number has settled.
    sweepAt = finalAt + s.FinalSettle + std::max(0.0f, hold - s.SweepDuration - s.SweepAdvance);
    fadeAt = sweepAt + s.SweepDuration;

    // Needs the reward order, effective flags, growth and finalAt worked out above. Posing and
    // rendering time 0 afterwards clears whatever the last run left on screen.
    BuildMotion();
    gameObject()->SetActive(true);
    playing_ = true;
    sequence.Goto(0);
    Render();
    PlayCue(0, false);
}

// Lays out all movement as absolute times on one paused sequence, which only Goto moves. It also
// fills in the contact points and raises the parked heights that Render and ApplyReward read
// later. Auto-kill is off because the popup's clock runs on past the last tween.
void GiftScorePopup::BuildMotion() {
    const GiftScoreMotionSettings& s = Tuning();
    sequence = engine::Tweens::Sequence().SetAutoKill(false).SetTarget(transform());
    sequence.Pause();
    engine::Text* value = Value.get();
    engine::Transform* number = value ? value->transform() : nullptr;
    engine::RectTransform* numberRect = value ? value->rectTransform() : nullptr;
    if (number) {
        // The entry keys were laid out for 0.26 s (0.13, 0.07 and 0.06), and u stretches them to
        // Entry: 0.39 s gives 1.5 and keys of 0.195, 0.105 and 0.09 s.
        const float u = s.Entry / 0.26f;
        sequence.Insert(0,
                        engine::DOScale(number, glm::vec3(0.92f), 0.13f * u).SetEase(engine::Ease::OutCubic));
        sequence.Insert(
            0.13f * u,
            engine::DOScale(number, glm::vec3(1.09f, 1.13f, 1), 0.07f * u).SetEase(engine::Ease::OutQuad));
        sequence.Insert(0.2f * u,
                        engine::DOScale(number, glm::vec3(1), 0.06f * u).SetEase(engine::Ease::OutQuad));
    }
    engine::Text* equation = Equation.get();
    if (score.HitCap && equation) {
        engine::Transform* eq = equation->transform();
        eq->SetLocalScale(glm::vec3(0.65f));
        sequence.Insert(0, engine::DOScale(eq, glm::vec3(1), 0.2f).SetEase(engine::Ease::OutBack));
    }

    // Phase ends within a badge's approach: hop up, drop back, wind up, then fly. A contact time
    // of 0.18 s gives 0.06, 0.09 and 0.13 s, leaving 0.05 s of flight.
    const float c3 = s.Contact / 3, c2 = s.Contact / 2, cw = kWindupShare * s.Contact;
    // Resting scale of the number before the current reward, carried through the loop.
    float p = 1;
    for (int i = 0; i < rewardCount; ++i) {
        const Reward reward = rewards[static_cast<size_t>(i)];
        const int b = static_cast<int>(reward);
        const size_t bi = static_cast<size_t>(b);
        engine::RectTransform* badge = Badges[bi].get();
        const float start = StartOf(i), contact = ContactOf(i);
        // Draws the badge 8 units further out on its own side and 9 up, away from the number,
        // before it strikes.
        const glm::vec2 windup = starts[bi] + glm::vec2(starts[bi].x < 0 ? -8.0f : 8.0f, 9.0f);
        // The hit point rises with the number's current scale: 60 at scale 1, 78 at scale 1.5.
        contacts[static_cast<size_t>(i)] = {12, 36 * p + 24};
        // Lifts the badge clear of the grown number. A rest of 1.14 keeps 126, while 1.95 gives
        // 147.75.
        parked[bi].y = std::max(126.0f, 45 * Rest(i) + 60);
        const bool isEffective = effective[static_cast<size_t>(i)];
        // A badge that changes nothing flies straight to its parking place, so its later return is
        // only a hop on the spot.
        const glm::vec2 target = isEffective ? contacts[static_cast<size_t>(i)] : parked[bi];
        const glm::vec2 park = parked[bi];
        if (badge) {
            engine::Transform* bt = badge;
            sequence.Insert(start, engine::DOScale(bt, glm::vec3(1.15f), c3).SetEase(engine::Ease::OutCubic));
            sequence.Insert(start + c3, engine::DOScale(bt, glm::vec3(1), c2 - c3));
            sequence.Insert(
                start, engine::DOAnchorPosY(badge, starts[bi].y + 12, c3).SetEase(engine::Ease::OutQuad));
            sequence.Insert(start + c3, engine::DOAnchorPosY(badge, starts[bi].y, c2 - c3));
            sequence.Insert(start + c2,
                            engine::DOAnchorPos(badge, windup, cw - c2).SetEase(engine::Ease::InQuad));
            sequence.Insert(start + c2,
                            engine::DOLocalRotate(bt, {0, 0, starts[bi].x < 0 ? 10.0f : -10.0f}, cw - c2));
            engine::Ref<engine::RectTransform> ref(badge);
            sequence.Insert(start + cw,
                            engine::Tweens::Virtual(0, 1, s.Contact - cw, [ref, windup, target](float v) {
                                const float v2 = v * v;
                                SetAnchored(ref.get(), windup + (target - windup) * std::min(v2, 1.0f) +
                                                           glm::vec2(0, 16 * std::sin(kPi * v2)));
                            }).SetEase(engine::Ease::Linear));
            sequence.Insert(contact, engine::DOScale(bt, glm::vec3(0.9f), 0.02f));
            const float hop = reward == Reward::Favorite ? 27.0f : 18.0f;
            sequence.Insert(contact + 0.025f,
                            engine::Tweens::Virtual(0, 1, 0.135f, [ref, target, park, hop](float w) {
                                SetAnchored(ref.get(), target + (park - target) * Clamp01(w) +
                                                           glm::vec2(0, std::sin(kPi * w) * hop));
                            }).SetEase(engine::Ease::OutCubic));
            sequence.Insert(contact + 0.025f,
                            engine::DOScale(bt, glm::vec3(0.8f), 0.135f).SetEase(engine::Ease::OutQuad));
            sequence.Insert(contact + 0.025f, engine::DOLocalRotate(bt, {0, 0, 0}, 0.135f));
            if (reward == Reward::Favorite && isEffective) {
                // The parking move ends 0.16 s after contact (0.025 + 0.135), so this squash reads
                // as the landing.
                sequence.Insert(contact + 0.16f, engine::DOScale(bt, glm::vec3(0.87f, 0.75f, 1), 0.045f));
                sequence.Insert(contact + 0.205f,
                                engine::DOScale(bt, glm::vec3(0.8f), 0.075f).SetEase(engine::Ease::OutQuad));
            }
        }
        if (isEffective) {
            // The number never shrinks from one reward to the next.
            const float rest = std::max(p, Rest(i));
            const float g = growth[static_cast<size_t>(i)];
            const float bonus = g < 1.5f ? 0 : (g < 2 ? 0.1f : (g < 3 ? 0.2f : 0.3f));
            // The overshoot is at least 0.2 above the new rest and 15 percent above the old one,
            // within PeakLimit. From scale 1, doubling the base gives rest 1.5 plus 0.2 and a
            // bonus of 0.2, so 1.9 if the limit allows it.
            const float peak = std::min(s.PeakLimit, std::max(rest + 0.2f + bonus, 1.15f * p));
            // InsertImpact uses the number without checking it, so this test must stay.
            if (number && numberRect) InsertImpact(contact, p, rest, peak);
            p = rest;
        } else if (score.HitCap && equation) {
            engine::Transform* eq = equation->transform();
            sequence.Insert(contact, engine::DOScale(eq, glm::vec3(1.12f), 0.06f));
            sequence.Insert(contact + 0.06f, engine::DOScale(eq, glm::vec3(1), 0.1f));
        }
    }
    if (rewardCount == 0 && number) {
        // With no reward to react to, the final number gets a slight bump. FinalSettle must exceed
        // 0.05 s for the way back.
        sequence.Insert(finalAt, engine::DOScale(number, glm::vec3(1.02f), 0.05f));
        sequence.Insert(
            finalAt + 0.05f,
            engine::DOScale(number, glm::vec3(1), s.FinalSettle - 0.05f).SetEase(engine::Ease::OutSine));
    }
}

// Adds one hit at time t: squash, swell to peak, then settle from p's level to rest. Value must
// exist. The height dips to 19, rises to 29 and returns to 24, the height Play sets, so repeated
// hits do not drift.
void GiftScorePopup::InsertImpact(float t, float p, float rest, float peak) {
    const GiftScoreMotionSettings& s = Tuning();
    engine::Text* value = Value.get();
    engine::Transform* number = value->transform();
    engine::RectTransform* rect = value->rectTransform();
    sequence.Insert(t, engine::DOScale(number, glm::vec3(1.12f * p, 0.78f * p, 1), 0.018f));
    sequence.Insert(t, engine::DOAnchorPosY(rect, 19, 0.018f));
    sequence.Insert(t + 0.025f,
                    engine::DOScale(number, glm::vec3(peak, std::min(s.PeakLimit, 1.02f * peak), 1), 0.045f)
                        .SetEase(engine::Ease::OutCubic));
    sequence.Insert(t + 0.025f, engine::DOAnchorPosY(rect, 29, 0.045f).SetEase(engine::Ease::OutQuad));
    const float D = ImpactDuration() - 0.095f;
    // Splits the settling time: an impact of 0.26 s leaves D at 0.165, of which 0.065 goes to the
    // slight undershoot and 0.1 to the final rest.
    const float d = 0.39393938f * D;
    sequence.Insert(t + 0.095f, engine::DOScale(number, glm::vec3(0.985f * rest, 1.025f * rest, 1), d)
                                    .SetEase(engine::Ease::OutCubic));
    sequence.Insert(t + 0.095f, engine::DOAnchorPosY(rect, 22.5f, d).SetEase(engine::Ease::OutCubic));
    sequence.Insert(t + 0.095f + d,
                    engine::DOScale(number, glm::vec3(rest), D - d).SetEase(engine::Ease::OutSine));
    sequence.Insert(t + 0.095f + d, engine::DOAnchorPosY(rect, 24, D - d).SetEase(engine::Ease::OutSine));
}

// Ends the run and hides the popup. The material instance is kept for the next run, so its
// dilation, sweep and rainbow go back to neutral here.
void GiftScorePopup::Stop() {
    sequence.Kill();
    sequence = {};
    playing_ = false;
    if (GiftScoreImpactGraphic* impact = Impact.get()) impact->ResetEffect();
    if (GiftScoreParticles* particles = Particles.get()) particles->ResetEffect();
    if (engine::Material* m = inflatedMaterial.get()) {
        m->SetFloat("_FaceDilate", baseDilation);
        m->SetVector("_ScoreSweep", glm::vec4(0));
        m->SetFloat("_ScoreRainbow", 0);
    }
    lastDilation = -1;
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void GiftScorePopup::ReleaseForTraffic() {
    const GiftScoreMotionSettings& s = Tuning();
    // Set even when the sweep has begun, because it also switches later impacts to their small
    // form.
    crowded = true;
    if (elapsed >= sweepAt) return;
    const float busy =
        finalAt + s.FinalSettle + std::max(0.0f, s.BusyHold - s.SweepDuration - s.SweepAdvance);
    // The sweep can only move earlier, never into the past nor before the final number has
    // settled. With sweepAt 2.0, busy 1.4 and elapsed 1.6, it starts at 1.6.
    sweepAt = std::min(sweepAt, std::max(elapsed, busy));
    fadeAt = sweepAt + s.SweepDuration;
}

void GiftScorePopup::Update() {
    const GiftScorePresenter* presenter = owner.get();
    // The clock stands still while the presenter is missing or not running, which freezes the
    // whole popup.
    if (!playing_ || !presenter || !presenter->IsRunning()) return;
    Advance(engine::Time::deltaTime());
}

void GiftScorePopup::Advance(float step) {
    if (!playing_) return;
    elapsed += step;
    if (elapsed >= EndAt()) {
        Stop();
        return;
    }
    // Sweep and fade last longer than the tweens, so the time is held at the sequence's end.
    sequence.Goto(std::min(elapsed, sequence.Duration(false)));
    Render();
}

// Draws the state at the current time. One long step may pass several starts and contacts; the
// loop then handles them in play order, so the last reward's number and style win.
void GiftScorePopup::Render() {
    const GiftScoreMotionSettings& s = Tuning();
    for (int i = 0; i < rewardCount; ++i) {
        const size_t ii = static_cast<size_t>(i);
        const Reward reward = rewards[ii];
        if (elapsed >= StartOf(i)) {
            if (engine::RectTransform* badge = Badges[static_cast<size_t>(reward)].get())
                if (!badge->gameObject()->activeSelf()) badge->gameObject()->SetActive(true);
            if (!anticipated[ii]) {
                anticipated[ii] = true;
                PlayCue(Cue(reward), true);
            }
        }
        // The small tolerance absorbs rounding in the summed time, so a contact is not delayed by
        // a frame.
        if (elapsed + 0.00001f >= ContactOf(i) && !contacted[ii]) {
            contacted[ii] = true;
            ApplyReward(i);
        }
    }
    if (elapsed >= finalAt && !finalized) {
        finalized = true;
        SetNumber("+" + std::to_string(score.Total));
        if (!score.IsAggregate && score.ComboLevel > 0 && score.ComboMultiplier == 1.0f)
            if (engine::RectTransform* badge = Badges[1].get()) {
                badge->SetAnchoredPosition(parked[1]);
                badge->SetLocalScale(glm::vec3(0.8f));
                badge->gameObject()->SetActive(true);
            }
    }
    if (GiftScoreParticles* particles = Particles.get()) {
        for (int i = 0; i < rewardCount; ++i) {
            const size_t ii = static_cast<size_t>(i);
            if (rewards[ii] != Reward::Favorite || !effective[ii] || !contacted[ii] || echoed[ii]) continue;
            if (elapsed < ContactOf(i) + 0.18f) continue;
            echoed[ii] = true;
            // Uses the planned time instead of the current one, so the hearts' flight does not
            // depend on the frame rate. Emitting before Sample lets them appear in this same
            // frame.
            particles->Emit(ContactOf(i) + 0.18f, true, false, 0, 0, 0.5f, Hex("FF91AD"), true, 100);
        }
        particles->Sample(elapsed);
    }
    RenderImpact();
    RenderSweep();
    const float a = Clamp01((elapsed - fadeAt) / s.FadeDuration);
    // The fade starts slowly while the rise starts fast: halfway through, alpha is still 0.75 and
    // three quarters of the rise is done.
    if (engine::CanvasGroup* fade = Fade.get()) fade->SetAlpha(1 - a * a);
    if (engine::RectTransform* motion = Motion.get())
        motion->SetAnchoredPosition({0, (1 - (1 - a) * (1 - a)) * s.Rise});
}

// Runs once per reward, at contact. The number changes in every case, but an ineffective reward
// stops right after that.
void GiftScorePopup::ApplyReward(int i) {
    const size_t ii = static_cast<size_t>(i);
    const Reward reward = rewards[ii];
    const int n = RewardNumber(reward);
    SetNumber(std::to_string(n));
    if (!effective[ii]) return;
    const float c = ContactOf(i);
    sparkAt = c;
    heartBurst = reward == Reward::Favorite;
    impulseAt = c + 0.025f;
    burstTier = GrowthTier(growth[ii]);
    const int prev = PreviousNumber(i);
    static constexpr const char* kNames[3] = {"Favorite", "Combo", "Lucky"};
    engine::Debug::Log(
        fmt::format("[GiftScorePopup] {} hit {} -> {}", kNames[static_cast<int>(reward)], prev, n));
    // Combines growth tier, absolute gain and resting size. Going from a base of 100 to 300 gives
    // 0.65 + 0.9 + 0.17 + 0.19, about 1.91. An effective hit gains at least 1, so the logarithm is
    // positive.
    impactStrength = 0.65f + 0.3f * static_cast<float>(burstTier) +
                     0.3f * Clamp01(0.25f * std::log10(static_cast<float>(n - prev + 1))) +
                     0.25f * Clamp01(Rest(i) - 1);
    impactPoint = contacts[ii];
    if (reward == Reward::Lucky)
        impactColor = Hex("FFF1DB");
    else if (reward == Reward::Favorite)
        impactColor = Hex("FF91AD");
    else
        impactColor = Hex(score.ComboLevel >= 3 ? "F477CD" : (score.ComboLevel == 2 ? "FF9ADA" : "FFC6DF"));

    const GiftScoreMotionSettings& s = Tuning();
    const float ratio = static_cast<float>(n) / static_cast<float>(std::max(BaseNumber(), 1));
    const int m = ratio >= s.MegaGrowth ? 2 : (ratio >= s.LargeGrowth ? 1 : 0);
    // Passes on a magnitude only when it beats the highest one so far in this popup: hits of 1, 1
    // and 2 emit 1, 0 and 2.
    const int emitted = m > starMagnitude ? m : 0;
    starMagnitude = std::max(starMagnitude, m);
    if (GiftScoreParticles* particles = Particles.get()) {
        const engine::Text* value = Value.get();
        // Measured after SetNumber, so it is the new text's width. It is capped at 270, and 120
        // stands in when there is no text.
        const float width = value ? std::min(value->preferredWidth(), 270.0f) : 120.0f;
        particles->Emit(c, reward == Reward::Favorite, reward == Reward::Lucky, score.ComboLevel, emitted,
                        impactStrength, impactColor, false, Rest(i) * width / 2);
    }
    if (reward == Reward::Combo) {
        if (GiftScorePresenter* presenter = owner.get())
            if (engine::RectTransform* obstacle = presenter->ComboObstacle.get())
                if (auto* pulse = obstacle->gameObject()->GetComponent<ComboScoreFeedback>())
                    pulse->Hit(score.ComboLevel);
    } else if (reward == Reward::Lucky) {
        SetStyle(4);
        PlayCue(5, false);
        return;
    } else if (score.ComboLevel == 0) {
        // Reached only by a favourite hit without a combo; with a combo the number keeps its
        // level's style.
        SetStyle(5);
    }
    PlayCue(Cue(reward), false);
}

void GiftScorePopup::RenderImpact() {
    const GiftScoreMotionSettings& s = Tuning();
    const float age = elapsed - sparkAt;
    engine::Color color = impactColor;
    float trailAlpha = 0;
    glm::vec2 trail{0};
    for (int i = 0; i < rewardCount; ++i) {
        const size_t ii = static_cast<size_t>(i);
        // The span of the flight tween, ending just before contact. During it the badge's colour
        // also replaces the last hit's colour for the impact and glow.
        const float from = StartOf(i) + kWindupShare * s.Contact, to = StartOf(i) + s.Contact;
        if (!effective[ii] || elapsed < from || elapsed >= to) continue;
        if (const engine::RectTransform* badge = Badges[static_cast<size_t>(rewards[ii])].get())
            trail = badge->anchoredPosition();
        trailAlpha = 0.45f;
        color = BadgeColor(rewards[ii]);
    }
    const bool small = engine::QualitySettings::IsLowest() || crowded;
    if (GiftScoreImpactGraphic* impact = Impact.get())
        impact->Sample(age, color, impactStrength, small, trail, trailAlpha, impactPoint);

    const float D = ImpactDuration();
    float curve = 0;
    if (age >= 0 && age < D) {
        // Follows the same 0.025 and 0.07 s keys as InsertImpact: a slight thinning during the
        // squash, full swelling at the peak, then back to zero by the impact's end.
        if (age < 0.025f)
            curve = -0.025f * std::sin(kPi * age / 0.025f);
        else if (age < 0.07f)
            curve = Smoothstep((age - 0.025f) / 0.045f);
        else
            curve = 1 - Smoothstep((age - 0.07f) / (D - 0.07f));
    }
    if (engine::Material* m = inflatedMaterial.get()) {
        const float dilation = baseDilation + curve * (0.055f + 0.06f * InflationStrength());
        // Avoids a material write on frames where nothing changes, such as while the popup rests.
        if (dilation != lastDilation) {
            lastDilation = dilation;
            m->SetFloat("_FaceDilate", dilation);
            ++dilationWrites_;
        }
    }
    const float e = age >= 0 && age < 0.07f ? 1 - age / 0.07f : 0;
    if (e != lastFlash) {
        lastFlash = e;
        if (engine::Text* value = Value.get()) {
            const float t = Clamp01(0.85f * e);
            // Starts from the style's stored gradient each time, so whitening does not build up
            // from frame to frame.
            engine::ColorGradient g = gradient;
            g.topLeft = TowardsWhite(g.topLeft, t);
            g.topRight = TowardsWhite(g.topRight, t);
            g.bottomLeft = TowardsWhite(g.bottomLeft, t);
            g.bottomRight = TowardsWhite(g.bottomRight, t);
            value->SetColorGradient(g);
        }
    }
    if (engine::Image* glow = Glow.get()) {
        const float alpha = age < 0 ? 0 : Clamp01(1 - age / 0.2f) * std::min(0.16f * impactStrength, 0.35f);
        glow->SetColor(color.WithAlpha(alpha));
    }
}

void GiftScorePopup::RenderSweep() {
    engine::Material* m = inflatedMaterial.get();
    if (!m) return;
    const GiftScoreMotionSettings& s = Tuning();
    const float t = (elapsed - sweepAt) / s.SweepDuration;
    if (t < 0 || t >= 1) {
        // Outside the sweep the vector is cleared once and then left alone.
        if (m->GetVector("_ScoreSweep") != glm::vec4(0)) m->SetVector("_ScoreSweep", glm::vec4(0));
        return;
    }
    engine::Text* value = Value.get();
    if (!value) return;
    if (!sweepPrepared) {
        sweepPrepared = true;
        // Once per run is enough: the sweep starts after the final text is set, and the bounds
        // read below must belong to that text.
        value->ForceMeshUpdate();
    }
    const engine::Rect bounds = value->textInfo().textBounds;
    const float cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    const float ex = bounds.width / 2, ey = bounds.height / 2;
    const glm::mat4 M = value->transform()->worldToLocalMatrix();
    // glm stores matrices by column, so the rows are gathered by hand. Their dot product with a
    // world position gives the number's local x and y.
    const glm::vec4 row0(M[0][0], M[1][0], M[2][0], M[3][0]);
    const glm::vec4 row1(M[0][1], M[1][1], M[2][1], M[3][1]);
    const float w = std::clamp(1.4f * ey, 16.0f, 58.0f);
    m->SetVector("_ScoreSweepPlane", row0 - 0.32f * row1);
    glm::vec4 rainbow = -row1;
    // Yields 0 at the text's top edge and 1 at its bottom. The divisor is at least 1, which covers
    // empty text.
    rainbow.w = cy + ey - row1.w;
    m->SetVector("_ScoreRainbowPlane", rainbow / std::max(1.0f, 2 * ey));
    // The extremes of x - 0.32y over the text box, widened by 1.4 band widths so the band starts
    // and ends outside it. A centred box of 200 by 50 has w 35 and runs from -157 to 157.
    const float from = cx - ex - 0.32f * (cy + ey) - 1.4f * w;
    const float to = cx + ex - 0.32f * (cy - ey) + 1.4f * w;
    m->SetVector("_ScoreSweep", {from + (to - from) * t, w, 0.32f, std::sin(kPi * t)});
}

void GiftScorePopup::SetStyle(int style) {
    struct Row {
        const char *topLeft, *topRight, *bottomLeft, *bottomRight;
        int material;
        float rainbow;
        const char* sweep;
    };
    static const Row rows[6] = {{"FFF8F2", "FFF8F2", "FFE2B4", "FFE2B4", 0, 0, "FFF5E8"},
                                {"FFF8F2", "FFF8F2", "FFC6DF", "FFC6DF", 1, 0, "FFF5E8"},
                                {"FFF8F2", "FFF8F2", "FF9ADA", "FF9ADA", 2, 0, "FFF5E8"},
                                {"FFF8F2", "FFF8F2", "F477CD", "F477CD", 3, 0, "FFF5E8"},
                                {"FFFEF4", "FFF5DC", "E1DDF5", "F3E8CA", 4, 1, "F5FAFF"},
                                {"FFF8F2", "FFF8F2", "FF91AD", "FF91AD", 3, 0, "FFF5E8"}};
    const Row& row = rows[std::clamp(style, 0, 5)];
    style_ = std::clamp(style, 0, 5);
    gradient = {Hex(row.topLeft), Hex(row.topRight), Hex(row.bottomLeft), Hex(row.bottomRight)};
    // If this material is not assigned, the previous one stays and only the colours below change.
    const std::shared_ptr<engine::Material>& chosen = NumberMaterials[static_cast<size_t>(row.material)];
    if (chosen) {
        if (!inflatedMaterial) {
            inflatedMaterial = engine::Material::CopyOf(*chosen);
            inflatedMaterial->SetName("Score inflation instance");
        } else {
            // Reuses the popup's own copy, leaving the shared material untouched. Copying
            // overwrites the sweep and rainbow values, so they have to be set again after it.
            inflatedMaterial->CopyPropertiesFrom(*chosen);
        }
        baseDilation = chosen->GetFloat("_FaceDilate");
        inflatedMaterial->SetVector("_ScoreSweep", glm::vec4(0));
        inflatedMaterial->SetFloat("_ScoreRainbow", row.rainbow);
        inflatedMaterial->SetColor("_ScoreSweepColor", Hex(row.sweep));
        lastDilation = -1;
        // The distance-field glyph quads already hold the inflated face (the field's spread is their
        // margin), so giving the number its material needs no new layout.
        if (engine::Text* value = Value.get(); value && value->customMaterial() != inflatedMaterial)
            value->SetMaterial(inflatedMaterial);
        inflatedMaterial->SetFloat("_FaceDilate", baseDilation);
    }
    if (engine::Text* value = Value.get()) {
        value->SetColor(engine::Color::white());
        value->SetColorGradient(gradient);
    }
    // The gradient was just written without any flash, so the next RenderImpact has to apply it
    // again even if its strength is unchanged.
    lastFlash = -1;
}

// Also covers the object being hidden by something other than Stop, so no tween keeps running on
// it.
void GiftScorePopup::OnDisable() {
    sequence.Kill();
    sequence = {};
    if (engine::Material* m = inflatedMaterial.get()) {
        m->SetVector("_ScoreSweep", glm::vec4(0));
        m->SetFloat("_ScoreRainbow", 0);
    }
}

void GiftScorePopup::OnDestroy() {
    inflatedMaterial.reset();
}

}  // namespace game
