// The unlock widget: what it shows for no rule, a met rule and a locked one in each display mode, its
// icon choice, and the info tap: a toast for most rules, and for a role-shard rule the spend and the
// owner's grant in one claim that lasts over a reload, or nothing spent at all.
#include "tests/game/ImagePacks/ImagePackFixture.h"
#include "tests/support/level/KilledAfterWrite.h"
#include "tests/support/level/ChapterPackagesBoot.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Economy/UserAssetsClaimJournal.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/ImagePacks/ImagePackRoleView.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Roles/RoleView.h"
#include "game/Roles/UnlockView.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Toasts/ToastItem.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::testing_image_packs {
namespace {

// Drives the unlock widget with hand-made rules and checks what it shows and what a tap costs. A
// rule is shared between test and widget, so a successful unlock is seen on the test's own object.
// For a role-shard rule the tap spends from the pool and calls the grant set through
// SetShardGrant, and both must be saved together or not at all; the tests reload the save data to
// see what was really kept. SetUp boots the configuration and builds the page layers before the
// widget. The last test goes through a card, which supplies the grant itself.
std::shared_ptr<UnlockDetail> Rule(UnlockType type, int value, bool met = false, std::string desc = "Tell me",
                                   std::string simple = "") {
    auto d = std::make_shared<UnlockDetail>();
    d->Id = 40;
    d->UnlockType = type;
    d->Value = value;
    d->IsUnlock = met;
    d->UnlockDesc = desc;
    d->UnlockSimpleDesc = simple;
    return d;
}

class UnlockViewTest : public ImagePackTest {
  protected:
    void SetUp() override {
        ImagePackTest::SetUp();
        UserAssetsManager::Instance().ResetCacheForTests();
        Boot();
        engine::UIFactory::EnsureEventSystem();
        canvas_ = engine::UIFactory::CreateCanvas("MainCanvas");
        // The toasts that the taps raise are looked up in the scene later, so the page layers are
        // built before any test can tap.
        BuildPagesRoot(canvas_->transform());
        view_ = Build(canvas_->transform());
        StepFrames(2);
    }
    void TearDown() override {
        UserAssetsManager::Instance().ResetCacheForTests();
        ImagePackTest::TearDown();
    }

    static UnlockView* Build(engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create("UnlockView", parent);
        root->SetActive(false);  // the fields are set before the widget is first enabled
        auto* view = root->AddComponent<UnlockView>();
        view->unlockImage = engine::UIFactory::CreateImage("Icon", root->transform(), "");
        view->unlockText = engine::UIFactory::CreateLabel(root->transform(), "", 20, engine::Color::white());
        view->unlockSimpleText =
            engine::UIFactory::CreateLabel(root->transform(), "", 20, engine::Color::white());
        view->unlockInfoButton = engine::UIFactory::CreateButton("Info", root->transform(), "", "", {60, 60});
        // The mask hangs beside the widget and not under it, so hiding the widget does not hide
        // the mask; the widget has to switch it itself, and the tests check it separately.
        view->coverMask = engine::GameObject::Create("Mask", parent);
        root->SetActive(true);
        return view;
    }
    // Reads the object's own active flag, not its parents', so an icon can count as shown under a
    // hidden widget. A null component counts as hidden.
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    void Tap() {
        view_->unlockInfoButton->onClick().Invoke();
        StepFrames(2);
    }
    static int Pool() { return UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount; }
    static void SetPool(int n) {
        // The pool is changed by a difference, which may be negative: going from 12 to 9 adds -3.
        UserAssetsController::AddUserAssetsRoleShardsDatas(n - Pool(), "");
        ASSERT_EQ(Pool(), n);
    }
    // The toasts now up, as "<type>:<text>".
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
            out.push_back(std::to_string(static_cast<int>(item->message().Type)) + ":" +
                          item->message().Content);
        return out;
    }
    static std::string Info(const std::string& s) {
        return std::to_string(static_cast<int>(ToastType::Info)) + ":" + s;
    }
    static std::string Warning(const std::string& s) {
        return std::to_string(static_cast<int>(ToastType::Warning)) + ":" + s;
    }
    // What a new process would read: the caches dropped, the save data read again.
    void Reload() {
        Forget();
        UserAssetsManager::Instance().ResetCacheForTests();
        // Booting comes last, after both caches are dropped, so that what it reads is the saved
        // state and not what memory still held.
        Boot();
    }

