#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::testui {
namespace {

// Records every pointer event it gets as "name:event;".
class Recorder : public ComponentBase<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    std::string* log = nullptr;
    bool handleDrags = true;
    void Add(const char* what) {
        if (log) *log += gameObject()->name() + ":" + what + ";";
    }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("ipd"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData&) override { Add("drag"); }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
};

// Only clicks (no drag handler), like a plain button.
class ClickOnly : public ComponentBase<ClickOnly>,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IPointerClickHandler {
  public:
    std::string* log = nullptr;
    void OnPointerDown(PointerEventData&) override { *log += "btn:down;"; }
    void OnPointerUp(PointerEventData&) override { *log += "btn:up;"; }
    void OnPointerClick(PointerEventData&) override { *log += "btn:click;"; }
};

// A round graphic: refuses points outside its inscribed circle.
class RoundGraphic : public ComponentBase<RoundGraphic, Image> {
  public:
    bool IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* cam) override {
        glm::vec2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, cam,
                                                                      local))
            return false;
        return glm::length(local) <= rectTransform()->rect().width * 0.5f;
    }
};

class EventSystemTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        es_ = MakeEventSystem();
    }
    template <class T = Recorder>
    T* Target(const char* name, Transform* parent, glm::vec2 pos, glm::vec2 size) {
        RectTransform* r = MakeBox(name, parent, pos, size);
        r->gameObject()->AddComponent<Image>();
        T* rec = r->gameObject()->AddComponent<T>();
        rec->log = &events_;
        return rec;
    }
    // Screen point of a canvas-space position (the canvas is 360x640 with its centre at the origin).
    static glm::vec2 S(float x, float y) { return {180 + x, 320 + y}; }
    void Press(glm::vec2 p) {
        Canvas::ForceUpdateCanvases();
        es_->ProcessPointer(0, p, true, false);
    }
    void Move(glm::vec2 p) { es_->ProcessPointer(0, p, false, false); }
    void Release(glm::vec2 p) { es_->ProcessPointer(0, p, false, true); }

    Canvas* canvas_ = nullptr;
    EventSystem* es_ = nullptr;
    std::string events_;
};

TEST_F(EventSystemTest, TopmostTargetGetsTheTapAndParentsHandleWhatChildrenDoNot) {
    Target("Back", canvas_->transform(), {0, 0}, {200, 200});
    Target("Front", canvas_->transform(), {50, 0}, {100, 100});
    Press(S(60, 0));
    Release(S(60, 0));
    EXPECT_EQ(events_, "Front:enter;Front:down;Front:ipd;Front:up;Front:click;Front:exit;");
    events_.clear();
    Press(S(-60, 0));
    Release(S(-60, 0));
    EXPECT_EQ(events_, "Back:enter;Back:down;Back:ipd;Back:up;Back:click;Back:exit;");
    // A child without handlers sends its events to the nearest parent that has them.
    events_.clear();
    RectTransform* icon = MakeBox("Icon", canvas_->transform()->Find("Front"), {0, 0}, {20, 20});
    icon->gameObject()->AddComponent<Image>();
    Press(S(50, 0));
    Release(S(50, 0));
    EXPECT_EQ(events_, "Front:enter;Front:down;Front:ipd;Front:up;Front:click;Front:exit;");
}

TEST_F(EventSystemTest, CanvasGroupsMasksAndFiltersLetHitsThrough) {
    Target("Back", canvas_->transform(), {0, 0}, {300, 300});
    Recorder* front = Target("Front", canvas_->transform(), {0, 0}, {100, 100});
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Press(S(0, 0));
    Release(S(0, 0));
    EXPECT_EQ(events_.find("Front"), std::string::npos) << events_;
    EXPECT_NE(events_.find("Back:click"), std::string::npos);

    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);  // not interactable still blocks hits
    events_.clear();
    Press(S(0, 0));
    Release(S(0, 0));
    EXPECT_NE(events_.find("Front:click"), std::string::npos);

    // The round target refuses its corners; the hit falls through to the back.
    events_.clear();
    RectTransform* round = MakeBox("Round", canvas_->transform(), {100, 100}, {80, 80});
    round->gameObject()->AddComponent<RoundGraphic>();
    round->gameObject()->AddComponent<Recorder>()->log = &events_;
    Press(S(100 + 38, 100 + 38));
    Release(S(100 + 38, 100 + 38));
    EXPECT_EQ(events_.find("Round"), std::string::npos) << events_;
    events_.clear();
    Press(S(100, 100));
    Release(S(100, 100));
    EXPECT_NE(events_.find("Round:click"), std::string::npos) << events_;

    // A child outside its parent's mask cannot be hit there.
    events_.clear();
    RectTransform* masked = MakeBox("MaskBox", canvas_->transform(), {-100, -100}, {40, 40});
    masked->gameObject()->AddComponent<Image>();
    masked->gameObject()->AddComponent<Mask>();
    Target("Inner", masked, {40, 0}, {60, 60});
    Press(S(-100 + 45, -100));
    Release(S(-100 + 45, -100));
    EXPECT_EQ(events_.find("Inner"), std::string::npos) << events_;
}

