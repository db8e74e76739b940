/*
 * Turns taps on the two challenge popups into a level entry or a rewarded advert. The buttons are
 * wired once in Start, through references that are checked again at each click. The ticket screen
 * resets its numbers whenever it is enabled, so they are display values and hold no balance.
 */
#include "game/Level/BlackHole/ChallengeStart.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Level/Director/LevelEntry.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/RewardedAdManager.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

void ChallengeStart::Start() {
    // The listeners capture this reference instead of `this`: if the component is gone when the
    // button is clicked, get() answers null and the click is ignored.
    engine::Ref<ChallengeStart> self(this);
    if (engine::Button* free = freeChallengeBtn.get())
        free->onClick().AddListener([self] {
            if (ChallengeStart* live = self.get()) live->OnClickFreeChallengeBtn();
        });
    if (engine::Button* challenge = challengeBtn.get())
        challenge->onClick().AddListener([self] {
            if (ChallengeStart* live = self.get()) live->OnClickChallengeBtn();
        });
}

void ChallengeStart::OnEnable() {
    // Unsubscribing first means that a repeated enable leaves one subscription and not two.
    OnDisable();
    EventManager::OnTicketUpdate.Subscribe(engine::Bind<&ChallengeStart::UpdateTicketNum>(this));
}

void ChallengeStart::OnDisable() {
    EventManager::OnTicketUpdate.Unsubscribe(engine::Bind<&ChallengeStart::UpdateTicketNum>(this));
}

void ChallengeStart::OnClickFreeChallengeBtn() {
    // The entry runs on its own and is not bound to this popup, which may close while the level is
    // being entered.
    engine::Task<void> enter = LevelEntry::EnterChallengeAsync();
    enter.Forget();
}

void ChallengeTicket::Start() {
    engine::Ref<ChallengeTicket> self(this);
    if (engine::Button* ad = adBtn.get())
        ad->onClick().AddListener([self] {
            if (ChallengeTicket* live = self.get()) live->OnClickAdBtn();
        });
    if (engine::Button* gems = buy.get())
        gems->onClick().AddListener([self] {
            if (ChallengeTicket* live = self.get()) live->OnClickBuyBtn();
        });
}

void ChallengeTicket::Init() {
    ticketAdNum = 1;
    ticketDiamondNum = 2;
    diamondNum = 100;
    if (engine::Text* t = ticketAdNumText.get()) t->SetText(std::to_string(ticketAdNum));
    if (engine::Text* t = ticketDiamondNumText.get()) t->SetText(std::to_string(ticketDiamondNum));
    if (engine::Text* t = DiamondNumText.get()) t->SetText(std::to_string(diamondNum));
}

void ChallengeTicket::OnClickAdBtn() {
    // Copied now because the callback runs after the advert, when this component may be gone; the
    // callback does not touch `this`.
    const int tickets = ticketAdNum;
    RewardedAdManager::ShowRewardedAd(
        [tickets](AdStatus status, const std::string&, double) {
            if (status != AdStatus::Completed) return;
            const std::string pattern = LocaleManager::Text("Challenge.GetTicket");
            std::string text;
            try {
                // The pattern is translated text, known only at run time. If its placeholders do
                // not fit, the format call throws and the raw pattern is shown instead. A pattern
                // "+{0}" with one ticket gives "+1".
                text = fmt::format(fmt::runtime(pattern), tickets);
            } catch (const fmt::format_error&) {
                text = pattern;
            }
            ToastsManager::ShowSuccess(text);
            if (Pages* pages = Pages::Instance()) pages->Open(LAYERS::TICKETGET, false);
        },
        AdStage::ChallengeTicketGet, "");
}

void ChallengeTicket::OnClickBuyBtn() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->normalClickAudio);
}

}  // namespace game