    engine::Canvas* canvas_ = nullptr;
    UnlockView* view_ = nullptr;
};

TEST_F(UnlockViewTest, NoRuleOrAMetRuleHidesTheWidgetAndItsMaskAndALockedOneShowsWhatItsModeAsks) {
    struct Case {
        std::shared_ptr<UnlockDetail> rule;
        ShowUnlockInfo mode;
        bool shown, icon, texts;
    };
    // A met rule hides the widget in Icon mode just as in All. For a locked one, All shows icon
    // and texts, Icon only the icon, Desc only the texts.
    const Case cases[] = {
        {nullptr, ShowUnlockInfo::All, false, false, false},
        {Rule(UnlockType::Coin, 5, true), ShowUnlockInfo::All, false, false, false},
        {Rule(UnlockType::Coin, 5, true), ShowUnlockInfo::Icon, false, false, false},
        {Rule(UnlockType::Coin, 5), ShowUnlockInfo::All, true, true, true},
        {Rule(UnlockType::Coin, 5), ShowUnlockInfo::Icon, true, true, false},
        {Rule(UnlockType::Coin, 5), ShowUnlockInfo::Desc, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        view_->SetData(c.rule, c.mode);
        EXPECT_EQ(view_->IsLocked(), c.shown);
        EXPECT_EQ(view_->gameObject()->activeSelf(), c.shown);
        EXPECT_EQ(view_->coverMask->activeSelf(), c.shown);
        // Once the widget is hidden, the state of its parts does not matter and is left unchecked.
        if (!c.shown) continue;
        EXPECT_EQ(Shown(view_->unlockImage.get()), c.icon);
        EXPECT_EQ(Shown(view_->unlockText.get()), c.texts);
        EXPECT_EQ(Shown(view_->unlockSimpleText.get()), c.texts);
    }
    // The very object the owner holds; an empty short text tells the value.
    auto rule = Rule(UnlockType::UserLevel, 30, false, "Reach level 30");
    view_->SetData(rule, ShowUnlockInfo::All);
    // Compares the pointers, not the contents: an unlock must mark the owner's object, which a
    // copy would prevent.
    EXPECT_EQ(view_->unlockData, rule);
    EXPECT_EQ(view_->unlockText->text(), "Reach level 30");
    EXPECT_EQ(view_->unlockSimpleText->text(), "x30");
    view_->SetData(Rule(UnlockType::UserLevel, 30, false, "", "Lv.30"), ShowUnlockInfo::All);
    EXPECT_EQ(view_->unlockSimpleText->text(), "Lv.30");
}

TEST_F(UnlockViewTest, TheIconIsTheRulesOwnElseTheStyleElseTheKindsResourceElseTheHeart) {
    auto heart = engine::SpriteLibrary::GetShared(UnlockView::kHeartLockSprite);
    auto own = engine::SpriteLibrary::GetShared("Image/lockIcon/small");
    struct Case {
        int style;
        UnlockType type;
        bool withSprite;
        std::shared_ptr<engine::Sprite> expected;
    };
    // The rule's own sprite wins even when a style is set. Without one, styles 0, 1 and 2 pick
    // fixed locks, and style 5 takes the resource named after the rule's kind; Manual has none and
    // ends at the heart.
    const Case cases[] = {
        {0, UnlockType::VIP, true, own},
        {0, UnlockType::VIP, false, heart},
        {1, UnlockType::VIP, false, engine::SpriteLibrary::GetShared(UnlockView::kSmallLockSprite)},
        {2, UnlockType::VIP, false, engine::SpriteLibrary::GetShared(UnlockView::kFunctionLockSprite)},
        {5, UnlockType::VIP, false, LocalResController::GetResource(LocalResType::UnlockIcon, "VIP")},
        {5, UnlockType::RoleShard, false,
         LocalResController::GetResource(LocalResType::UnlockIcon, "RoleShard")},
        {5, UnlockType::Manual, false, heart},  // a kind without a resource
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // A missing picture on both sides would compare equal, so the expected sprite must exist
        // before the comparison means anything.
        ASSERT_NE(c.expected, nullptr);
        auto rule = Rule(c.type, 1);
        if (c.withSprite) rule->Sprite = own;
        view_->unlockSpriteId = c.style;
        view_->SetData(rule, ShowUnlockInfo::All);
        EXPECT_EQ(view_->IconSprite(), c.expected);
        EXPECT_EQ(view_->unlockImage->sprite(), c.expected.get());
    }
    // If the VIP resource were the heart itself, the style 5 row could not tell a resource that
    // was found from the fallback.
    EXPECT_NE(LocalResController::GetResource(LocalResType::UnlockIcon, "VIP"), heart);
    for (const char* kind : {"Coin", "Gem", "RoleShard", "VIP", "UserLevel", "BizEventComplete"})
        EXPECT_NE(LocalResController::GetResource(LocalResType::UnlockIcon, kind), nullptr) << kind;
}

TEST_F(UnlockViewTest, CoinAndGemRulesOnlyTellThemselves) {
    // With 50 shards against a value of 10, a tap that wrongly took shards would succeed and show
    // in the pool.
    SetPool(50);
    for (UnlockType type : {UnlockType::Coin, UnlockType::Gem}) {
        bool granted = false;
        // The lambda sets the flag and answers true, so a grant called by mistake would both be
        // seen and pass as successful.
        view_->SetShardGrant([&granted] { return granted = true; });
        view_->SetData(
            Rule(type, 10, false, std::string("Pay ") + (type == UnlockType::Coin ? "coins" : "gems")),
            ShowUnlockInfo::All);
        Tap();
        EXPECT_FALSE(granted);
        EXPECT_TRUE(view_->IsLocked());
    }
    EXPECT_EQ(Pool(), 50);
    const std::vector<std::string> toasts = Toasts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), Warning("Pay coins")), toasts.end());
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), Warning("Pay gems")), toasts.end());
}

