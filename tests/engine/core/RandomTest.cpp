// The shared random source: a seed replays its rolls, both ends of the float rolls are reachable, and
// an integer roll maps its word evenly.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::Random;

TEST(RandomTest, ASeedReplaysItsRollsAndScriptedWordsReachBothEnds) {
    auto rolls = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) out.push_back(Random::Range(0.01f, 100.01f) + Random::Range(0, 7));
        return out;
    };
    Random::InitState(2024);
    const auto first = rolls();
    Random::InitState(2024);
    EXPECT_EQ(rolls(), first);

    std::uint32_t word = 0;
    Random::SetWordSource([&word] { return word; });
    EXPECT_EQ(Random::Value(), 0.0f);
    EXPECT_EQ(Random::Range(0.01f, 100.01f), 0.01f);
    EXPECT_EQ(Random::Range(0, 10), 0);
    word = 0xFFFFFFFFu;
    EXPECT_EQ(Random::Value(), 1.0f);
    EXPECT_EQ(Random::Range(0.01f, 100.01f), 100.01f);
    word = 0xFFFFFFF0u;  // the last full share of 9
    EXPECT_EQ(Random::Range(0, 10), 9);
    word = 0x80000000u;
    EXPECT_EQ(Random::Range(0, 10), 5);
    EXPECT_EQ(Random::Range(3, 3), 3);  // an empty span answers its start
    // A top word that would make the roll uneven is drawn again.
    const std::uint32_t words[] = {0xFFFFFFFFu, 0x80000000u};
    std::size_t at = 0;
    Random::SetWordSource([&] { return words[at++]; });
    EXPECT_EQ(Random::Range(0, 10), 5);
    EXPECT_EQ(at, 2u);
    Random::SetWordSource(nullptr);

    Random::InitState(9);
    std::vector<int> hits(5);
    for (int i = 0; i < 10000; ++i) ++hits[Random::Range(0, 5)];
    for (int h : hits) EXPECT_NEAR(h / 10000.0, 0.2, 0.02);
}

}  // namespace
