// Choosing and switching the language, lookups, broken language files and labels that follow changes.
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Text.h"
#include "game/Locale/LocaleManager.h"
#include "game/Locale/LocalizedText.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using game::LocaleData;
using game::LocaleManager;

// Covers the choice of language and what follows from it, up to the text on a label. Tables come
// first, from AddLocaleData or from the files that Initialize reads; then Setup picks the current
// language, and only after that do lookups answer. ChangeLocale switches later, saves the code and
// raises OnLocaleChanged, which the fixture counts in changes_. LocaleManager is static state, so
// it is reset before and after each test.
class LocaleManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        LocaleManager::Reset();
        LocaleManager::AddLocaleData(
            {{"en", {{"hello", "Hello"}, {"count", "{0} of {1}"}}}, {"zh-Hans", {{"hello", "你好"}}}});
        LocaleManager::OnLocaleChanged.Subscribe(changed_);
    }
    void TearDown() override {
        LocaleManager::Reset();
        // The override folder belongs to a local of its test, which has ended by now, so the path
        // must not stay set for later tests.
        engine::Resources::SetOverrideDir({});
        RuntimeTest::TearDown();
    }
    void StartWithDeviceLanguage(const std::string& language) {
        engine::RuntimeOptions options;
        options.dataDir = dataDir_.str();
        options.language = language;
        engine::Runtime::Initialize(options);
    }
    int changes_ = 0;
    engine::Delegate<void()> changed_{[this] { ++changes_; }};
};

TEST_F(LocaleManagerTest, SetupTakesTheSavedChoiceThenTheDeviceLanguageThenEnglish) {
    struct Case {
        const char* saved;
        const char* device;
        const char* current;
        const char* savedAfter;
    } cases[] = {
        {"zh-Hans", "en", "zh-Hans", "zh-Hans"},  // the player's choice wins
        {"", "zh-Hans", "zh-Hans", "zh-Hans"},    // else the device language, saved
        {"", "zh_CN", "zh-Hans", "zh-Hans"},
        {"", "xx", "en", "en"},    // a language outside the table
        {"fr", "en", "en", "fr"},  // a saved code without a table: this run in English, kept
    };
    for (const auto& c : cases) {
        StartWithDeviceLanguage(c.device);
        auto& prefs = engine::Storage::Prefs();
        // The data folder is the same for each case, so a code saved by one case could otherwise
        // win as the player's choice in the next.
        prefs.DeleteAll();
        if (*c.saved) prefs.SetString("app_locale", c.saved);
        changes_ = 0;
        LocaleManager::Setup();
        EXPECT_EQ(LocaleManager::CurrentLocale(), c.current) << c.saved << "/" << c.device;
        EXPECT_EQ(prefs.GetString("app_locale"), c.savedAfter) << c.saved << "/" << c.device;
        EXPECT_EQ(changes_, 1);
    }
    EXPECT_EQ(
        log_->Count("[LocaleManager] Locale data for 'fr' not found. Falling back to default locale 'en'.",
                    engine::LogLevel::Warning),
        1);
}

TEST_F(LocaleManagerTest, LookupsAnswerTheKeyWhenMissingAndNothingBeforeSetup) {
    EXPECT_FALSE(LocaleManager::GetLocalizedString("hello").has_value());
    // A saved code wins over the device language, so this fixes the language whatever the runtime
    // started with.
    engine::Storage::Prefs().SetString("app_locale", "en");
    LocaleManager::Setup();
    EXPECT_EQ(LocaleManager::GetLocalizedString("hello"), "Hello");
    EXPECT_EQ(LocaleManager::GetLocalizedString("missing_key"), "missing_key");
}

TEST_F(LocaleManagerTest, ChangeLocaleMatchesWithoutCaseAndRefusesUnknownCodes) {
    engine::Storage::Prefs().SetString("app_locale", "en");
    LocaleManager::Setup();
    changes_ = 0;
    LocaleManager::ChangeLocale("en");  // the same code: nothing
    EXPECT_EQ(changes_, 0);
    // The early exit compares the exact spelling, so EN counts as a change: it finds the en table
    // without regard to case and is then kept and saved as written.
    LocaleManager::ChangeLocale("EN");
    EXPECT_EQ(LocaleManager::CurrentLocale(), "EN");
    EXPECT_EQ(engine::Storage::Prefs().GetString("app_locale"), "EN");
    EXPECT_EQ(changes_, 1);
    LocaleManager::ChangeLocale("de");
    EXPECT_EQ(LocaleManager::CurrentLocale(), "EN");
    EXPECT_EQ(changes_, 1);
    EXPECT_EQ(
        log_->Count("[LocaleManager] Locale 'de' not found. Cannot change locale.", engine::LogLevel::Error),
        1);
    LocaleManager::ChangeLocale("zh-hans");
    EXPECT_EQ(LocaleManager::GetLocalizedString("hello"), "你好");
}

