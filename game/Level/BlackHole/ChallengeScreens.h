// The home's layouts of the challenge entry (CHALLENGESTART) and the ticket screen (TICKETGET).
#pragma once

namespace engine {
class Transform;
}

namespace game {

void BuildChallengeStartScreen(engine::Transform* screen);
void BuildChallengeTicketScreen(engine::Transform* screen);

}  // namespace game
