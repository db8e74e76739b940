// The score of one elimination with every step of its computation (base value, favourite factor, cap,
// combo factor, lucky-star factor), or of several merged for one popup. A value: copied, never changed.
#pragma once

namespace game {

class LuckyStarScore {
  public:
    // All zero (an unknown gift).
    LuckyStarScore() = default;
    // One elimination; Total = multiplier x round-half-to-even(comboMultiplier x capped(beforeCap)).
    LuckyStarScore(int elementId, int basis, int count, int favorite, int beforeCap, int threshold,
                   float comboMultiplier, int comboLevel, int multiplier);
    // The merge of two records: like records keep their shared fields, others become an aggregate.
    LuckyStarScore(const LuckyStarScore& a, const LuckyStarScore& b, bool same);

    int ElementId = 0;
    int BaseValue = 0;
    int Count = 0;
    int FavoriteMultiplier = 0;
    int BeforeCap = 0;
    int AfterCap = 0;
    int Threshold = 0;
    float ComboMultiplier = 0;
    int Combo = 0;
    int Multiplier = 0;
    int Total = 0;
    int ComboLevel = 0;
    bool WasRounded = false;
    bool HitCap = false;
    bool IsAggregate = false;
    int Settlements = 0;

    [[nodiscard]] int BaseSubtotal() const { return BaseValue * Count; }
    [[nodiscard]] bool WasCapped() const { return BeforeCap != AfterCap; }
    [[nodiscard]] bool CanCombine(const LuckyStarScore& other) const;
    [[nodiscard]] LuckyStarScore Combine(const LuckyStarScore& other, bool aggregate) const;
};

}  // namespace game
