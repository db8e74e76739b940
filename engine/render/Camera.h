// A camera: projection (perspective or orthographic), world <-> screen conversions, rays through screen
// points, culling by object layer, an optional target render texture and full-screen effects.
// Screen points are in pixels with the origin at the lower-left corner, y up.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderTexture.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class GameObject;

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public ComponentBase<Camera> {
  public:
    Camera() = default;
    Camera(const Camera& other) = default;

    // The main camera: the enabled camera marked main (the first such by depth), else the first enabled one.
    static Camera* main();
    // Every enabled camera, by depth (lowest first).
    static std::vector<Camera*> allCameras();

    bool isMainCamera() const { return isMain_; }
    void SetIsMainCamera(bool v) { isMain_ = v; }

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float v) { orthoSize_ = v; }
    float fieldOfView() const { return fov_; }  // vertical, degrees
    void SetFieldOfView(float v) { fov_ = v; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    float depth() const { return depth_; }
    void SetDepth(float v) { depth_ = v; }
    // Bit i set: objects of layer i are drawn.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool ShouldDraw(const GameObject* object) const;
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    // Normalised viewport on the target (0..1).
    Rect rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }

    RenderTexture* targetTexture() const { return target_.get(); }
    const std::shared_ptr<RenderTexture>& targetTextureShared() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Size of the area the camera draws into, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    Rect pixelRect() const;
    float aspect() const;

    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // z of the result: distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z of the argument: distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isMain_ = false;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    float fov_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color background_ = Color(0.19f, 0.3f, 0.47f, 1);
    Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
