// The typewriter: one unit per interval of game time (stalled while it is paused), the indicator after
// the last wait or at once for no text, the skip button, markup typed as text, surrogate pairs shown
// whole, and the skip button after the component was disabled and enabled again.
#include "game/Roles/TypeCharByChar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Types texts into a label and checks, at chosen moments of game time, which part is shown and
// whether the indicator is up. Type sets the text and interval and starts the typewriter, which
// shows its first unit before returning; after that the tests step time and compare. A unit is a
// UTF-16 unit, while the label holds UTF-8, so a character outside the basic plane could be cut in
// half: the byte check here guards against that. Time scale is global state that the fixture puts
// back after each test.
bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xF0 shifted right by 3 is 0x1E, so four
        // bytes. A continuation byte such as 0x9F matches none of the patterns and gives 0, which
        // is refused.
        const int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length is checked before the loop reads ahead, so a character cut off at the end of
        // the text returns false instead of reading past it.
        if (n == 0 || i + n > s.size()) return false;
        for (int k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

class TypeCharByCharTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
        engine::RectTransform* box = engine::UIFactory::CreateRect("Line", canvas->transform());
        label_ = engine::UIFactory::CreateLabel(box, "", 24, engine::Color::white());
        indicator_ = engine::GameObject::Create("More");
        skip_ = engine::UIFactory::CreateButton("Skip", canvas->transform(), "", "", {10, 10});
        engine::GameObject* holder = engine::GameObject::Create("Typewriter");
        // The typewriter is enabled only once its fields are set, because enabling it hides the
        // indicator and binds the skip button.
        holder->SetActive(false);
        typewriter_ = holder->AddComponent<TypeCharByChar>();
        typewriter_->tmpText = label_;
        typewriter_->typingImage = indicator_;
        typewriter_->skipButton = skip_;
        typewriter_->playOnStart = false;
        holder->SetActive(true);
    }
    void TearDown() override {
        // Without this, a test that leaves time paused would stall the ones after it.
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    void Type(const std::string& text, float interval) {
        typewriter_->fullText = text;
        typewriter_->charInterval = interval;
        typewriter_->StartTypeText();
    }
    std::string Shown() const { return label_->text(); }
    bool Indicator() const { return indicator_->activeSelf(); }

    engine::Text* label_ = nullptr;
    engine::GameObject* indicator_ = nullptr;
    engine::Button* skip_ = nullptr;
    TypeCharByChar* typewriter_ = nullptr;
};

TEST_F(TypeCharByCharTest, AHundredUnitsAtATenthOfAHundredthTakeASecondOfGameTimeAndStallWhilePaused) {
    const std::string text(100, 'a');
    Type(text, 0.01f);
    EXPECT_EQ(Shown(), "a") << "the first unit shows at once";
    StepSeconds(0.5);
    const std::size_t half = Shown().size();
    // Fifty intervals of 0.01 s after the first unit make 51; the margin allows for frames that do
    // not fall on the intervals.
    EXPECT_NEAR(static_cast<double>(half), 51.0, 3.0);
    engine::Time::SetTimeScale(0);
    StepSeconds(2.0);
    EXPECT_EQ(Shown().size(), half) << "paused game time stalls the typing";
    EXPECT_FALSE(Indicator());
    engine::Time::SetTimeScale(1);
    // About 0.95 s of game time have now run, so the text is still short of its end. The next step
    // passes 1 s, where the wait after the hundredth unit is over.
    StepSeconds(0.45);
    EXPECT_LT(Shown().size(), 100u);
    StepSeconds(0.1);
    EXPECT_EQ(Shown(), text);
    EXPECT_TRUE(Indicator()) << "after the wait that follows the last unit";
}

TEST_F(TypeCharByCharTest, EdgeTextsShowAsTheyShould) {
    struct Step {
        double after;       // seconds since the previous check
        // Null stands for "a" followed by the face, which is built at run time.
        const char* shown;  // the label then
        bool indicator;
    };
    struct Case {
        const char* name;
        std::string text;
        std::vector<Step> steps;
    };
    const std::string face = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    // With the extra 0.05 s on the first wait the checks fall at 0, 0.15, 0.25 s and so on. For
    // the pair, the first half arrives at 0.1 s and leaves "a" alone, the second at 0.2 s shows
    // the face, and the indicator follows at 0.3 s.
    const Case cases[] = {
        {"empty", "", {{0, "", true}}},
        {"markup typed unit by unit",
         "<b>x",
         {{0, "<", false},
          {0.1, "<b", false},
          {0.1, "<b>", false},
          {0.1, "<b>x", false},
          {0.1, "<b>x", true}}},
        {"a surrogate pair: two waits, one character",
         "a" + face,
         {{0, "a", false}, {0.1, "a", false}, {0.1, nullptr, false}, {0.1, nullptr, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before leaves the indicator up, so it is lowered to make sure that what is read
        // belongs to this case.
        indicator_->SetActive(false);
        Type(c.text, 0.1f);
        // The checks fall midway between two units.
        bool first = true;
        for (const Step& s : c.steps) {
            if (s.after > 0) StepSeconds(s.after + (first ? 0.05 : 0.0), 0.01f);
            if (s.after > 0) first = false;
            EXPECT_EQ(Shown(), s.shown ? std::string(s.shown) : "a" + face);
            EXPECT_TRUE(ValidUtf8(Shown()));
            EXPECT_EQ(Indicator(), s.indicator);
        }
    }
}

TEST_F(TypeCharByCharTest, SkipShowsTheWholeTextWithoutTheIndicatorAlsoAfterReopening) {
    // The second round runs on a component that was disabled and enabled, so its skip press tests
    // the new binding.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Type("hello there", 0.1f);
        StepSeconds(0.15);
        ASSERT_EQ(Shown(), "he");
        skip_->onClick().Invoke();
        EXPECT_EQ(Shown(), "hello there");
        // Eleven units at 0.1 s would take 1.1 s; after 2 s a loop still alive would have raised
        // the indicator.
        StepSeconds(2.0);
        EXPECT_EQ(Shown(), "hello there") << "the loop stopped";
        EXPECT_FALSE(Indicator());
        // Closed and opened again: enabling hides the indicator and binds the skip button once more.
        typewriter_->gameObject()->SetActive(false);
        typewriter_->gameObject()->SetActive(true);
        // A binding that was not removed on disabling would make this 2.
        EXPECT_EQ(skip_->onClick().GetListenerCount(), 1);
    }
}

}  // namespace
}  // namespace game
