/*
 * Computes a score once in the constructor and keeps each intermediate value, so a popup can show
 * the steps without redoing them. Merging adds up finished results through Combine, which asks
 * CanCombine whether the shared factors may be kept.
 */
#include "game/Level/Score/LuckyStarScore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

// Relative comparison: the tolerance grows with the larger value, with a tiny absolute floor for
// values near zero.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace

LuckyStarScore::LuckyStarScore(int elementId, int basis, int count, int favorite, int beforeCap,
                               int threshold, float comboMultiplier, int comboLevel, int multiplier)
    : ElementId(elementId),
      BaseValue(basis),
      Count(count),
      FavoriteMultiplier(favorite),
      BeforeCap(beforeCap),
      Threshold(threshold),
      ComboMultiplier(comboMultiplier),
      Multiplier(multiplier),
      ComboLevel(comboLevel),
      Settlements(1) {
    // A threshold of zero or less means no cap, and then a negative input also passes through
    // unchanged.
    AfterCap = threshold > 0 ? std::clamp(beforeCap, 0, threshold) : beforeCap;
    // The product in single precision, rounded half to even as it was tuned.
    const float product = comboMultiplier * static_cast<float>(AfterCap);
    // With the default rounding mode ties go to the even number: 1.5 x 15 = 22.5 becomes 22, so a
    // multiplier of 2 gives 44, not 45.
    Combo = static_cast<int>(std::nearbyint(static_cast<double>(product)));
    Total = multiplier * Combo;
    WasRounded = !Approximately(static_cast<float>(Combo), product);
    // Also true when the score lands exactly on the threshold, where WasCapped() is false because
    // nothing was cut off.
    HitCap = threshold > 0 && beforeCap >= threshold;
}

// Adds rounded results instead of recomputing from the sums: two scores of 22.5 count as 22 + 22 =
// 44, while 1.5 x 30 would give 45.
LuckyStarScore::LuckyStarScore(const LuckyStarScore& a, const LuckyStarScore& b, bool same)
    : Count(a.Count + b.Count),
      BeforeCap(a.BeforeCap + b.BeforeCap),
      AfterCap(a.AfterCap + b.AfterCap),
      Combo(a.Combo + b.Combo),
      Total(a.Total + b.Total),
      WasRounded(a.WasRounded || b.WasRounded),
      HitCap(a.HitCap || b.HitCap),
      Settlements(a.Settlements + b.Settlements) {
    if (same) {
        ElementId = a.ElementId;
        BaseValue = a.BaseValue;
        FavoriteMultiplier = a.FavoriteMultiplier;
        Threshold = a.Threshold;
        ComboMultiplier = a.ComboMultiplier;
        ComboLevel = a.ComboLevel;
        Multiplier = a.Multiplier;
        IsAggregate = false;
    } else {
        // Neutral factors, as the parts no longer share any; the element, base value, threshold
        // and combo level stay 0.
        FavoriteMultiplier = 1;
        ComboMultiplier = 1.0f;
        Multiplier = 1;
        IsAggregate = true;
    }
}

bool LuckyStarScore::CanCombine(const LuckyStarScore& other) const {
    // An aggregate never matches, so once a record is mixed, further merges stay aggregates.
    return !IsAggregate && !other.IsAggregate && ElementId == other.ElementId &&
           BaseValue == other.BaseValue && FavoriteMultiplier == other.FavoriteMultiplier &&
           Threshold == other.Threshold && ComboLevel == other.ComboLevel &&
           ComboMultiplier == other.ComboMultiplier && Multiplier == other.Multiplier;
}

LuckyStarScore LuckyStarScore::Combine(const LuckyStarScore& other, bool aggregate) const {
    return LuckyStarScore(*this, other, !aggregate && CanCombine(other));
}

}  // namespace game
