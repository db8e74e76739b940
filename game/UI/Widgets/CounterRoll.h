// How a counter's label counts up to its new amount after a change: after the reward flights' count-up
// delay, digits scrambled while they roll, for a length that grows with the change. The coin, gem and
// role-shard counters share it, so one rule sets how long every counter rolls.
#pragma once

namespace engine {
class Text;
}

namespace game {

class CounterRoll {
  public:
    CounterRoll() = delete;

    static constexpr float kMinRollSeconds = 0.4f;
    static constexpr float kMaxRollSeconds = 2.0f;

    // How long the label rolls for a change: 0.4 s for a spend, else change / 1000 + 0.4 s, at most 2 s.
    [[nodiscard]] static float RollSeconds(int change);
    // Stops the label's running roll and rolls it to `after` for a change of `change`.
    static void Roll(engine::Text* label, int after, int change);
};

}  // namespace game
