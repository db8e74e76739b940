#include "game/Core/FeedbackGate.h"

#include <utility>

namespace game {

bool FeedbackGate::Defer(Action action) {
    return deferrer_ && deferrer_(std::move(action));
}

void FeedbackGate::SetDeferrer(Deferrer deferrer) {
    deferrer_ = deferrer;
}

}  // namespace game