// Canvases nested in another that sort on their own are hit through the outer canvas' ray caster: in the
// order of the hierarchy where their sorting ties, once each when they have a ray caster of their own, and
// only while their objects are active.
TEST_F(EventSystemTest, NestedCanvasesSortingOnTheirOwnAreHitInHierarchyOrderAndOnlyOnce) {
    Target("Back", canvas_->transform(), {0, 0}, {300, 300});
    auto nested = [&](const char* name, int order) {
        RectTransform* r = MakeBox(name, canvas_->transform(), {0, 0}, {200, 200});
        auto* c = r->gameObject()->AddComponent<Canvas>();
        c->SetOverrideSorting(true);
        c->SetSortingOrder(order);
        r->gameObject()->AddComponent<Image>();
        return r;
    };
    RectTransform* a = nested("A", 1);
    RectTransform* b = nested("B", 1);
    RectTransform* top = nested("Top", 2);
    auto hits = [&] {
        Canvas::ForceUpdateCanvases();
        std::vector<RaycastResult> results;
        es_->RaycastAll(S(0, 0), results);
        std::string names;
        for (const RaycastResult& r : results) names += r.gameObject->name() + ";";
        return names;
    };
    EXPECT_EQ(hits(), "Top;A;B;Back;");
    b->SetAsFirstSibling();
    EXPECT_EQ(hits(), "Top;B;A;Back;");
    a->gameObject()->AddComponent<GraphicRaycaster>();
    EXPECT_EQ(hits(), "Top;B;A;Back;");
    top->gameObject()->SetActive(false);
    b->gameObject()->GetComponent<Canvas>()->SetEnabled(false);
    // A nested canvas switched off leaves its graphics to the outer canvas, below what it draws later.
    EXPECT_EQ(hits(), "A;Back;B;");
}

TEST_F(EventSystemTest, DragPhasesAfterTheThresholdAndADragNeverClicks) {
    es_->SetPixelDragThreshold(10);
    Target("Pad", canvas_->transform(), {0, 0}, {300, 300});
    Press(S(0, 0));
    Move(S(6, 0));  // below the threshold: no drag yet
    EXPECT_EQ(events_, "Pad:enter;Pad:down;Pad:ipd;");
    Move(S(12, 0));
    Move(S(30, 0));
    Release(S(30, 0));
    EXPECT_EQ(events_, "Pad:enter;Pad:down;Pad:ipd;Pad:begin;Pad:drag;Pad:drag;Pad:up;Pad:end;Pad:exit;");
    PointerEventData* data = es_->GetPointerData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->dragging);
    EXPECT_EQ(data->pointerId, 0);
}

