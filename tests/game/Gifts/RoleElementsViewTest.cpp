// The favourites page: a row per role (the two hidden unlock ids left out), one every five frames, each
// with the role's favourite gifts; a role without favourites shows its card alone.
#include "game/Config/AppConfig.h"
#include "game/Gifts/ElementView3.h"
#include "game/Gifts/GiftScreens.h"
#include "game/Gifts/RoleElementView.h"
#include "game/Locale/LocaleManager.h"
#include "tests/game/ImagePacks/ImagePackFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

std::string Roles() {
    std::string roles;
    for (int r = 1; r <= 10; ++r) {
        // Roles 3 and 7 carry the unlock ids the page leaves out; role 5 has no favourites at all.
        const int unlock = r == 3 ? 100000 : r == 7 ? 100001 : 0;
        const std::string favourites = r == 5 ? "" : R"(,"CardGroupId":[1001,1002])";
        if (!roles.empty()) roles += ",";
        roles += R"({"Id":"R)" + std::to_string(r) + R"(","Sort":)" + std::to_string(r) +
                 R"(,"PkgType":1,"IsOnlyShow":false,"UnlockId":)" + std::to_string(unlock) + favourites + "}";
    }
    return R"({"imagePackGame":[],"roleOrTheme":[)" + roles + "]}";
}

class RoleElementsViewTest : public testing_image_packs::ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        Load(AppConfig::Data().GameCommonConfig,
             R"({"upgradeConfig":[{"Id":1,"Rarity":1,"MaxLevel":30,"InitialExp":10,"InitialCost":10}],)"
             R"("unlockConfig":[{"Id":0,"Type":0}]})");
        Load(AppConfig::Data().ElementConfig,
             R"({"elementConfigModels":[{"Id":1001,"Sort":1,"ElementUpgradeId":1,"UnlockId":0},)"
             R"({"Id":1002,"Sort":2,"ElementUpgradeId":1,"UnlockId":0}]})");
        Load(AppConfig::Data().ImagePackGameConfig, Roles());
        engine::ConstructionScope scope;
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
        engine::RectTransform* tab = engine::UIFactory::CreateStretched("GiftTabView", canvas->transform());
        BuildGiftTabContent(tab);
        page_ = tab->GetComponentInChildren<RoleElementsView>(true);
    }
    int Rows() const {
        int n = 0;
        engine::Transform* rows = page_->roleElementViewContainer.get();
        for (int i = 0; i < rows->childCount(); ++i) n += rows->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    static int Cards(engine::Transform* row) {
        engine::Transform* cards = row->GetComponent<RoleElementView>()->roleElementViewContainer.get();
        int n = 0;
        for (int i = 0; i < cards->childCount(); ++i) n += cards->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    RoleElementsView* page_ = nullptr;
};

TEST_F(RoleElementsViewTest, EightOfTenRolesGetARowOneEveryFiveFramesAndNoFavouritesShowNoCard) {
    ASSERT_NE(page_, nullptr);
    page_->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(Rows(), 1) << "the first row a frame after enabling";
    StepFrames(RoleElementsView::kFramesBetweenRows);
    EXPECT_EQ(Rows(), 2);
    StepFrames(RoleElementsView::kFramesBetweenRows * 8);
    ASSERT_EQ(Rows(), 8) << "ten roles, the two hidden unlock ids left out";
    engine::Transform* rows = page_->roleElementViewContainer.get();
    // Rows in role order: R1 R2 R4 R5 R6 R8 R9 R10; R5 is the fourth.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Cards(rows->GetChild(i)), i == 3 ? 0 : 2) << "row " << i;
}

}  // namespace
}  // namespace game
