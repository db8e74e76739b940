/*
 * Builds the checked copy of the lucky star's tuning. Small range filters first swap an unusable
 * number for the built-in default; the linked values are then clamped against each other, so those
 * comparisons work on numbers already in range.
 */
#include "game/Level/LuckyStar/AngelStarConfig.h"

#include <cmath>

namespace game {

namespace {

float Ratio(float value, float fallback) {
    return value >= 0 && value <= 1 ? value : fallback;  // NaN fails both tests
}
// The finite test is needed because infinity would pass the sign test; these durations serve as
// divisors and clock limits.
float Positive(float value, float fallback) {
    return std::isfinite(value) && value > 0 ? value : fallback;
}
float NonNegative(float value, float fallback) {
    return std::isfinite(value) && value >= 0 ? value : fallback;
}
int AtLeastOne(int value, int fallback) {
    return value >= 1 ? value : fallback;
}

}  // namespace

AngelStarConfig AngelStarConfig::Snapshot() const {
    const AngelStarConfig d;
    AngelStarConfig c = *this;
    c.EliminationRatio = Ratio(EliminationRatio, d.EliminationRatio);
    c.ProgressThreshold = Ratio(ProgressThreshold, d.ProgressThreshold);
    c.LaterProgressThreshold = Ratio(LaterProgressThreshold, d.LaterProgressThreshold);
    // With a first threshold of 0.5 and a later one of 0.4, both become 0.5.
    if (c.LaterProgressThreshold < c.ProgressThreshold) c.LaterProgressThreshold = c.ProgressThreshold;
    c.BoostCompletionRatio = Ratio(BoostCompletionRatio, d.BoostCompletionRatio);
    // A negative count becomes 0, no free use, and not the default of 1.
    c.DailyFreeUses = DailyFreeUses < 0 ? 0 : DailyFreeUses;
    c.GemPrice = AtLeastOne(GemPrice, d.GemPrice);
    c.BoostSeconds = Positive(BoostSeconds, d.BoostSeconds);
    c.ExperienceMultiplier = AtLeastOne(ExperienceMultiplier, d.ExperienceMultiplier);
    c.OfferSeconds = Positive(OfferSeconds, d.OfferSeconds);
    c.VisitorWarningSeconds = NonNegative(VisitorWarningSeconds, d.VisitorWarningSeconds);
    if (c.VisitorWarningSeconds > c.OfferSeconds) c.VisitorWarningSeconds = c.OfferSeconds;
    c.VisitorBubbleSeconds = NonNegative(VisitorBubbleSeconds, d.VisitorBubbleSeconds);
    c.EntrySeconds = Positive(EntrySeconds, d.EntrySeconds);
    c.ExitSeconds = Positive(ExitSeconds, d.ExitSeconds);
    c.ActivationSeconds = Positive(ActivationSeconds, d.ActivationSeconds);
    c.FinalCountdownSeconds = AtLeastOne(FinalCountdownSeconds, d.FinalCountdownSeconds);
    // Rounded up to match the countdown's whole numbers: a 2.5 s boost starts at 3, so a final
    // countdown of 4 is cut to 3.
    const int boostWhole = static_cast<int>(std::ceil(c.BoostSeconds));
    if (c.FinalCountdownSeconds > boostWhole) c.FinalCountdownSeconds = boostWhole;
    c.DemoComboExperience = AtLeastOne(DemoComboExperience, d.DemoComboExperience);
    return c;
}

}  // namespace game