TEST_F(EventSystemTest, ADragStartedOnAButtonInsideAListScrollsTheListAndNeverClicks) {
    RectTransform* view = MakeBox("View", canvas_->transform(), {0, 0}, {300, 400});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    ClickOnly* button = Target<ClickOnly>("Button", content, {0, -100}, {200, 80});
    RectTransform* br = dynamic_cast<RectTransform*>(button->transform());
    br->SetAnchors({0.5f, 1}, {0.5f, 1});
    br->SetAnchoredPosition({0, -100});
    Canvas::ForceUpdateCanvases();
    glm::vec2 onButton = S(0, 200 - 100);
    Press(onButton);
    Move(onButton + glm::vec2(0, 20));
    Move(onButton + glm::vec2(0, 80));
    Release(onButton + glm::vec2(0, 80));
    EXPECT_EQ(events_, "btn:down;btn:up;");
    // The content follows the pointer from where the drag began (past the threshold).
    EXPECT_NEAR(content->anchoredPosition().y, 60, 1.0f);

    // A plain tap on the same button clicks it.
    events_.clear();
    Canvas::ForceUpdateCanvases();
    glm::vec2 tap = S(0, 200 - 100 + 60);
    Press(tap);
    Release(tap);
    EXPECT_EQ(events_, "btn:down;btn:up;btn:click;");
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractableAndEventTriggerSeesEveryPhase) {
    RectTransform* r = MakeBox("Button", canvas_->transform(), {0, 0}, {100, 50});
    r->gameObject()->AddComponent<Image>();
    auto* button = r->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    button->onClick().AddListener([] { throw std::runtime_error("listener failure"); });
    button->onClick().AddListener([&] { ++clicks; });
    Press(S(0, 0));
    Release(S(0, 0));
    EXPECT_EQ(clicks, 2);  // a throwing listener does not stop the others
    EXPECT_GE(log_->Count("listener failure"), 1);
    button->SetInteractable(false);
    Press(S(0, 0));
    Release(S(0, 0));
    EXPECT_EQ(clicks, 2);
    // A group above that is not interactable disables it too.
    button->SetInteractable(true);
    canvas_->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Press(S(0, 0));
    Release(S(0, 0));
    EXPECT_EQ(clicks, 2);

    RectTransform* t = MakeBox("Trigger", canvas_->transform(), {0, 200}, {100, 50});
    t->gameObject()->AddComponent<Image>();
    auto* trigger = t->gameObject()->AddComponent<EventTrigger>();
    std::string seen;
    for (auto [type, name] : {std::pair{EventTriggerType::PointerDown, "down"},
                              {EventTriggerType::BeginDrag, "begin"},
                              {EventTriggerType::Drag, "drag"},
                              {EventTriggerType::EndDrag, "end"},
                              {EventTriggerType::PointerClick, "click"}}) {
        std::string n = name;
        trigger->AddListener(type, [&seen, n](PointerEventData&) { seen += n + ";"; });
    }
    Press(S(0, 200));
    Move(S(0, 230));
    Release(S(0, 230));
    EXPECT_EQ(seen, "down;begin;drag;end;");
}

// A button starts with the colour tint, which colours its graphic as soon as it is enabled. Switching
// the tint off (or tinting another graphic) gives the first graphic its own colour back, so a clear hit
// area stays clear; a colour set on it since is kept, and a live tint still follows the state.
TEST_F(EventSystemTest, LeavingTheColourTintGivesTheGraphicItsOwnColourBack) {
    struct Case {
        const char* name;
        std::function<void(Button*, Image*, Image*)> change;
        Color expected;
    };
    const Color clear(0, 0, 0, 0);
    const Color red(1, 0, 0, 1);
    const std::vector<Case> cases{
        {"no transition", [](Button* b, Image*, Image*) { b->SetTransition(Selectable::Transition::None); },
         clear},
        {"scale", [](Button* b, Image*, Image*) { b->SetTransition(Selectable::Transition::Scale); }, clear},
        {"another target", [](Button* b, Image*, Image* face) { b->SetTargetGraphic(face); }, clear},
        {"coloured since",
         [red](Button* b, Image* area, Image*) {
             area->SetColor(red);
             b->SetTransition(Selectable::Transition::None);
         },
         red},
        {"tint kept", [](Button*, Image*, Image*) {}, Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* r = MakeBox("Button", canvas_->transform(), {0, 0}, {100, 50});
        auto* area = r->gameObject()->AddComponent<Image>();
        area->SetColor(clear);
        auto* face = MakeBox("Face", r, {0, 0}, {80, 40})->gameObject()->AddComponent<Image>();
        auto* button = r->gameObject()->AddComponent<Button>();
        EXPECT_EQ(area->color(), Color::white()) << "tinted when enabled";
        c.change(button, area, face);
        EXPECT_EQ(area->color(), c.expected);
        Object::DestroyImmediate(r->gameObject());
    }
}

TEST_F(EventSystemTest, HigherSortingCanvasWinsAndInputFeedsTheMouseThroughFrames) {
    Canvas* top = MakeCanvas(10);
    Target("Low", canvas_->transform(), {0, 0}, {200, 200});
    Target("High", top->transform(), {0, 0}, {50, 50});
    es_->SetReadInput(true);
    Input::Reset();
    Input::SetMousePosition(S(0, 0));
    Input::SetMouseButton(0, true);
    StepFrames(1);
    Input::SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_NE(events_.find("High:down;High:ipd;High:up;High:click;"), std::string::npos) << events_;
    EXPECT_EQ(events_.find("Low"), std::string::npos);
    // A press and release between two frames still clicks.
    events_.clear();
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    StepFrames(2);
    EXPECT_NE(events_.find("High:click"), std::string::npos) << events_;
    Input::Reset();
}

TEST_F(EventSystemTest, SecondaryButtonPressesCarryTheirButtonAndNeverClickAButton) {
    RectTransform* r = MakeBox("Button", canvas_->transform(), {0, 0}, {100, 50});
    r->gameObject()->AddComponent<Image>();
    auto* button = r->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    std::string buttons;
    auto* trigger = r->gameObject()->AddComponent<EventTrigger>();
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& e) {
        buttons += e.button == PointerEventData::InputButton::Right ? "R" : "L";
        buttons += std::to_string(e.pointerId) + ";";
    });
    es_->SetReadInput(true);
    Input::Reset();
    Input::SetMousePosition(S(0, 0));
    Input::SetMouseButton(1, true);
    StepFrames(1);
    Input::SetMouseButton(1, false);
    StepFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(buttons, "R-2;");
    Input::SetMouseButton(0, true);
    StepFrames(1);
    Input::SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(buttons, "R-2;L-1;");
    Input::Reset();
}

