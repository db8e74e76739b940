// The store's tab switch, reached directly by the layer manager's way to the store.
#include "game/Store/StoreTabViewGroup.h"

#include "game/Core/Cache.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::StoreTabName;

// Builds a small scene holding the pages root and a store group with a GOLD and a GEMS panel, then
// follows a tab switch from the layer manager down to the panels. The tab in the static cache is
// set before the scene loads, since the group reads it when it first shows a panel. The outcome is
// read in three ways: the panels' active flags, the tabs recorded from the group's event, and the
// log.
class StoreTabViewGroupTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        game::Cache::Shop_temp_data::currentStoreTab = StoreTabName::GOLD;
        // The level scene holds the layer manager and a store group with two tab panels.
        engine::SceneManager::RegisterScene("GameScene", [this](engine::Scene&) {
            engine::ConstructionScope scope;
            auto* canvas = engine::GameObject::Create("Canvas");
            game::BuildPagesRoot(canvas->transform());
            auto* store = engine::GameObject::Create("StoreTabs");
            for (StoreTabName tab : {StoreTabName::GOLD, StoreTabName::GEMS}) {
                auto* panel = engine::GameObject::Create("Tab", store->transform());
                panel->AddComponent<game::StoreTabPanel>()->Name = tab;
            }
            group_ = store->AddComponent<game::StoreTabViewGroup>();
        });
        engine::SceneManager::LoadScene("GameScene");
        StepFrames(1);
        // Subscribed after the load and one frame, so a selection raised while the group first
        // shows GOLD is not recorded and the test can expect exactly one entry, GEMS.
        group_->OnStoreTabSelected.Subscribe([this](StoreTabName tab) { selected_.push_back(tab); });
    }
    void TearDown() override {
        // The cache is static and outlives the fixture; without this the next test would start on
        // this one's tab.
        game::Cache::Shop_temp_data::currentStoreTab = StoreTabName::HOME;
        RuntimeTest::TearDown();
    }
    // False means either an inactive panel or no panel of that name, so the test checks first that
    // the group holds two.
    bool Shown(StoreTabName tab) {
        for (const auto& panel : group_->storeTabs())
            if (panel->Name == tab) return panel->gameObject()->activeSelf();
        return false;
    }
    game::StoreTabViewGroup* group_ = nullptr;
    std::vector<StoreTabName> selected_;
};

TEST_F(StoreTabViewGroupTest, TheStoredTabShowsFirstAndTheWayToTheStoreSwitchesIt) {
    ASSERT_EQ(group_->storeTabs().size(), 2u);
    EXPECT_TRUE(Shown(StoreTabName::GOLD)) << "enabled, it shows the tab the cache holds";
    EXPECT_FALSE(Shown(StoreTabName::GEMS));

    game::Pages::Instance()->ToStore(StoreTabName::GEMS);
    EXPECT_TRUE(Shown(StoreTabName::GEMS));
    EXPECT_FALSE(Shown(StoreTabName::GOLD));
    EXPECT_EQ(selected_, std::vector<StoreTabName>{StoreTabName::GEMS});
    EXPECT_EQ(log_->Count("[Store][StoreTabViewGroup] 切换到GEMS"), 1);
}

}  // namespace