TEST_F(UnlockViewTest, AShardUnlockSpendsAndRecordsInOneClaimThatLastsOverAReload) {
    SetPool(12);
    auto rule = Rule(UnlockType::RoleShard, 10, false, "Spend 10 shards");
    // The grant's answer is that of the call that records the photo, so the claim learns whether
    // the recording worked.
    view_->SetShardGrant([] { return ImagePackGameController::AddCharacterPhoto("M1", "S1", 0, true); });
    view_->SetData(rule, ShowUnlockInfo::All);
    Tap();
    EXPECT_EQ(Pool(), 2);
    EXPECT_TRUE(rule->IsUnlock);  // the owner's object
    EXPECT_FALSE(view_->gameObject()->activeSelf());
    EXPECT_FALSE(view_->coverMask->activeSelf());
    // The whole list is compared: one toast, of the Info type, where a refused tap gives a Warning
    // with the same text.
    EXPECT_EQ(Toasts(), std::vector<std::string>{Info("Spend 10 shards")});

    Reload();
    EXPECT_EQ(Pool(), 2);
    // The photo and the pool of 2 are both read back from the save data, so neither half of the
    // claim lived only in memory.
    EXPECT_NE(ImagePackGameController::GetUserCharacterPhoto("M1", "S1"), nullptr);
}

