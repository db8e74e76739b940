/*
 * Records each station's starting poses, renderers and collision meshes once in Awake; selecting a
 * gift or dropping again puts those poses back and lets physics run. The lists stations and
 * stations_ run in parallel, and selected indexes both. Update places the camera first, then
 * handles the R key, the drag and the mesh drawing, all for the selected station. A held body is
 * kinematic, so selecting, dropping, pausing and disabling go through EndDrag first. The panel's
 * buttons call the public methods, and RefreshPanel copies the resulting state back to the panel.
 */
#include "game/DevTools/GiftCollisionReviewController.h"

#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/input/Input.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <SDL2/SDL_keycode.h>
#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <charconv>

namespace game::Corvanta::Tools {

namespace {

using engine::Color;

// The part of the screen a press never drags from (the panel and its margin).
constexpr float kPanelHitWidth = 360;
// The panel ends at 12 + 340 = 352 across and 12 + 245 = 257 down, so both limits reach 8 pixels
// past it. Change them together with PanelPosition and PanelSize.
constexpr float kPanelHitHeight = 265;

// Bodies returns a reference, so its empty result must outlive the call; one static vector serves
// every index out of range.
const std::vector<GiftCollisionReviewController::BodyState>& NoBodies() {
    static const std::vector<GiftCollisionReviewController::BodyState> none;
    return none;
}

// Anchors and pivot all sit at the top left corner, and y is negated because UI coordinates grow
// upwards: a topLeft of {10, 32} becomes (10, -32), 32 pixels below the parent's top edge.
engine::RectTransform* Place(engine::Transform* parent, const std::string& name, glm::vec2 topLeft,
                             glm::vec2 size) {
    return engine::UIFactory::CreateRect(name, parent, {0, 1}, {0, 1}, {0, 1}, {topLeft.x, -topLeft.y}, size);
}

engine::Button* PanelButton(engine::Transform* parent, const std::string& name, const std::string& caption,
                            glm::vec2 topLeft, glm::vec2 size) {
    engine::RectTransform* holder = Place(parent, name, topLeft, size);
    // The image is positioned by its centre, half the size right and down from the holder's
    // corner: (42, -15) for an 84 by 30 button.
    engine::Image* bg =
        engine::UIFactory::CreateImage("Bg", holder, "UI/ButtonSecondary", size, {size.x / 2, -size.y / 2});
    bg->rectTransform()->SetAnchors({0, 1}, {0, 1});
    auto* button = holder->gameObject()->AddComponent<engine::Button>();
    button->SetTargetGraphic(bg);
    button->SetTransition(engine::Selectable::Transition::Scale);
    engine::Text* label = screen_layout::Label(bg->transform(), "Caption", {0, 1}, {size.x - 8, size.y - 6},
                                               16, Color::white(), caption);
    screen_layout::Outline(label, Color::FromBytes(0x1B, 0x5F, 0xA8), 0.25f);
    return button;
}

engine::Text* PanelLine(engine::Transform* parent, const std::string& text, glm::vec2 topLeft, float width,
                        float size = 14) {
    engine::RectTransform* holder = Place(parent, "Line", topLeft, {width, size + 6});
    engine::Text* label = engine::UIFactory::CreateLabel(holder, text, size, engine::Theme::palette().text,
                                                         engine::TextAlignment::Left);
    // The line ignores the pointer, so it takes no clicks from what lies behind it.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

// Subtracting y from the height gives the distance from the top. On a screen 1080 high, a pointer
// at (100, 900) is 180 down and inside; one at (100, 800) is 280 down and outside.
bool GiftCollisionReviewController::InsidePanel(glm::vec2 pointer, float screenHeight) {
    return pointer.x < kPanelHitWidth && screenHeight - pointer.y < kPanelHitHeight;
}

engine::Rigidbody* GiftCollisionReviewController::DraggedBody() const {
    return draggedBody.get();
}

const std::vector<GiftCollisionReviewController::BodyState>& GiftCollisionReviewController::Bodies(
    int station) const {
    if (station < 0 || station >= static_cast<int>(stations_.size())) return NoBodies();
    return stations_[static_cast<std::size_t>(station)].bodies;
}

void GiftCollisionReviewController::Awake() {
    // With no stations or no camera the component turns itself off here, before a panel is built
    // and before Update could index an empty list.
    if (stations.empty() || !viewCamera.get()) {
        SetEnabled(false);
        return;
    }
    stations_.clear();
    // A null station still gets an empty entry, which keeps the indexes of stations_ in step with
    // stations.
    for (const engine::Ref<engine::GameObject>& ref : stations) {
        Station station;
        if (engine::GameObject* go = ref.get()) {
            // These are the poses DropAgain returns to; they are not updated when a body moves
            // later.
            for (engine::Rigidbody* body : go->GetComponentsInChildren<engine::Rigidbody>(true))
                station.bodies.push_back(
                    {body, body->transform()->position(), body->transform()->rotation()});
            for (engine::MeshRenderer* renderer : go->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                // A renderer counts as part of a model when it or any ancestor carries a
                // Rigidbody. Renderers without one are left out, so they stay visible in collision
                // mesh mode. The break keeps a renderer under nested bodies from being added
                // twice.
                for (engine::Transform* t = renderer->transform(); t; t = t->parent()) {
                    if (t->gameObject()->GetComponent<engine::Rigidbody>()) {
                        station.modelRenderers.emplace_back(renderer);
                        break;
                    }
                }
            }
            for (engine::MeshCollider* mesh : go->GetComponentsInChildren<engine::MeshCollider>(true))
                station.collisionMeshes.emplace_back(mesh);
            // Every station starts inactive; SelectGift below turns on just one.
            go->SetActive(false);
        }
        stations_.push_back(std::move(station));
    }
    woke_ = true;
    // The panel has to exist before SelectGift, which fills in its title, number and button
    // states.
    BuildPanel();
    // initialGift counts from 1, so 39 gives index 38; with only 10 stations it is held to 9.
    SelectGift(std::clamp(initialGift - 1, 0, static_cast<int>(stations_.size()) - 1));
    // Taking the pointer's position now keeps the first Update from seeing a large false motion.
    lastMouse_ = engine::Input::mousePosition();
}

// Update stops when the component is disabled and would miss the button's release, leaving the
// held body kinematic and without gravity.
void GiftCollisionReviewController::OnDisable() {
    EndDrag();
}

// Accepts any index and ends with the new station active, unpaused and at its starting poses.
// Selecting the current gift again simply restarts it.
void GiftCollisionReviewController::SelectGift(int index) {
    if (stations_.empty()) return;
    EndDrag();
    const int count = static_cast<int>(stations_.size());
    if (engine::GameObject* current = stations[static_cast<std::size_t>(selected)].get())
        current->SetActive(false);
    // The remainder keeps the sign of index in C++, hence the added count. With 40 stations, -1
    // gives -1 + 40 = 39, and 40 gives 0.
    selected = ((index % count) + count) % count;  // previous and next wrap round
    if (engine::GameObject* next = stations[static_cast<std::size_t>(selected)].get()) next->SetActive(true);
    // Set before DropAgain, because that already refreshes the panel with this text.
    giftNumber = std::to_string(selected + 1);
    DropAgain();
    // Display mode is applied only to the selected station, so a newly shown one may still have
    // its renderers set for the other mode.
    ApplyDisplayMode();
    PlaceCamera();
    RefreshPanel();
}

// The whole text must be a number: "12" selects index 11, while "12a", an empty field or a value
// too large for int changes nothing. "0" is held to the first gift, and a number past the end to
// the last.
void GiftCollisionReviewController::Go(const std::string& typed) {
    int number = 0;
    const char* end = typed.data() + typed.size();
    auto [ptr, ec] = std::from_chars(typed.data(), end, number);
    if (ec != std::errc() || ptr != end || stations_.empty()) return;
    SelectGift(std::clamp(number - 1, 0, static_cast<int>(stations_.size()) - 1));
}

// Also lifts a pause, so the bodies fall at once. The drag ends first, which keeps the next
// UpdateDrag from pulling a body away from its restored pose.
void GiftCollisionReviewController::DropAgain() {
    EndDrag();
    paused = false;
    if (stations_.empty()) return;
    for (const BodyState& state : stations_[static_cast<std::size_t>(selected)].bodies) {
        engine::Rigidbody* body = state.body.get();
        if (!body) continue;
        // The body is kinematic while it is moved, so the simulation does not act on it between
        // the two pose changes.
        body->SetIsKinematic(true);
        body->transform()->SetPosition(state.position);
        body->transform()->SetRotation(state.rotation);
        body->SetIsKinematic(false);
        // Speed left from the last run is cleared once the body is dynamic again, so each drop
        // begins from rest.
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        body->WakeUp();
    }
    engine::Physics::SyncTransforms();
    RefreshPanel();
}

// EndDrag runs before the flip because it sets the released body by the old value of paused; the
// loop then gives every body of the station the new one.
void GiftCollisionReviewController::TogglePause() {
    EndDrag();
    paused = !paused;
    if (!stations_.empty())
        for (const BodyState& state : stations_[static_cast<std::size_t>(selected)].bodies)
            if (engine::Rigidbody* body = state.body.get()) body->SetIsKinematic(paused);
    RefreshPanel();
}

// Any value other than 1 means the visible models, so displayMode is only ever 0 or 1.
void GiftCollisionReviewController::SetDisplayMode(int mode) {
    displayMode = mode == 1 ? 1 : 0;
    ApplyDisplayMode();
    RefreshPanel();
}

void GiftCollisionReviewController::ApplyDisplayMode() {
    if (stations_.empty()) return;
    for (const engine::Ref<engine::MeshRenderer>& ref :
         stations_[static_cast<std::size_t>(selected)].modelRenderers)
        if (engine::MeshRenderer* renderer = ref.get()) renderer->SetEnabled(displayMode == 0);
}

void GiftCollisionReviewController::PlaceCamera() {
    engine::Camera* camera = viewCamera.get();
    engine::GameObject* station =
        stations_.empty() ? nullptr : stations[static_cast<std::size_t>(selected)].get();
    if (!camera || !station) return;
    // The camera looks at a point 3 units above the station's origin.
    const glm::vec3 pivot = station->transform()->position() + glm::vec3(0, 3, 0);
    const glm::quat orbit = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    // Pitch tilts the arm first, then yaw swings it about the vertical. With yaw 0, pitch 30 and
    // distance 16 the camera sits 8 above the pivot and about 13.9 behind it on z.
    const glm::vec3 at = pivot + orbit * glm::vec3(0, 0, -distance);
    camera->transform()->SetPosition(at);
    camera->transform()->SetRotation(glm::quatLookAtLH(glm::normalize(pivot - at), glm::vec3(0, 1, 0)));
}

// May be called when nothing is held. The body gets back the gravity setting saved at the press,
// and stays kinematic if the review is paused, so it then remains where it was let go.
void GiftCollisionReviewController::EndDrag() {
    engine::Rigidbody* body = draggedBody.get();
    draggedBody = nullptr;
    if (!body) return;
    body->SetUseGravity(dragGravity);
    body->SetIsKinematic(paused);
}

void GiftCollisionReviewController::Update() {
    const glm::vec2 mouse = engine::Input::mousePosition();
    const glm::vec2 motion = mouse - lastMouse_;
    // Stored every frame, whether or not the button is down, so that starting an orbit does not
    // make the view jump.
    lastMouse_ = mouse;
    // Orbit and zoom.
    if (engine::Input::GetMouseButton(1)) {
        // 0.3 degrees per pixel: a move of 100 pixels turns the view by 30 degrees.
        yaw += motion.x * 3 * 0.1f;
        // The limits keep the camera above the pivot and short of straight overhead, where the
        // view direction would line up with the up vector and the look rotation would be
        // undefined.
        pitch = std::clamp(pitch - motion.y * 3 * 0.1f, 5.0f, 85.0f);
    }
    distance = std::clamp(distance - engine::Input::mouseScrollDelta().y * 0.6f, 3.0f, 24.0f);
    // Placed before UpdateDrag, so the pointer's ray is cast from this frame's view.
    PlaceCamera();
    if (engine::Input::GetKeyDown(SDLK_r)) DropAgain();
    UpdateDrag();
    if (displayMode == 1) DrawCollisionMeshes();
}

// A press picks a body and fixes a plane through the hit point; while the button is held, the body
// follows the point where the pointer's ray meets that plane.
void GiftCollisionReviewController::UpdateDrag() {
    engine::Camera* camera = viewCamera.get();
    if (!camera || stations_.empty()) return;
    const glm::vec2 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0) &&
        !InsidePanel(mouse, static_cast<float>(engine::Screen::height()))) {
        const engine::Ray ray = camera->ScreenPointToRay(mouse);
        if (std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(ray, 100.0f)) {
            engine::Rigidbody* body = hit->rigidbody;
            const auto& mine = stations_[static_cast<std::size_t>(selected)].bodies;
            // Only bodies recorded for the selected station can be dragged; a hit on a collider
            // with no rigidbody is ignored.
            const bool ours = body && std::any_of(mine.begin(), mine.end(), [body](const BodyState& s) {
                                  return s.body.get() == body;
                              });
            if (ours) {
                draggedBody = body;
                // Gravity is saved before it is switched off, for EndDrag to restore.
                dragGravity = body->useGravity();
                body->SetIsKinematic(true);
                body->SetUseGravity(false);
                dragPlanePoint = hit->point;
                // The plane faces the camera as it stood at the press and stays fixed, even if the
                // view is orbited during the drag.
                dragPlaneNormal = -camera->transform()->forward();
                // Keeps the grabbed point under the pointer; without it the body's origin would
                // jump there.
                dragOffset = body->transform()->position() - hit->point;
            }
        }
    }
    engine::Rigidbody* body = draggedBody.get();
    if (!body) return;
    if (engine::Input::GetMouseButton(0)) {
        const engine::Ray ray = camera->ScreenPointToRay(mouse);
        const float facing = glm::dot(dragPlaneNormal, ray.direction);
        // A ray nearly parallel to the plane would mean dividing by almost zero, so the body stays
        // put for that frame.
        if (std::abs(facing) > 1e-6f) {
            // Distance along the ray to the plane. With the plane 10 units straight ahead, the dot
            // product is -10 and facing is -1, which gives 10; a negative result lies behind the
            // camera and is skipped.
            const float along = glm::dot(dragPlanePoint - ray.origin, dragPlaneNormal) / facing;
            if (along > 0) body->transform()->SetPosition(ray.GetPoint(along) + dragOffset);
        }
    } else {
        EndDrag();
    }
}

// Expects a selected station to exist. The models' renderers are off in this mode, so without a
// collisionMaterial neither they nor the meshes are seen.
void GiftCollisionReviewController::DrawCollisionMeshes() {
    if (!collisionMaterial) return;
    for (const engine::Ref<engine::MeshCollider>& ref :
         stations_[static_cast<std::size_t>(selected)].collisionMeshes) {
        engine::MeshCollider* collider = ref.get();
        if (!collider || !collider->enabled() || !collider->gameObject()->activeInHierarchy() ||
            !collider->sharedMeshShared())
            continue;
        engine::Graphics::DrawMesh(DisplayMesh(collider->sharedMeshShared()),
                                   collider->transform()->localToWorldMatrix(), collisionMaterial, 0,
                                   viewCamera.get(), 0);
    }
}

// A mesh whose first submesh has triangles is returned as it is. Otherwise a surface is built from
// its points and kept in displayMeshes_, so the hull is worked out once per mesh and not every
// frame.
std::shared_ptr<engine::Mesh> GiftCollisionReviewController::DisplayMesh(
    const std::shared_ptr<engine::Mesh>& colliderMesh) {
    if (colliderMesh->subMeshCount() > 0 && !colliderMesh->GetTriangles(0).empty()) return colliderMesh;
    // A reference to the map's own slot: assigning to shown below is what stores the new mesh.
    std::shared_ptr<engine::Mesh>& shown = displayMeshes_[colliderMesh.get()];
    if (!shown) {
        std::vector<glm::vec3> vertices;
        std::vector<uint32_t> triangles;
        engine::ConvexHull::Surface(colliderMesh->vertices(), vertices, triangles);
        shown = engine::Mesh::Create(colliderMesh->RawName() + "_Surface");
        // Every attribute the mesh shaders read, as the built meshes have them.
        shown->SetColors(std::vector<engine::Color>(vertices.size(), engine::Color::white()));
        // Colours and UVs take their length from vertices, so both must be set before the next
        // line moves that vector away.
        shown->SetUVs(std::vector<glm::vec2>(vertices.size(), glm::vec2(0)));
        shown->SetVertices(std::move(vertices));
        shown->SetTriangles(std::move(triangles));
        shown->RecalculateNormals();
        shown->RecalculateBounds();
    }
    return shown;
}

// ---- the panel ---------------------------------------------------------------------------------------

void GiftCollisionReviewController::BuildPanel() {
    engine::GameObject* go = engine::GameObject::Create("GiftCollisionReviewPanel", transform());
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Canvas>()->SetSortingOrder(100);  // in screen pixels: the box is in pixels
    go->AddComponent<engine::GraphicRaycaster>();
    engine::UIFactory::EnsureEventSystem();
    engine::Transform* root = go->transform();
    engine::RectTransform* box = Place(root, "Box", PanelPosition, PanelSize);
    engine::Image* bg =
        engine::UIFactory::CreateImage("Bg", box, "UI/Panel", PanelSize, {PanelSize.x / 2, -PanelSize.y / 2});
    bg->rectTransform()->SetAnchors({0, 1}, {0, 1});
    bg->SetRaycastTarget(true);
    const float w = PanelSize.x - 20;
    title_ = PanelLine(box, "", {10, 8}, w, 16);
    auto* prev = PanelButton(box, "Previous", "Previous", {10, 32}, {84, 30});
    auto* next = PanelButton(box, "Next", "Next", {98, 32}, {70, 30});
    engine::RectTransform* fieldRect = Place(box, "Number", {172, 32}, {42, 30});
    engine::Image* fieldBg = engine::UIFactory::CreateImage("Bg", fieldRect, "UI/Card", {42, 30}, {21, -15});
    fieldBg->rectTransform()->SetAnchors({0, 1}, {0, 1});
    auto* field = fieldRect->gameObject()->AddComponent<engine::InputField>();
    field->SetTargetGraphic(fieldBg);
    // Three characters allow numbers up to 999; Go holds larger choices to the last station.
    field->SetCharacterLimit(3);
    field->SetTextComponent(screen_layout::Label(fieldBg->transform(), "Text", {0, 1}, {38, 26}, 16,
                                                 engine::Theme::palette().text, ""));
    numberField_ = field;
    auto* go_ = PanelButton(box, "Go", "Go", {218, 32}, {38, 30});
    modelBtn_ = PanelButton(box, "Model", "Model", {10, 68}, {100, 28});
    meshBtn_ = PanelButton(box, "CollisionMesh", "Collision mesh", {112, 68}, {130, 28});
    auto* drop = PanelButton(box, "DropAgain", "Drop again (R)", {10, 102}, {130, 30});
    pauseBtn_ = PanelButton(box, "Pause", "Pause", {144, 102}, {98, 30});
    // The four help lines start at 140, 162, 184 and 206; the last is 19 high and ends at 225,
    // inside the box's 245. A fifth would run past it.
    float y = 140;
    for (const char* help :
         {"Left: stacking / flat floor. Right: rolling ramp.", "Left mouse: drag a gift, release to drop.",
          "Right mouse: orbit. Mouse wheel: zoom.", "Only the selected gift runs physics."}) {
        PanelLine(box, help, {10, y}, w, 13);
        y += 22;
    }
    prev->onClick().AddListener(engine::Bind<&GiftCollisionReviewController::Previous>(this));
    next->onClick().AddListener(engine::Bind<&GiftCollisionReviewController::Next>(this));
    // The listeners hold a Ref and check it on each click, so a click after the controller is gone
    // does nothing.
    engine::Ref<GiftCollisionReviewController> self(this);
    go_->onClick().AddListener([self] {
        if (GiftCollisionReviewController* review = self.get())
            if (engine::InputField* f = review->numberField_.get()) review->Go(f->text());
    });
    modelBtn_->onClick().AddListener([self] {
        if (GiftCollisionReviewController* review = self.get()) review->SetDisplayMode(0);
    });
    meshBtn_->onClick().AddListener([self] {
        if (GiftCollisionReviewController* review = self.get()) review->SetDisplayMode(1);
    });
    drop->onClick().AddListener(engine::Bind<&GiftCollisionReviewController::DropAgain>(this));
    pauseBtn_->onClick().AddListener(engine::Bind<&GiftCollisionReviewController::TogglePause>(this));
    panel_ = go;
}

// Called after every change of selection, pause or mode. Null references are skipped.
void GiftCollisionReviewController::RefreshPanel() {
    if (engine::Text* title = title_.get())
        title->SetText(fmt::format("Gift {0} / {1} - four levels", selected + 1, stations_.size()));
    // Replaces whatever was typed but not yet submitted, without raising the field's change event.
    if (engine::InputField* field = numberField_.get()) field->SetTextWithoutNotify(giftNumber);
    auto caption = [](engine::Button* button, const std::string& text) {
        if (!button) return;
        if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetText(text);
    };
    caption(pauseBtn_.get(), paused ? "Resume" : "Pause");
    // The two-way switch: the chosen side lit.
    if (engine::Button* b = modelBtn_.get()) b->SetInteractable(displayMode != 0);
    // The button of the current mode cannot be pressed; only the other one responds.
    if (engine::Button* b = meshBtn_.get()) b->SetInteractable(displayMode != 1);
}

}  // namespace game::Corvanta::Tools
