/*
 * Keeps one shared list of enabled cameras and converts points between world, viewport (0..1) and
 * pixel space. The screen conversions only remap pixels through pixelRect() and leave the rest to
 * the viewport ones, which use the view and projection matrices. Both matrices are rebuilt from
 * the transform and the fields on each call, so a changed setting takes effect at the next
 * conversion.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {

namespace {
// A function-local static is built on first use, so the list exists whenever the first camera
// registers. It holds non-owning pointers, which OnDisable() must take out.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Enabled())
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in the order they were enabled, so main() picks
    // predictably between them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth_ < b->depth_; });
    return out;
}

Camera* Camera::main() {
    auto all = allCameras();
    for (Camera* c : all)
        if (c->isMain_) return c;
    return all.empty() ? nullptr : all.front();
}

bool Camera::ShouldDraw(const GameObject* object) const {
    if (!object) return false;
    int layer = object->layer();
    // The range test comes before the shift because shifting by a negative or too large count is
    // undefined. A mask of 5 has bits 0 and 2 set, so only layers 0 and 2 pass.
    return layer >= 0 && layer < 32 && (cullingMask_ & (1 << layer)) != 0;
}

int Camera::pixelWidth() const {
    int w = target_ ? target_->width() : Screen::width();
    // Fractions are cut off, and the minimum of 1 keeps aspect() and the screen conversions from
    // dividing by zero.
    return std::max(1, static_cast<int>(w * rect_.width));
}
int Camera::pixelHeight() const {
    int h = target_ ? target_->height() : Screen::height();
    return std::max(1, static_cast<int>(h * rect_.height));
}
Rect Camera::pixelRect() const {
    float w = static_cast<float>(target_ ? target_->width() : Screen::width());
    float h = static_cast<float>(target_ ? target_->height() : Screen::height());
    return {rect_.x * w, rect_.y * h, static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic_) {
        // orthoSize_ is half the visible height: size 5 at aspect 2 shows an area 20 wide and 10
        // high.
        float h = orthoSize_, w = orthoSize_ * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fov_), aspect(), near_, far_);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Cameras look down their +z axis; the projection expects -z, so mirror z.
    const Transform* t = transform();
    // Only position and rotation go in, so scaling the object does not distort the view.
    glm::mat4 world = glm::translate(glm::mat4(1), t->position()) * glm::mat4_cast(t->rotation());
    glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    return flip * glm::inverse(world);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is zero for a point level with the camera, so a tiny value keeps the
    // divide finite.
    if (std::abs(clip.w) < 1e-12f) clip.w = 1e-12f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // View space has negative z in front of the camera, hence the sign change.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    glm::mat4 invVP = glm::inverse(viewProjectionMatrix());
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    if (orthographic_) {
        glm::vec4 nearP = invVP * glm::vec4(ndcX, ndcY, -1, 1);
        glm::vec3 p = glm::vec3(nearP) / nearP.w;
        // The unprojected point already lies near_ in front, so only the remainder is added: near
        // 0.3 and z 10 move it 9.7.
        return p + transform()->forward() * (viewport.z - near_);
    }
    // Along the ray through the point, at the given distance in front of the camera plane.
    glm::vec4 farP = invVP * glm::vec4(ndcX, ndcY, 1, 1);
    glm::vec3 pos = transform()->position();
    glm::vec3 dir = glm::vec3(farP) / farP.w - pos;
    float along = glm::dot(dir, transform()->forward());
    if (std::abs(along) < 1e-12f) return pos;
    // Scales by depth along forward, not by ray length, to match the z that WorldToViewportPoint()
    // returns. With along 1000 and z 10, dir shrinks to a hundredth.
    return pos + dir * (viewport.z / along);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Rect r = pixelRect();
    return ViewportToWorldPoint({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    // Two depths on the same viewport point give a direction valid for both projections, and the
    // ray starts on the near plane.
    glm::vec3 a = ViewportToWorldPoint({viewport, near_});
    glm::vec3 b = ViewportToWorldPoint({viewport, near_ + 1.0f});
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    Rect r = pixelRect();
    return ViewportPointToRay({(screen.x - r.x) / r.width, (screen.y - r.y) / r.height});
}

}  // namespace engine
