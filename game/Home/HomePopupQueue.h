// The home's automatic popups, one at a time and in a fixed order: the entry reveals, the day's sign-in,
// the unread news, then the business event's opening page. A popup opens only once every popup before
// it is done (not due, or shown and closed), while the home is in front on its main tab (no screen of the
// layer manager, no other tab) and no lesson or tutorial dialog stands in the way, so none opens over
// another page or popup. It sits beside `Home`, whose timed checks open the news and the event; the
// queue opens the sign-in itself.
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <string>

namespace game {

class HomePopupQueue : public engine::ComponentBase<HomePopupQueue> {
  public:
    enum class Popup { Reveals, SignIn, News, Event };

    // The local date (of the server clock) on which the home last opened the sign-in by itself.
    static constexpr const char* kSignInOpenedDayKey = "HomeSignInAutoOpenDay";

    // The queue of the live home, or null.
    [[nodiscard]] static HomePopupQueue* Instance();

    // The first popup still due, in the queue's order; none when nothing is.
    [[nodiscard]] std::optional<Popup> Due() const;
    // The home is in front on its main tab, with no page, lesson or tutorial dialog over it.
    [[nodiscard]] bool HomeInFront() const;
    // `popup` is the first one due and the home is in front.
    [[nodiscard]] bool MayOpen(Popup popup) const;
    // Nothing is due and the home is in front: the player has it to themselves.
    [[nodiscard]] bool IsQuiet() const { return HomeInFront() && !Due(); }

    // The day's sign-in is due: not claimed today, the round not full, not opened by the home yet today;
    // with the tutorial's entry guides on, also its icon revealed and the automatic opening switched on.
    [[nodiscard]] static bool SignInDue();
    // Opens the day's sign-in when its turn has come (after the home's first check); true when it did.
    bool TryOpenSignIn();

    [[nodiscard]] static const char* PopupName(Popup popup);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    std::optional<Popup> lastTurn_;
    bool quietLogged_ = false;
};

}  // namespace game
