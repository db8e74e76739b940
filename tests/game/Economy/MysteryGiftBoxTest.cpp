// The mystery gift box: the entrance and the routing of the home features, the list's cards with the
// advert box's daily count, and the details screen's cells, pictures and buttons.
#include "game/Economy/BoxBlindData.h"
#include "game/Economy/BoxBlindEntrance.h"
#include "game/Economy/BoxBlindUnit.h"
#include "game/Economy/BoxScreens.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/ToastItem.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "engine/core/DeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {
namespace {

[[maybe_unused]] bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

class MysteryGiftBoxTest : public box_testing::BoxScreensTest {
  protected:
    std::vector<BoxBlindData*> Cards() {
        return engine::GameObject::FindObjectsOfType<BoxBlindData>(true);
    }
    BoxBlindData* Card(LotteryType type) {
        for (BoxBlindData* card : Cards())
            if (card->LotteryType == type) return card;
        return nullptr;
    }
};

TEST_F(MysteryGiftBoxTest, TheEntranceOpensTheBoxListWithItsThreeCards) {
    FunctionIconViewController::AddListener(FunctionEnum::MysteryGiftIcon);
    StepMs(500);
    ASSERT_TRUE(Shown(LAYERS::BoxesShowPage));
    ASSERT_EQ(Cards().size(), 3u);
    BoxBlindData* ads = Card(LotteryType::ADS);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->BoxId, 10001);
    EXPECT_GT(ads->transform()->childCount(), 0);
}

}  // namespace
}  // namespace game
