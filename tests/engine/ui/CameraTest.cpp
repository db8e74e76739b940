/*
 * Checks the camera's mapping between world and screen points, the choice of the main camera,
 * layer culling and a canvas shown through a camera. The expected pixels rest on a 360 by 640
 * screen, whose centre is (180, 320) with y growing upwards. One helper builds the cameras, so a
 * field of view of 60 and an orthographic half-height of 5 hold throughout.
 */
#include "engine/render/Camera.h"
#include "tests/engine/ui/UiTestScene.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine::testui {
namespace {

class CameraTest : public UiTest {
  protected:
    Camera* MakeCamera(bool ortho, glm::vec3 pos, glm::vec3 euler = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->SetOrthographic(ortho);
        cam->SetOrthographicSize(5);
        cam->SetFieldOfView(60);
        return cam;
    }
};

TEST_F(CameraTest, WorldToScreenAndBackAgree) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho, {1, 2, -10}, {10, 20, 0});
        const glm::vec3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 5, 1}};
        for (glm::vec3 p : points) {
            glm::vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_GT(s.z, 0);
            // s.z carries the depth in front of the camera, and the way back needs it: x and y
            // alone describe a whole line of world points.
            glm::vec3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3f) << ortho;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << ortho;
            EXPECT_NEAR(back.z, p.z, 1e-3f) << ortho;
            // The ray through the screen point passes through the world point.
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            glm::vec3 toPoint = p - ray.origin;
            // The dot product is the distance along the ray only for a direction of unit length;
            // GetPoint then gives the ray's nearest point, which must be p itself.
            float along = glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::length(ray.GetPoint(along) - p), 0, 1e-3f) << ortho;
        }
        // Removed at once so that the perspective camera isn't still in the scene during the
        // orthographic pass.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ProjectionsOfKnownPoints) {
    Camera* persp = MakeCamera(false, {0, 0, -10});
    glm::vec3 centre = persp->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 180, 1e-3f);
    EXPECT_NEAR(centre.y, 320, 1e-3f);
    EXPECT_NEAR(centre.z, 10, 1e-3f);
    // 60 degrees vertical: the top edge at distance 10 is 10 * tan(30) above the axis.
    glm::vec3 top = persp->WorldToScreenPoint({0, 10 * std::tan(glm::radians(30.0f)), 0});
    EXPECT_NEAR(top.y, 640, 1e-2f);
    Ray r = persp->ScreenPointToRay({180, 320});
    EXPECT_NEAR(r.direction.z, 1, 1e-4f);

    Camera* ortho = MakeCamera(true, {0, 0, -10});
    ortho->SetDepth(5);
    // Half-height 5 maps to half the screen's 640 pixels.
    glm::vec3 p = ortho->WorldToScreenPoint({1, 5, 0});
    EXPECT_NEAR(p.y, 640, 1e-3f);
    // Pixels per unit come from the height, 320 / 5 = 64, and apply to x as well, so x = 1 lands
    // at 244.
    EXPECT_NEAR(p.x, 180 + 1 * 320 / 5.0f, 1e-3f);
    // A target texture sets the pixel size.
    ortho->SetTargetTexture(std::make_shared<RenderTexture>(100, 200));
    EXPECT_EQ(ortho->pixelWidth(), 100);
    EXPECT_NEAR(ortho->WorldToScreenPoint({0, 0, 0}).x, 50, 1e-3f);
}

TEST_F(CameraTest, MainCameraAndCullingByLayer) {
    Camera* a = MakeCamera(false, {0, 0, -10});
    Camera* b = MakeCamera(false, {0, 0, -10});
    // With no camera marked, the first one is main; a marked one takes over, and disabling it
    // hands the role back.
    EXPECT_EQ(Camera::main(), a);
    b->SetIsMainCamera(true);
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    GameObject* thing = GameObject::Create("Thing");
    thing->SetLayer(5);
    // The mask has one bit per layer; this clears bit 5 and leaves the others set, layer 0
    // included.
    a->SetCullingMask(~(1 << 5));
    EXPECT_FALSE(a->ShouldDraw(thing));
    thing->SetLayer(0);
    EXPECT_TRUE(a->ShouldDraw(thing));
}

TEST_F(CameraTest, CameraCanvasConvertsScreenPointsThroughTheCamera) {
    Camera* cam = MakeCamera(false, {0, 0, -10});
    Canvas* canvas = MakeCanvas();
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(50);
    // Offsets count from the canvas centre, so the box sits at 180 + 50 = 230 and 320 - 100 = 220
    // on screen, the point used below.
    RectTransform* box = MakeBox("Box", canvas->transform(), {50, -100}, {100, 100});
    Canvas::ForceUpdateCanvases();
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(box, {230, 220}, cam, local));
    EXPECT_NEAR(local.x, 0, 1e-2f);
    EXPECT_NEAR(local.y, 0, 1e-2f);
    // And the box centre projects back to that screen point.
    glm::vec2 s = RectTransformUtility::WorldToScreenPoint(cam, box->position());
    EXPECT_NEAR(s.x, 230, 1e-2f);
    EXPECT_NEAR(s.y, 220, 1e-2f);
}

}  // namespace
}  // namespace engine::testui
