// A test tool for demos, soak runs and checks (`zephrin --level PACK --autoplay`), not a player
// feature: once the level is ready it plays it through the real touch path (a touch at the gift's
// screen point, the picker's ray, the tutorial gate, the dock) with a simple solver, confirms the
// gift-turn panel, follows the tutorial's strong lessons (a confirm step's button, a tap on the lesson's
// target; each logged "[Autoplay] lesson <id> tap <key>"), and logs one line "[Autoplay] result WIN" or
// "[Autoplay] result FAIL <reason>". Without a level it starts at the home and follows the lessons.
#pragma once

#include "game/Core/EventManager.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace game {

class ElementPrefab;

class LevelAutoplay {
  public:
    struct Options {
        bool enabled = false;
        // Seconds of game time between taps (about one a second in a window, so a screenshot shows play).
        float tapInterval = 0.35f;
        // Stay on the reached screen after the result (the run's own time limit ends it).
        bool stayAfterResult = false;
        // Seconds from the level's start after which the play counts as timed out. Counted on unscaled
        // time: a pause that stops the game clock (a page, an advert) must not hold the run forever.
        float timeoutSeconds = 900.0f;
        // Seconds with nothing a tap can reach while picking is live, after which the run ends: "FAIL no
        // gifts left" for an empty box, "FAIL no gift reachable" for gifts no tap can reach.
        float idleLimitSeconds = 10.0f;
        // And at least this much real time: frames run back to back in a fast run while the level waits
        // on real time (a star's medium downloading), and game time alone would call that idleness.
        float idleRealSeconds = 0.0f;
        // Unscaled seconds without a tap or a pressed button, whatever holds the play (a screen that
        // never closes, picking that stays off), after which the run ends with "FAIL stalled".
        float stallLimitSeconds = 120.0f;
        // And at least this much real time: a fast run races through the unscaled limit in a few
        // seconds while the level waits on a worker or the network on a loaded machine.
        float stallRealSeconds = 0.0f;
        // The black-hole challenge: the field's gifts are candidates too; after `challengeSeconds` of
        // play it fills the dock, declines the revive, goes home through the settlement and claims.
        bool challenge = false;
        float challengeSeconds = 30.0f;
        // No level was asked for: the run starts at the home and follows the tutorial's lessons into
        // the next level.
        bool fromHome = false;
        // Plays like a player who gave up on the score: never a combo (a triple that would start one
        // waits until the last combo ran out) and no lucky star, so that weak gifts run the box out
        // before the stars fill. On the gift-level fail page it follows the page's lesson and its free
        // draw of a gem box, then ends "FAIL no gifts left".
        bool giveUp = false;
    };

    // One gift a tap can reach now: the first hit of the picking ray through its screen point.
    struct Candidate {
        ElementPrefab* gift = nullptr;
        int id = 0;
        glm::vec2 screen{0};
    };

    LevelAutoplay() = delete;

    // Watches the boot and the level from now on (with `enabled`; otherwise does nothing); plays on the
    // frames of every runtime booted afterwards.
    static void Install(const Options& options);
    // Plays on the frames of the runtime already running (tests, whose runtime does not boot).
    static void Attach();
    // The solver: a gift completing a triple in the dock, else one of a kind the dock holds, else one of
    // the kind with most reachable copies; none for no candidates. `dock` is the dock's slot ids.
    [[nodiscard]] static std::optional<Candidate> Choose(const std::vector<Candidate>& candidates,
                                                         const std::vector<std::optional<int>>& dock);
    [[nodiscard]] static bool Installed();
    // Acts on the shown strong lesson: presses its confirm button, or taps its target's screen point
    // (a gift lesson is left to the gift picking). True when it acted.
    static bool FollowLesson();
    // The result line written so far ("WIN", "FAIL dock full", ...), or none.
    [[nodiscard]] static const std::optional<std::string>& Result();
    // The program's exit status: 0 only after a win.
    [[nodiscard]] static int ExitCode();
    // Called by the program when its run ends without a result (the run's own limit).
    static void FinishRun();
    // Forgets the state of an earlier run (tests).
    static void Reset();
};

}  // namespace game
