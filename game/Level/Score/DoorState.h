// The states of a milestone door: closed until the bar reaches it, then pending or open; paused and
// done are used by the animated variants outside the bar.
#pragma once

namespace game {

enum class DoorState : int { Close = 0, Pending = 1, Open = 2, Pause = 3, Done = 4 };

}  // namespace game
