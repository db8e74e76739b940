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
    // Multiply-and-shift with rejection of the short first stretch: every value equally likely, and a
    // word w maps to floor(w * span / 2^32) unless it is rejected.
    std::uint64_t product = static_cast<std::uint64_t>(NextWord()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const auto threshold = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % span);
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextWord()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(product >> 32));
}

}  // namespace engine
