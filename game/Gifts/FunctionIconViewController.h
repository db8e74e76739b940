// The home feature icons' shared actions: opening the business event from its icon or on its own.
#pragma once

namespace game {

class FunctionIconViewController {
  public:
    FunctionIconViewController() = delete;

    // Opens the business-event entry page, or the event page once a role is chosen, when the
    // configuration is ready, the feature may be used and is not only announced, the role dialogues
    // are ready and an entry record exists; marks the entry presented for this version. True when a
    // page is shown.
    static bool TryOpenBizEvent(bool showLoadingMessage = true);
};

}  // namespace game
