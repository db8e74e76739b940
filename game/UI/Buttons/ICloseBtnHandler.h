// A screen that takes a close button's tap for itself (the advert wait overlay ends its wait).
#pragma once

namespace game {

class ICloseBtnHandler {
  public:
    virtual ~ICloseBtnHandler() = default;
    // True when the tap was taken; the button then closes nothing.
    virtual bool HandleCloseBtn() = 0;
};

}  // namespace game