TEST_F(UnlockViewTest, AShardUnlockKilledBetweenItsWritesLeavesNeitherTheSpendNorTheGrant) {
    SetPool(12);
    // Taken after the pool is set, so the snapshot holds the 12 shards and no photo from S1, the
    // state each killed tap must return to.
    const testing_support::SavedFiles before = testing_support::ClaimJournalFiles();
    auto rule = Rule(UnlockType::RoleShard, 10, false, "Spend 10 shards");
    view_->SetShardGrant([] { return ImagePackGameController::AddCharacterPhoto("M1", "S1", 0, true); });
    view_->SetData(rule, ShowUnlockInfo::All);
    // Only the click is run, without the frames that Tap steps afterwards, so the writes being
    // counted are those of the claim.
    auto tap = [this] {
        view_->unlockInfoButton->onClick().Invoke();
        return true;
    };
    // The next start: the journal put back, then the records read again.
    auto nextStart = [this] {
        // Recovery has to come before the reload; the other way round, the caches would be filled
        // from a half-written claim and keep it after the files were put back.
        EXPECT_TRUE(UserAssetsClaimJournal::Recover());
        Reload();
    };
    // The first kill leaves one of the two writes done, the second both. Even then the claim is
    // not finished, so recovery undoes the pair and the pool is 12 again.
    for (int killAfter : {1, 2}) {
        SCOPED_TRACE(killAfter);
        ASSERT_TRUE(testing_support::RunKilledAfterWrite(tap, killAfter))
            << "the spend and the grant write twice";
        nextStart();
        // An empty photo list the put-back leaves reads as none.
        testing_support::SavedFiles after = testing_support::ClaimJournalFiles();
        // A missing entry and an empty list mean the same to the reader but differ as text, so one
        // is mapped to the other before the files are compared.
        if (after["LocalUserCharacterPhotoDatas"] == std::optional<std::string>("[]"))
            after["LocalUserCharacterPhotoDatas"] = std::nullopt;
        EXPECT_EQ(after, before);
        EXPECT_EQ(Pool(), 12);
        EXPECT_EQ(ImagePackGameController::GetUserCharacterPhoto("M1", "S1"), nullptr);
    }
    // With 0 the tap runs to its end. It uses the same rule and widget, which shows that the
    // killed attempts did not stop a later unlock; recovery then has to leave the finished claim
    // alone.
    ASSERT_FALSE(testing_support::RunKilledAfterWrite(tap, 0));
    nextStart();
    EXPECT_EQ(Pool(), 2);
    EXPECT_NE(ImagePackGameController::GetUserCharacterPhoto("M1", "S1"), nullptr);
}