TEST_F(EventSystemTest, ObjectsDestroyedDuringAPressAreForgottenNotTouched) {
    RectTransform* r = MakeBox("Button", canvas_->transform(), {0, 0}, {100, 50});
    r->gameObject()->AddComponent<Image>();
    auto* button = r->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick().AddListener([&] { ++clicks; });
    Press(S(0, 0));
    ASSERT_TRUE(es_->GetPointerData(0)->pointerPress);
    Object::Destroy(r->gameObject());
    StepFrames(2);  // gone, and its memory with it
    EXPECT_FALSE(es_->GetPointerData(0)->pointerPress);
    Move(S(30, 0));
    Release(S(30, 0));
    EXPECT_EQ(clicks, 0);
    // A handler that destroys its own object while handling the press.
    RectTransform* self = MakeBox("Self", canvas_->transform(), {0, 0}, {100, 50});
    self->gameObject()->AddComponent<Image>();
    auto* trigger = self->gameObject()->AddComponent<EventTrigger>();
    GameObject* go = self->gameObject();
    trigger->AddListener(EventTriggerType::PointerDown,
                         [go](PointerEventData&) { Object::DestroyImmediate(go); });
    Press(S(0, 0));
    Release(S(0, 0));
    StepFrames(1);
    Press(S(0, 0));
    Release(S(0, 0));
    SUCCEED();
}

// The window's own mouse events, as SDL gives them: a press carries its point, and nothing says a motion
// came before it (a window opened under a still pointer, a touch screen's first tap, a scripted tap). The
// first press at a point the input layer has never seen is a whole tap, whatever the pointer hovered
// over before and whether the release comes a frame later or before the next frame.
TEST_F(EventSystemTest, AFirstPressWithNoMotionBeforeItIsAWholeTap) {
    struct Case {
        const char* what;
        int framesBefore;  // frames the event system ran before the press
        bool hoverOverA;   // the pointer last moved over A, and the press comes over B
        bool releaseInTheSameFrame;
    };
    const Case cases[] = {
        {"in the event system's first frame", 0, false, false},
        {"after frames of no input", 3, false, false},
        {"after hovering over another target", 3, true, false},
        {"pressed and released between two frames", 3, true, true},
    };
    // Window pixels from the top left: the 360 x 640 screen has y up.
    auto window = [](glm::vec2 screen) { return glm::ivec2(screen.x, 640 - screen.y); };
    auto button = [](glm::ivec2 at, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        Input::ProcessEvent(e);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        GameObject* root = GameObject::Create("Root", canvas_->transform());
        root->AddComponent<RectTransform>();
        Target("A", root->transform(), {-100, 0}, {80, 80});
        Target("B", root->transform(), {100, 0}, {80, 80});
        GameObject* esObject = GameObject::Create("Pointer");
        auto* es = esObject->AddComponent<EventSystem>();
        es_->gameObject()->SetActive(false);
        es->SetReadInput(true);
        if (c.hoverOverA) {
            SDL_Event m{};
            m.type = SDL_MOUSEMOTION;
            m.motion.x = window(S(-100, 0)).x;
            m.motion.y = window(S(-100, 0)).y;
            Input::ProcessEvent(m);
        }
        StepFrames(c.framesBefore);
        events_.clear();
        button(window(S(100, 0)), true);
        if (c.releaseInTheSameFrame) button(window(S(100, 0)), false);
        StepFrames(1);
        if (!c.releaseInTheSameFrame) button(window(S(100, 0)), false);
        StepFrames(2);
        EXPECT_NE(events_.find("B:down;B:ipd;B:up;B:click;"), std::string::npos) << events_;
        EXPECT_EQ(events_.find("A:click"), std::string::npos) << events_;
        if (c.hoverOverA) EXPECT_LT(events_.find("A:exit;"), events_.find("B:down;")) << events_;
        Object::DestroyImmediate(esObject);
        Object::DestroyImmediate(root);
        es_->gameObject()->SetActive(true);
        Input::Reset();
    }
}

}  // namespace
}  // namespace engine::testui
