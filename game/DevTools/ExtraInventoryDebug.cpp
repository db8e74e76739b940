/*
 * Tests a box area for objects on chosen layers and logs the result, frame after frame. OnEnable
 * starts a routine that waits a second and then sets isDetectionStarted; from then on Update calls
 * Detect as well as drawing the box. When Detect finds nothing it deactivates the object, which
 * ends the updates until something activates it again and the wait starts over. Start looks up the
 * collider that both Detect and DrawGizmos depend on, and both do nothing while it is missing.
 */
#include "game/DevTools/ExtraInventoryDebug.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>

namespace game {

namespace {

std::string Vec(const glm::vec3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

// Turns a mask into names joined by " | ": a mask of 10 (binary 1010) lists layers 1 and 3. A zero
// mask gives an empty string.
std::string LayerNames(int mask) {
    std::string out;
    for (int layer = 0; layer < 32; ++layer) {
        if (!(mask & (1 << layer))) continue;
        if (!out.empty()) out += " | ";
        out += engine::LayerMask::LayerToName(layer);
    }
    return out;
}

// Built on first use and then shared. Its edges are 1 long, so scaling it by a box's size gives
// exactly that box.
std::shared_ptr<engine::Mesh> UnitCube() {
    static std::shared_ptr<engine::Mesh> cube = [] {
        engine::MeshBuilder builder;
        builder.AddBox({0, 0, 0}, {1, 1, 1});
        return builder.Build("GizmoCube");
    }();
    return cube;
}

// The routine of each enable: one second of game time, then the detection starts.
engine::Task<void> StartAfterDelay(engine::Ref<ExtraInventoryDebug> self, std::string prefix, int mask,
                                   bool* started) {
    engine::Debug::Log(fmt::format("[{0}] 将在 {1} 秒后开始检测...", prefix, 1));
    co_await engine::Delay(1.0);
    // The component may have been destroyed or disabled during the wait. This check has to come
    // before the write through started, which points into the component.
    if (!self.get() || !self->isActiveAndEnabled()) co_return;
    *started = true;
    engine::Debug::Log("[" + prefix + "] 开始检测目标层级: " + LayerNames(mask));
}

}  // namespace

std::string ExtraInventoryDebug::Prefix() const {
    return gameObject()->name();
}

void ExtraInventoryDebug::Start() {
    engine::BoxCollider* box = gameObject()->GetComponent<engine::BoxCollider>();
    boxCollider = box;
    if (!box) {
        engine::Debug::LogError("[" + Prefix() + "] 未找到 BoxCollider 组件！");
        // With no collider there is no area to test. Disabling also makes a waiting routine leave
        // at its isActiveAndEnabled check, so detection never starts.
        SetEnabled(false);
        return;
    }
    if (!box->isTrigger()) {
        engine::Debug::LogWarning("[" + Prefix() + "] BoxCollider 未设置为触发器，已自动设置为触发器");
        // A trigger reports overlaps without pushing bodies away, so gifts can lie inside the
        // area.
        box->SetIsTrigger(true);
    }
    if (targetLayer == 0) engine::Debug::LogWarning("[" + Prefix() + "] 请设置目标层级（targetLayer）！");
    engine::Debug::Log("[" + Prefix() + "] 初始化完成，等待启用...");
}

void ExtraInventoryDebug::OnEnable() {
    engine::Debug::Log("[" + Prefix() + "] 已启用，准备开始检测");
    // Cleared before the wait, so Update cannot call Detect until the new routine has run its
    // second.
    isDetectionStarted = false;
    engine::Task<void> routine =
        StartAfterDelay(engine::Ref<ExtraInventoryDebug>(this), Prefix(), targetLayer, &isDetectionStarted);
    routine.BindTo(this);
}

void ExtraInventoryDebug::OnDisable() {
    engine::Debug::Log("[" + Prefix() + "] 已隐藏（未检测到物体）");
    isDetectionStarted = false;
}

void ExtraInventoryDebug::Update() {
    // Drawn before detection, since Detect may deactivate the object, and drawn during the initial
    // wait too.
    DrawGizmos();
    if (isDetectionStarted) Detect();
}

void ExtraInventoryDebug::Detect() {
    engine::BoxCollider* box = boxCollider.get();
    if (!box) return;
    engine::Transform* t = transform();
    // The centre goes through the full matrix, so the collider's offset is scaled and turned with
    // the object. The size takes only the scale; the rotation is handed to OverlapBox separately.
    const glm::vec3 center = glm::vec3(t->localToWorldMatrix() * glm::vec4(box->center(), 1));
    const glm::vec3 size = box->size() * t->lossyScale();
    // OverlapBox takes half extents: a size of (1.8, 1.4, 1.8) is passed as (0.9, 0.7, 0.9).
    const std::vector<engine::Collider*> hits =
        engine::Physics::OverlapBox(center, size * 0.5f, t->rotation(), targetLayer);
    if (!hits.empty()) {
        engine::Debug::Log(fmt::format("[{0}] 检测到 {1} 个物体：", Prefix(), hits.size()));
        for (engine::Collider* hit : hits)
            engine::Debug::Log(fmt::format(" - {0}（层级：{1}，位置：{2}）", hit->gameObject()->name(),
                                           engine::LayerMask::LayerToName(hit->gameObject()->layer()),
                                           Vec(hit->transform()->position())));
        return;
    }
    engine::Debug::LogWarning(
        fmt::format("[{0}] 未检测到物体！检测范围：中心={1}，大小={2}", Prefix(), Vec(center), Vec(size)));
    // Nothing was hit, so the optional test object is examined to show whether its place or its
    // layer is the reason.
    if (engine::GameObject* test = testObject.get()) {
        const glm::vec3 p = test->transform()->position();
        const glm::vec3 half = size * 0.5f;
        // Tests the object's position as a single point, edges included, along the world axes.
        // Around a centre at x = 3 with size 1.8, x may run from 2.1 to 3.9.
        const bool inside = p.x >= center.x - half.x && p.x <= center.x + half.x &&
                            p.y >= center.y - half.y && p.y <= center.y + half.y &&
                            p.z >= center.z - half.z && p.z <= center.z + half.z;
        const bool layerMatches = (targetLayer & (1 << test->layer())) != 0;
        engine::Debug::Log("测试物体检查：" + test->name() + "\n" +
                           fmt::format("  位置：{0}（{1}）", Vec(p), inside ? "在范围内" : "超出范围") +
                           "\n" + "  层级：" + engine::LayerMask::LayerToName(test->layer()) + "（" +
                           (layerMatches ? "匹配目标层级" : "不匹配目标层级") + "）");
    }
    // Comes last, after the report: it stops further updates and triggers OnDisable, which clears
    // the flag.
    gameObject()->SetActive(false);
}

void ExtraInventoryDebug::DrawGizmos() {
    engine::BoxCollider* box = boxCollider.get();
    if (!drawGizmos || !box) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    static std::shared_ptr<engine::Material> material = engine::Material::Create("Lit/GlossyClear");
    // gizmoOpacity replaces whatever alpha gizmoColor was given, so opacity is changed there and
    // not in the colour.
    gizmoColor.a = gizmoOpacity;
    material->SetColor("_BaseColor", gizmoColor);
    // The collider's box in the object's position and rotation, unscaled.
    const glm::mat4 matrix =
        glm::translate(glm::mat4(1), transform()->position()) * glm::mat4_cast(transform()->rotation()) *
        glm::translate(glm::mat4(1), box->center()) * glm::scale(glm::mat4(1), box->size());
    engine::Graphics::DrawMesh(UnitCube(), matrix, material, gameObject()->layer(), camera, 0);
}

}  // namespace game
