// The home's entry to the black-hole challenge (screen CHALLENGESTART): its title and rules, the free
// challenge button that starts it, and the challenge button (the layout opens the ticket screen).
#pragma once

#include "game/UI/Layers/BaseLayer.h"

#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ChallengeStart : public engine::ComponentBase<ChallengeStart, BaseLayer> {
  public:
    engine::Ref<engine::Button> challengeBtn, freeChallengeBtn;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::CHALLENGESTART; }
    // Mode 1 and the loading screen; nothing is spent.
    void OnClickFreeChallengeBtn();
    void OnClickChallengeBtn() {}
    void UpdateTicketNum(int number, std::string eventName) {
        (void)number;
        (void)eventName;
    }
    void InitData() {}

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};

// The ticket screen (TICKETGET): a ticket for a rewarded advert, tickets for gems. The numbers are fixed;
// the ticket is no asset of the player.
class ChallengeTicket : public engine::ComponentBase<ChallengeTicket, BaseLayer> {
  public:
    engine::Ref<engine::Button> adBtn, buy;
    engine::Ref<engine::Text> ticketAdNumText, ticketDiamondNumText, DiamondNumText;

    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::TICKETGET; }
    void OnClickAdBtn();
    void OnClickBuyBtn();
    [[nodiscard]] int TicketAdNum() const { return ticketAdNum; }

  protected:
    void Start() override;
    void OnEnable() override { Init(); }

  private:
    void Init();
    int ticketAdNum = 0;
    int ticketDiamondNum = 0;
    int diamondNum = 0;
};

}  // namespace game