TEST_F(UnlockViewTest, TooFewShardsNoGrantOrAFailingGrantSpendNothing) {
    struct Case {
        const char* name;
        int pool;
        bool withGrant;
        bool grantAnswers;
        const char* errorLine;  // the claim's one error line, when it ran
    };
    // In the first case 9 shards face a value of 10. In the others the pool is large enough, so
    // the refusal comes from the grant: absent in one, answering false in the other.
    const Case cases[] = {
        {"too few", 9, true, true, nullptr},
        {"no grant", 12, false, true, nullptr},
        {"failing grant", 12, true, false, "the role-shard unlock of rule 40 was not recorded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the error count below covers one tap only.
        log_->Clear();
        SetPool(c.pool);
        int grants = 0;
        if (c.withGrant) {
            view_->SetShardGrant([&grants, &c] {
                ++grants;
                return c.grantAnswers;
            });
        } else {
            // The widget is shared by the cases, so the grant of the case before has to be taken
            // away explicitly.
            view_->SetShardGrant({});
        }
        auto rule = Rule(UnlockType::RoleShard, 10, false, std::string("Shards for ") + c.name);
        view_->SetData(rule, ShowUnlockInfo::All);
        Tap();
        EXPECT_EQ(Pool(), c.pool);
        EXPECT_FALSE(rule->IsUnlock);
        EXPECT_TRUE(view_->gameObject()->activeSelf());
        const std::vector<std::string> toasts = Toasts();
        // The text carries the case's name, so a toast still up from an earlier case cannot
        // satisfy the check.
        EXPECT_NE(std::find(toasts.begin(), toasts.end(), Warning(std::string("Shards for ") + c.name)),
                  toasts.end());
        // The grant is asked only where the claim ran: with too few shards the tap must be refused
        // before it is called.
        EXPECT_EQ(grants, c.errorLine ? 1 : 0);
        if (c.errorLine) {
            EXPECT_EQ(log_->Count(c.errorLine, engine::LogLevel::Error), 1);
            Reload();  // what was put back is what the save data holds
            EXPECT_EQ(Pool(), c.pool);
        }
    }
}

TEST_F(UnlockViewTest, TheBranchCardBuysItsPackWithShardsAndShowsItUnlockedFromThenOn) {
    // B9: a branch of M1 behind 10 shards, on the card the level-up block shows.
    std::string rules = kRules;
    // The entry is put in front of an existing one and brings its own comma, so the JSON stays
    // valid. If the marker were not in kRules, insert would throw instead of leaving the rule out
    // unnoticed.
    rules.insert(rules.find("{\"Id\":100000"),
                 R"({"Id":4010,"Type":4,"Value":10,"UnlockDesc":"Ten shards"},)");
    std::string packs = kPacks;
    // UnlockId 4010 ties the pack to the rule added above, so the two numbers must stay equal.
    packs.insert(packs.find("{\"Id\":\"M2\""),
                 R"({"Id":"B9","RoleOrThemeId":"M1","MainOrBranch":1,"UnlockId":4010,"SubLevelRes":[1],
                     "SubLevelExp":[5],"SubLevelUnlock":[0]},)");
    auto boot = [&] {
        // A configuration of the test's own: a new store, as a new process reads it.
        engine::Object::Destroy(ConfigurationManager::Instance()->gameObject());
        StepFrames(1);
        Forget();
        UserAssetsManager::Instance().ResetCacheForTests();
        Load(AppConfig::Data().GameCommonConfig, rules);
        Load(AppConfig::Data().ChapterPackagesConfig, kPackages);
        Load(AppConfig::Data().ImagePackGameConfig, packs);
        testing_support::BootChapterPackages();
    };
    // SetUp booted without the added rule and pack, so the test boots once more with them before
    // it looks anything up.
    boot();
    SetPool(12);

    engine::GameObject* cardObject = engine::GameObject::Create("Card", canvas_->transform());
    auto* card = cardObject->AddComponent<ImagePackRoleView>();
    UnlockView* lock = Build(cardObject->transform());
    // The card gets its widget before SetData, and the test sets no shard grant: recording B9 as
    // owned is left to the one the card provides.
    card->unlockView = lock;
    const ImagePackGameModel* b9 = ImagePackGameController::GetImagePackGameConfig("B9");
    ASSERT_NE(b9, nullptr);
    card->SetData(*b9);
    ASSERT_TRUE(lock->IsLocked());
    // Tap would press the fixture's own widget, so the card's button is invoked directly.
    lock->unlockInfoButton->onClick().Invoke();
    StepFrames(2);
    EXPECT_EQ(Pool(), 2);
    EXPECT_FALSE(lock->IsLocked());
    EXPECT_NE(ImagePackGameController::GetUserImagePackGameConfig("B9"), nullptr);

    boot();
    // The pack is looked up again because the boot replaced the configuration that b9 pointed
    // into.
    card->SetData(*ImagePackGameController::GetImagePackGameConfig("B9"));
    EXPECT_FALSE(lock->IsLocked()) << "the rule evaluates as locked again; the owned pack shows unlocked";
    EXPECT_FALSE(lock->gameObject()->activeSelf());
    EXPECT_EQ(Pool(), 2);
}

}  // namespace
}  // namespace game::testing_image_packs