TEST_F(LocaleManagerTest, BuiltInFilesLoadAndABrokenOneIsSkipped) {
    testing_support::TempDir overrides("locale-override");
    overrides.WriteFile("Locales/xx.json", "{\"hello\": \"Xello\"}");
    overrides.WriteFile("Locales/broken.json", "{\"hello\": ");
    overrides.WriteFile("Locales/EN.json", "{\"hello\": \"Hi\"}");
    engine::Resources::SetOverrideDir(overrides.path());
    // The tables from SetUp are dropped so that Initialize alone supplies them. The override
    // folder is set before it, as the files are read there.
    LocaleManager::Reset();
    LocaleManager::Initialize();
    EXPECT_EQ(log_->Count("[LocaleManager] Language file", engine::LogLevel::Error), 1);
    engine::Storage::Prefs().SetString("app_locale", "xx");
    LocaleManager::Setup();
    EXPECT_EQ(LocaleManager::GetLocalizedString("hello"), "Xello");
    LocaleManager::ChangeLocale("en");
    // "en" and "EN" name one language: whichever was added later is the one kept.
    int tables = 0;
    for (const auto& l : LocaleManager::LocalesData())
        tables += (l.LocaleCode == "en" || l.LocaleCode == "EN");
    EXPECT_EQ(tables, 1);
    EXPECT_NE(LocaleManager::GetLocalizedString("loading_ready"), std::nullopt);
}

TEST_F(LocaleManagerTest, ALabelWrittenByHandStaysUntilTheComponentIsDisabled) {
    engine::Storage::Prefs().SetString("app_locale", "en");
    LocaleManager::Setup();
    auto* go = engine::GameObject::Create("Label");
    // The object is inactive while the components are added, so the key is in place before the
    // first enabling fills the label.
    go->SetActive(false);
    auto* label = go->AddComponent<engine::Text>();
    auto* localized = go->AddComponent<game::LocalizedText>();
    localized->LocalizedKey = "hello";
    go->SetActive(true);
    EXPECT_EQ(label->text(), "Hello");

    localized->SetText("Written by hand");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(label->text(), "Hello") << "disabling clears the hand-written flag";

    go->SetActive(false);
    // The flag cleared by the disable is set again by this call, so the next enabling keeps the
    // text. The order of the two lines decides between this case and the one above.
    localized->SetText("Set while hidden");
    go->SetActive(true);
    EXPECT_EQ(label->text(), "Set while hidden") << "written before enabling: kept";

    localized->LocalizedKey = "count";
    localized->SetLocalizedArgsProvider([] { return std::vector<std::string>{"3", "5"}; });
    // EN is another spelling than the current en, so the change is raised. The label then shows
    // the pattern filled from the provider, {0} with 3 and {1} with 5, in place of the text
    // written by hand.
    LocaleManager::ChangeLocale("EN");
    EXPECT_EQ(label->text(), "3 of 5");
}

// A table's pattern fills "{n}" with the n-th argument; any other braces stand as written, also an index
// too long for a number (which once threw out of the label's SetText).
TEST(LocalizedTextPatternTest, FillsTheNumberedPlaceholdersAndLeavesEveryOtherBraceAsWritten) {
    const std::vector<std::string> args = {"A", "B"};
    // Two arguments make 0 and 1 the valid indexes, so {2} stays. A format after the colon is
    // dropped: {1:00} gives B. 18446744073709551616 is 2 to the power of 64, which wraps to 0 in a
    // 64-bit number; reading it that way would give A. An unusable index does not stop the scan,
    // as the {0} after it is still filled.
    const std::pair<std::string, std::string> cases[] = {
        {"{0} of {1}", "A of B"},
        {"{1:00}", "B"},
        {"{2} {}", "{2} {}"},
        {"{-1} {+1} { 1}", "{-1} {+1} { 1}"},
        {"{99999999999999999999999} {0}", "{99999999999999999999999} A"},
        {"{18446744073709551616}", "{18446744073709551616}"},
        {"{0", "{0"},
    };
    for (const auto& [pattern, expected] : cases)
        EXPECT_EQ(game::LocalizedText::FormatPattern(pattern, args), expected) << pattern;
}

}  // namespace
