// The engine's shared uniform random source, the one every game roll draws from. It starts seeded from
// the device; `InitState` seeds it for a reproducible run, and a test may script the raw words it
// yields. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class Random {
  public:
    Random() = delete;

    // Reseeds the shared generator; the same seed gives the same rolls.
    static void InitState(std::uint32_t seed);
    // From now on the rolls are made from these words instead of the generator (none: the generator
    // again). Every roll below takes one word, except that an integer roll over n values takes another
    // for the few top words (2^32 mod n) that would make it uneven; its word w gives w / (2^32 / n).
    static void SetWordSource(std::function<std::uint32_t()> source);

    // A float in [0, 1], both ends possible.
    [[nodiscard]] static float Value();
    // A float in [min, max], both ends possible.
    [[nodiscard]] static float Range(float min, float max);
    // An integer in [min, max); min when the span is empty.
    [[nodiscard]] static int Range(int min, int max);

  private:
    static std::uint32_t NextWord();
};

}  // namespace engine
