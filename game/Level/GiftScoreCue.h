// The pending score cue of an elimination, handed on with the unlimited-mode elimination; the level's
// score display grows it.
#pragma once

namespace game {

class GiftScoreCue {
  public:
    virtual ~GiftScoreCue() = default;
};

}  // namespace game
