/*
 * Drives toggles, a slider, a dropdown, an input field and factory-built widgets the way a user
 * would, and checks values, callbacks and visuals. The fixture supplies one unscaled canvas and an
 * event system that takes its pointers from the tests. A tap or drag goes through ProcessPointer,
 * which finds its target by position, so layout has to be up to date before a press. Typed text
 * and keys go through the static Input state instead and take effect when a frame is stepped.
 */
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/engine/ui/UiTestScene.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class WidgetsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        es_ = MakeEventSystem();
    }
    // Press and release at one point make a click. The canvases are updated first so that the hit
    // test sees widgets added or moved since the last frame.
    void Tap(glm::vec2 p) {
        Canvas::ForceUpdateCanvases();
        es_->ProcessPointer(0, p, true, false);
        es_->ProcessPointer(0, p, false, true);
    }
    // Turns an offset from the canvas centre, as MakeBox takes it, into screen pixels: S(100, 0)
    // is (280, 320). This holds only while the canvas has no scaler.
    static glm::vec2 S(float x, float y) { return {180 + x, 320 + y}; }
    Canvas* canvas_ = nullptr;
    EventSystem* es_ = nullptr;
};

TEST_F(WidgetsTest, TogglesInAGroupKeepExactlyOneOn) {
    GameObject* groupGo = GameObject::Create("Group", canvas_->transform());
    groupGo->AddComponent<RectTransform>();
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::string changes;
    for (int i = 0; i < 3; ++i) {
        RectTransform* r = MakeBox("Toggle", groupGo->transform(), {i * 100.0f - 100, 0}, {80, 80});
        r->gameObject()->AddComponent<Image>();
        auto* check = MakeBox("Check", r, {0, 0}, {40, 40})->gameObject()->AddComponent<Image>();
        auto* t = r->gameObject()->AddComponent<Toggle>();
        t->SetGraphic(check);
        // The starting state is set before the toggle joins the group and before the listener is
        // added, so changes records nothing but the taps.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged().AddListener(
            [&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); });
        toggles.push_back(t);
    }
    Tap(S(100, 0));
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The order matters: the group switches the old toggle off before the new one reports that it
    // is on.
    EXPECT_EQ(changes, "0-2+");
    EXPECT_FLOAT_EQ(toggles[2]->graphic()->alpha(), 1);
    EXPECT_FLOAT_EQ(toggles[0]->graphic()->alpha(), 0);
    // Tapping the one that is on does not switch it off.
    Tap(S(100, 0));
    EXPECT_TRUE(toggles[2]->isOn());
    group->SetAllowSwitchOff(true);
    Tap(S(100, 0));
    EXPECT_FALSE(toggles[2]->isOn());
}

