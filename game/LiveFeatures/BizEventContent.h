// How the business events' content becomes assets: the event and entry records of the labels
// "BizEventSO" and "BizEventEnterSO". Installed once at start-up, before the first content load.
#pragma once

namespace game {

class BizEventContent {
  public:
    BizEventContent() = delete;
    static void Install();
};

}  // namespace game
