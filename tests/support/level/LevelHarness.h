// A headless "GameScene" for tests: the game's built-in content (or a level table and gift set of the
// test's own), the director's stopwatch and random source injected, taps by gift or by screen point,
// the device's acceleration set, and the physics world stepping or held (logic mode: bodies exist,
// nothing moves, so runs repeat exactly). Helpers run the start-up to Ready or Failed and read the box,
// the counters and the log.
#pragma once

#include "game/Core/EventManager.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Director/GameManager.h"

#include "engine/log/Debug.h"
#include "tests/support/RuntimeFixture.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct LevelOptions {
    std::string pack = "Guide";
    // The level's gift set as (gift id, count); empty: the pack's own set from the configuration.
    std::vector<std::pair<int, int>> gifts;
    // Experience of one gift of that set (no favourite factor).
    int giftExp = 0;
    // Select the pack as the pack views do; false: only name it the current pack (a pack that is gone).
    bool selectPack = true;
    // The gifts of the pack's first sub-level in the level table; none: the built-in table.
    std::optional<int> totalModels;
    // The main level that table is written for; none: the pack's own.
    std::optional<int> tableMainLevel;
    // Refill settings of the level table (with totalModels).
    int clearNum = 2;
    int createNum = 1;
    // Milliseconds the director's stopwatch moves on at every reading; 0: the real clock.
    double stopwatchStepMs = 0;
    unsigned seed = 12345;
    // False: logic mode, the world holds still.
    bool physics = false;
    // Called when the director is created (its settings, before it reads its camera).
    std::function<void(game::GameManager&)> onCreated;
    // Called between the director's mode set-up and its generation.
    std::function<void(game::GameManager&)> beforeGeneration;
    // Raise the after-loading notice once the scene is in place, as the loading screen does.
    bool afterSceneLoading = true;
    // Enter as the start button does: "LoadingScene" alone, which loads the level scene on top (the
    // test steps the frames); overrides afterSceneLoading.
    bool throughLoadingScene = false;
    // Open the home ("MainScene") once the pack is selected, in place of the level: the test taps its
    // start button (register the real home over the harness's stand-in first).
    bool atHome = false;
    // The black-hole challenge (mode 1); with throughLoadingScene its entry's way in (the mode, then the
    // loading screen).
    bool blackHole = false;
};

class LevelTest : public RuntimeTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Boots the content, selects the pack, loads "GameScene" (the start-up begins at the next frame).
    void StartLevel(const LevelOptions& options = {});
    // Steps frames until the initial load is Ready or Failed (or maxFrames); answers the state.
    game::InitialGameLoadState RunToEnd(int maxFrames = 600);
    // Steps frames of 1/60 s.
    void Step(int frames = 1);

    [[nodiscard]] game::GameManager* Director() const;
    // The gifts lying in the box (children of the item root with an ElementPrefab), in child order.
    [[nodiscard]] std::vector<game::ElementPrefab*> Gifts() const;
    // Gifts a tap could pick now: shown, with their picking component allowing it.
    [[nodiscard]] int ClickableGiftCount() const;
    // The tap the dock hears: ObjectClicked with the gift's picking component.
    void TapGift(game::ElementPrefab* gift);
    // A touch at the gift's projected point (down one frame, up the next); answers the gift a ray from
    // the level camera through that point meets first, or null.
    game::ElementPrefab* TouchAtGift(game::ElementPrefab* gift);
    void SetAcceleration(glm::vec3 g);
    [[nodiscard]] std::string ActiveSceneName() const;
    [[nodiscard]] bool LogHas(const std::string& text) const;
    [[nodiscard]] int LogCount(const std::string& text) const;
    [[nodiscard]] int ErrorCount() const;
    [[nodiscard]] const LevelOptions& Options() const { return options_; }

    LevelOptions options_;
    std::vector<game::InitialGameLoadState> loadStates_;
    int loadStateSubscription_ = 0;
};

}  // namespace testing_support