TEST_F(WidgetsTest, SliderFollowsPressAndDragAndMovesItsFill) {
    RectTransform* r = MakeBox("Slider", canvas_->transform(), {0, 0}, {200, 30});
    r->gameObject()->AddComponent<Image>();
    RectTransform* area = MakeRect("Fill Area", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The fill lies over the slider, so it must not catch the pointer in place of the slider's own
    // image.
    fill->gameObject()->AddComponent<Image>()->SetRaycastTarget(false);
    auto* slider = r->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    float last = -1;
    slider->onValueChanged().AddListener([&](float v) { last = v; });
    Canvas::ForceUpdateCanvases();
    es_->ProcessPointer(0, S(-50, 0), true, false);  // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 3);             // 2.5 rounds to a whole number
    // A drag step has neither the pressed nor the released flag. The box spans -100 to 100, so 60
    // lies (60 + 100) / 200 = 0.8 along, which gives the value 8 and the fill's right anchor 0.8.
    es_->ProcessPointer(0, S(60, 0), false, false);
    es_->ProcessPointer(0, S(60, 0), false, true);
    EXPECT_FLOAT_EQ(slider->value(), 8);
    EXPECT_FLOAT_EQ(last, 8);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.8f);
    // A value set from code is clamped to the maximum as well.
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(WidgetsTest, DropdownOpensAListAndTheChosenOptionBecomesTheValue) {
    RectTransform* r = MakeBox("Dropdown", canvas_->transform(), {0, 100}, {200, 50});
    r->gameObject()->AddComponent<Image>();
    auto* caption = MakeRect("Label", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                        ->gameObject()
                        ->AddComponent<Text>();
    // Lets a tap on the label reach the dropdown's image beneath it.
    caption->SetRaycastTarget(false);
    auto* dd = r->gameObject()->AddComponent<Dropdown>();
    dd->SetCaptionText(caption);
    dd->SetOptions({"Low", "Medium", "High"});
    dd->SetItemHeight(40);
    EXPECT_EQ(caption->text(), "Low");
    int chosen = -1;
    dd->onValueChanged().AddListener([&](int v) { chosen = v; });
    Tap(S(0, 100));
    ASSERT_TRUE(dd->IsExpanded());
    // The list hangs below the box: items of 40 after 6 of padding; the third is "High".
    Canvas::ForceUpdateCanvases();
    // From the box's centre at 100: half its height 25, a gap of 4, the padding 6, two items of 40
    // and half of the third give y = -35, the middle of "High".
    Tap(S(0, 100 - 25 - 4 - 6 - 40 * 2 - 20));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(caption->text(), "High");
    // Closing is checked one frame later; the list need not be gone by the end of the tap.
    StepFrames(1);
    EXPECT_FALSE(dd->IsExpanded());
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextWhileFocused) {
    RectTransform* r = MakeBox("Input", canvas_->transform(), {0, 0}, {200, 50});
    r->gameObject()->AddComponent<Image>();
    auto* label =
        MakeRect("Text", r, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject()->AddComponent<Text>();
    label->SetRaycastTarget(false);
    auto* field = r->gameObject()->AddComponent<InputField>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(5);
    std::string ended;
    field->onEndEdit().AddListener([&](const std::string& t) { ended = t; });
    // Input is shared static state, so whatever an earlier test left is dropped before typing
    // starts.
    Input::Reset();
    Input::AddInputString("ignored");
    StepFrames(1);
    EXPECT_EQ(field->text(), "");
    Tap(S(0, 0));
    ASSERT_TRUE(field->isFocused());
    // In UTF-8 "héllo" takes six bytes, so a limit counted in bytes would stop at "héll".
    Input::AddInputString("héllo wörld");
    StepFrames(1);
    EXPECT_EQ(field->text(), "héllo");  // five characters, not five bytes
    // Held for one frame and then released, so that a single character is removed.
    Input::SetKey(SDLK_BACKSPACE, true);
    StepFrames(1);
    Input::SetKey(SDLK_BACKSPACE, false);
    EXPECT_EQ(field->text(), "héll");
    EXPECT_EQ(label->text(), "héll");
    Input::SetKey(SDLK_RETURN, true);
    StepFrames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "héll");
    // Return is still down here; the reset keeps it from reaching the next test.
    Input::Reset();
}

TEST_F(WidgetsTest, FactoryBuildsAScrollListThatGrowsWithItsItemsAndAButtonThatClicks) {
    ScrollRect* list = UIFactory::CreateScrollList("List", canvas_->transform(), {300, 200}, true, 10);
    for (int i = 0; i < 4; ++i) {
        Image* item = UIFactory::CreateImage("Item", list->content(), "", {100, 60});
        // The layout takes its row height from this element.
        item->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(60);
    }
    Canvas::ForceUpdateCanvases();
    // Four items of 60 with three gaps of 10 make 270, more than the visible 200, while the width
    // stays that of the list and not the items' 100.
    EXPECT_FLOAT_EQ(list->content()->rect().height, 4 * 60 + 3 * 10);
    EXPECT_FLOAT_EQ(list->content()->rect().width, 300);
    Button* b = UIFactory::CreateButton("Ok", canvas_->transform(), "", "OK", {120, 60}, {0, 200});
    int clicks = 0;
    b->onClick().AddListener([&] { ++clicks; });
    Tap(S(0, 200));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::testui
