// The four tutorial chapters, in order. The first three teach inside their first level; all four have
// home lessons.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

class OnboardingChapters {
  public:
    OnboardingChapters() = delete;

    static constexpr std::array<std::string_view, 4> Packages{"P001", "P002", "P003", "P004"};

    // The package of chapter n (0 to 3).
    [[nodiscard]] static std::string Package(int n) {
        return std::string(Packages.at(static_cast<size_t>(n)));
    }
    // Its position among the four; -1 for any other package.
    [[nodiscard]] static int IndexOf(std::string_view package) {
        for (size_t i = 0; i < Packages.size(); ++i)
            if (Packages[i] == package) return static_cast<int>(i);
        return -1;
    }
    // One of the first three: their first level is a tutorial level.
    [[nodiscard]] static bool TeachesInLevel(std::string_view package) {
        const int n = IndexOf(package);
        return n >= 0 && n < 3;
    }
    // The player has won the package's first level (its progress is past it, or the pack is done).
    [[nodiscard]] static bool FirstLevelCleared(const std::string& package);
};

}  // namespace game
