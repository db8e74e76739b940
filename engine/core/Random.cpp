#include "engine/core/Random.h"

#include <limits>
#include <random>

namespace engine {

namespace {

struct State {
    std::mt19937 generator{std::random_device{}()};
    std::function<std::uint32_t()> words;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    S().generator.seed(seed);
}

void Random::SetWordSource(std::function<std::uint32_t()> source) {
    S().words = std::move(source);
}

std::uint32_t Random::NextWord() {
    State& s = S();
    return s.words ? s.words() : static_cast<std::uint32_t>(s.generator());
}

float Random::Value() {
    // Dividing by the largest word, not by 2^32, makes both 0 and 1 reachable.
    constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
    return static_cast<float>(static_cast<double>(NextWord()) / kLargest);
}

float Random::Range(float min, float max) {
    const double v = static_cast<double>(Value());
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * v);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Every value owns `share` consecutive words; the few words above the last full share are drawn
    // again, so every value is equally likely and a word w gives min + w / share.
    const std::uint64_t share = (std::uint64_t{1} << 32) / span;
    const std::uint64_t limit = share * span;
    std::uint64_t word = NextWord();
    // A scripted source may repeat a rejected word: after a few tries the word is used as it is.
    for (int tries = 0; word >= limit && tries < 32; ++tries) word = NextWord();
    const std::uint64_t offset = word < limit ? word / share : word % span;
    return static_cast<int>(min + static_cast<std::int64_t>(offset));
}

}  // namespace engine
