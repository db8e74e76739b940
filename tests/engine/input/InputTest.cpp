/*
 * Drives the engine's input state by hand and checks what a frame then sees of it. Setters and SDL
 * events mostly record changes, and StepFrames turns them into the edges, touch phases and text of
 * one frame, so the usual pattern is to set, step and then read. The state is static and shared by
 * all tests, which is why the fixture resets it on both sides.
 */
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "tests/support/RuntimeFixture.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_sensor.h>
#include <gtest/gtest.h>

#include <optional>

namespace engine {
namespace {

class InputTest : public testing_support::RuntimeTest {
  protected:
    // Reset follows the base SetUp and, in TearDown, comes before the base one, so it runs while
    // the runtime is up. Without it a button left held by one test would show in the next.
    void SetUp() override {
        RuntimeTest::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        RuntimeTest::TearDown();
    }
    // The three answers for the left button as read in one and the same frame.
    struct Frame {
        bool down, held, up;
    };
    // Steps first and reads afterwards, so a change made just before the call shows in the result.
    Frame Next() {
        StepFrames(1);
        return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)};
    }
};

TEST_F(InputTest, MouseEdgesLastOneFrameAndAQuickClickIsNotLost) {
    Input::SetMouseButton(0, true);
    Frame f = Next();
    EXPECT_TRUE(f.down && f.held && !f.up);
    f = Next();
    EXPECT_TRUE(!f.down && f.held && !f.up);
    Input::SetMouseButton(0, false);
    f = Next();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    f = Next();
    EXPECT_TRUE(!f.down && !f.held && !f.up);
    // Pressed and released before the frame: down in one frame, up in the next.
    Input::SetMouseButton(0, true);
    // The button is already up when the frame starts, yet the frame reports it as held; the
    // release is put off by one frame so that both edges can be seen.
    Input::SetMouseButton(0, false);
    f = Next();
    EXPECT_TRUE(f.down && f.held && !f.up);
    f = Next();
    EXPECT_TRUE(!f.down && !f.held && f.up);
    // Asking twice in a frame gives the same answer.
    Input::SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    // The 3 is the finger's id, while GetTouch takes an index into the current touches; hence
    // GetTouch(0) returns the finger with id 3.
    Input::SetTouch(3, {10, 10}, true);
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::SetTouch(3, {30, 15}, true);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The movement since the last frame: (30, 15) - (10, 10) = (20, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, 5));
    // A lifted finger stays in the list for one more frame with phase Ended, and only the frame
    // after that drops the count to 0.
    Input::SetTouch(3, {30, 15}, false);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // A tap between two frames still begins and ends.
    Input::SetTouch(4, {5, 5}, true);
    Input::SetTouch(4, {5, 5}, false);
    StepFrames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, TypedTextAndKeysBelongToOneFrame) {
    Input::AddInputString("ab");
    Input::SetKey(8, true);
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "ab");
    EXPECT_TRUE(Input::GetKeyDown(8));
    EXPECT_TRUE(Input::GetKey(8));
    StepFrames(1);
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_FALSE(Input::GetKeyDown(8));
    // Text and the down edge are gone after one frame, but the key was never released and so still
    // counts as held.
    EXPECT_TRUE(Input::GetKey(8));
}

TEST_F(InputTest, WindowEventsBecomeScreenPointsWithYUp) {
    // A known size is needed because both conversions below depend on it.
    Screen::SetSize(360, 640);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 40;
    Input::ProcessEvent(e);
    StepFrames(1);
    // SDL counts y from the top, so 40 becomes 640 - 40 = 600; x is unchanged.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(10, 600));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 7;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Input::ProcessEvent(f);
    StepFrames(1);
    // The mouse button from the first event is still down, but the finger replaces its touch, so
    // there is one touch and not two.
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL gives finger positions as fractions of the window: 0.5 * 360 = 180, and (1 - 0.25) * 640
    // = 480 after turning y over.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(180, 480));
}

TEST_F(InputTest, TheLeftButtonIsTheFirstTouchWhileNoFingerIsDown) {
    // Gives nothing unless there is exactly one touch, so a mouse touch and a finger listed side
    // by side would fail the checks too.
    auto touch = [] {
        return Input::touchCount() == 1 ? std::optional<Touch>(Input::GetTouch(0)) : std::nullopt;
    };
    Input::SetMousePosition({10, 20});
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);  // hovering is no touch
    Input::SetMouseButton(0, true);
    StepFrames(1);
    ASSERT_TRUE(touch());
    EXPECT_EQ(touch()->phase, TouchPhase::Began);
    EXPECT_TRUE(touch()->fromMouse);
    EXPECT_EQ(touch()->position, glm::vec2(10, 20));
    StepFrames(1);
    EXPECT_EQ(touch()->phase, TouchPhase::Stationary);
    Input::SetMousePosition({14, 20});
    StepFrames(1);
    EXPECT_EQ(touch()->phase, TouchPhase::Moved);
    EXPECT_EQ(touch()->deltaPosition, glm::vec2(4, 0));
    // A real finger takes the place of the mouse.
    Input::SetTouch(7, {50, 50}, true);
    StepFrames(1);
    ASSERT_TRUE(touch());
    EXPECT_EQ(touch()->fingerId, 7);
    EXPECT_FALSE(touch()->fromMouse);
    Input::SetTouch(7, {50, 50}, false);
    StepFrames(1);
    // The frame in which the finger ends still belongs to the finger. The mouse, whose button has
    // been down all along, gets its touch back one frame later.
    EXPECT_EQ(touch()->phase, TouchPhase::Ended);
    EXPECT_FALSE(touch()->fromMouse);
    StepFrames(1);
    EXPECT_TRUE(touch() && touch()->fromMouse);
    Input::SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(touch()->phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // A click between two frames still begins and ends.
    Input::SetMouseButton(0, true);
    Input::SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(touch()->phase, TouchPhase::Began);
    StepFrames(1);
    EXPECT_EQ(touch()->phase, TouchPhase::Ended);
}

TEST_F(InputTest, AccelerationRestsAtMinusOneGAndTheShakeKeyJoltsForOneFrame) {
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, -1, 0));
    Input::SetKey(Input::shakeKey(), true);
    StepFrames(1);
    // The jolt is added to the resting value: 2 on x, with gravity still at -1 on y.
    EXPECT_EQ(Input::acceleration(), glm::vec3(2, -1, 0));
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, -1, 0));  // still held: one jolt only
    Input::SetKey(Input::shakeKey(), false);
    Input::SetAcceleration({0.5f, -0.8f, 0.1f});
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -0.8f, 0.1f));
    Input::ClearAcceleration();
    // Clearing works at once, with no frame step in between, and falls back to the resting value.
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, -1, 0));
}

TEST_F(InputTest, AControllerAccelerometerReadsInG) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = 0;
    // At rest the sensor reports the push against gravity, +1 g upwards in m/s². The engine uses
    // the opposite sign and counts in g, so this reads as -1 on y.
    e.csensor.data[1] = SDL_STANDARD_GRAVITY;  // held upright at rest
    e.csensor.data[2] = 0;
    Input::ProcessEvent(e);
    StepFrames(1);
    EXPECT_NEAR(Input::acceleration().y, -1.0f, 1e-5f);
    // Removing the controller drops its last reading immediately; otherwise the old value would
    // stay in force with no device to update it.
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    Input::ProcessEvent(e);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, -1, 0));
}

}  // namespace
}  // namespace engine
