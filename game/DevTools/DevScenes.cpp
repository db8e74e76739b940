/*
 * Builds three developer scenes out of code: slabs, gift models and simple UI, put together by
 * shared helpers for camera, light, slab, body and canvas. Register hands the builders to the
 * scene manager by name, so it has to run before one of those names is loaded. FirstSceneFor
 * decides at boot whether a requested name may be opened or the game starts as usual. The builders
 * keep no state of their own; they fill in the public fields of GIftPreviewUI,
 * GiftCollisionReviewController and ExtraInventoryDebug, which do the work once the scene runs.
 */
#include "game/DevTools/DevScenes.h"

#include "game/DevTools/DebugManager.h"
#include "game/DevTools/ExtraInventoryDebug.h"
#include "game/DevTools/GIftPreviewUI.h"
#include "game/DevTools/GiftCollisionReviewController.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Dropdown.h"
#include "game/DevTools/ScreenDebugTest.h"
#include "game/Gifts/GiftModelTable.h"
#include "game/Gifts/GiftModels.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

#include <array>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;

// These names must match the ones in Register and in the warning of FirstSceneFor. A scene
// registered but not listed here would be refused by FirstSceneFor; one listed but not registered
// would be passed on with no builder behind it.
constexpr std::array<const char*, 3> kScenes{"GiftPreview", "GiftCollisionReview", "DockAreaCheck"};
const Color kBlueOutline = Color::FromBytes(0x1B, 0x5F, 0xA8);

engine::Camera* SceneCamera(glm::vec3 at, glm::vec3 euler, Color background, float fov = 40) {
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetPosition(at);
    go->transform()->SetEulerAngles(euler);
    auto* camera = go->AddComponent<engine::Camera>();
    // GIftPreviewUI::Start and ExtraInventoryDebug::DrawGizmos find the camera through
    // Camera::main(). Without this mark the preview could not move from gift to gift and the
    // area's box would not be drawn.
    camera->SetIsMainCamera(true);
    camera->SetFieldOfView(fov);
    camera->SetBackgroundColor(background);
    return camera;
}

void Lights() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<engine::Light>();
    light->SetColor(Color(1, 0.96f, 0.9f));
    light->SetIntensity(1.1f);
    // The ambient gradient is a render setting, not part of the Sun object, so removing that
    // object does not undo it.
    engine::RenderSettings::SetAmbientGradient(Color(0.62f, 0.6f, 0.72f), Color(0.45f, 0.4f, 0.45f),
                                               Color(0.3f, 0.24f, 0.26f));
}

// Mesh and collider are given the same size, so what is seen is what bodies land on, except for
// the 0.04 bevel. There is no Rigidbody: a slab stays where it is put.
GameObject* Slab(const std::string& name, engine::Transform* parent, glm::vec3 at, glm::vec3 size,
                 glm::vec3 euler, Color color) {
    engine::MeshBuilder builder;
    builder.AddBeveledBox({0, 0, 0}, size, 0.04f);
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    auto material = engine::Material::Create(GiftModels::kGlossyShader);
    material->SetColor("_BaseColor", color);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(builder.Build(name));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    // Keeps slabs apart from the "Dynamic" bodies, so that a layer mask can pick out the gifts
    // alone, as the dock check does.
    go->SetLayer(engine::LayerMask::NameToLayer("Stationary"));
    return go;
}

// A body as the level holds one: the body at the root, the stage model two levels down.
GameObject* Body(int id, int stage, engine::Transform* parent, glm::vec3 at, float yaw, float scale = 0.5f) {
    GameObject* root = GameObject::Create(fmt::format("G_{}_{}", id, stage), parent);
    root->transform()->SetLocalPosition(at);
    root->transform()->SetLocalEulerAngles({0, yaw, 0});
    // The model's own in-game scale times the caller's factor: with scaleInGame 1.2 the default
    // 0.5 gives 0.6. It sits on the root, so the holder and the model below inherit it.
    root->transform()->SetLocalScale(glm::vec3(GiftModels::Get(id, stage).scaleInGame * scale));
    GameObject* holder = GameObject::Create("[ROOT]", root->transform());
    GiftModels::CreateStageModel(id, stage, holder->transform());
    auto* body = root->AddComponent<engine::Rigidbody>();
    // Continuous detection sweeps the motion between physics steps, which keeps a fast faller from
    // slipping through a slab only 0.4 thick.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    const int layer = engine::LayerMask::NameToLayer("Dynamic");
    // Has to follow CreateStageModel: the walk reaches only objects that are already in the
    // hierarchy, and model parts added later would keep their own layer.
    root->VisitHierarchy(true, [layer](GameObject* go) {
        go->SetLayer(layer);
        return true;
    });
    return root;
}

// Besides the canvas this makes sure an event system exists, since buttons and input fields get no
// clicks or text without one.
engine::Canvas* Canvas(const std::string& name) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas(name, 10);
    engine::UIFactory::EnsureEventSystem();
    return canvas;
}

// Lays one gift per table entry in a row along x and leaves the camera to GIftPreviewUI, which
// moves it from one to the next.
void BuildGiftPreview(engine::Scene&) {
    using namespace screen_layout;
    SceneCamera({0, 1.2f, -5}, {8, 0, 0}, engine::Theme::palette().background);
    Lights();
    GameObject* root = GameObject::Create("Gifts");
    const auto& gifts = GiftModelTable::Get().gifts();
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        GameObject* gift = GiftTemplates::Build(gifts[i].Id);
        gift->transform()->SetParent(root->transform(), false);
        // Gifts stand 4 units apart, so the third is at x = 8. The row starts at the origin, in
        // front of the camera's first position.
        gift->transform()->SetLocalPosition({static_cast<float>(i) * 4.0f, 0, 0});
        gift->transform()->SetLocalScale(glm::vec3(2.0f));
    }
    engine::Canvas* canvas = Canvas("GiftPreviewCanvas");
    engine::Transform* ui = canvas->transform();
    const engine::Palette& pal = engine::Theme::palette();
    Outline(Label(ui, "Title", {0, 560}, {600, 70}, 46, Color::white(), "Gift preview"), pal.outline, 0.3f);
    auto* preview = canvas->gameObject()->AddComponent<GIftPreviewUI>();
    // The preview looks for its gifts among the children of this object, so each gift has to be
    // parented to it.
    preview->root = root;
    preview->prevBtn =
        Button(ui, "prevBtn", "UI/ButtonSecondary", "Previous", {200, 90}, {-230, -520}, kBlueOutline);
    preview->rotateBtn = Button(ui, "rotateBtn", "UI/ButtonPrimary", "Rotate", {200, 90}, {0, -520},
                                Color::FromBytes(0xA8, 0x40, 0x0E));
    preview->nextBtn =
        Button(ui, "nextBtn", "UI/ButtonSecondary", "Next", {200, 90}, {230, -520}, kBlueOutline);
    engine::Image* box = engine::UIFactory::CreateImage("gotoText", ui, "UI/Card", {160, 70}, {0, -420});
    auto* input = box->gameObject()->AddComponent<engine::InputField>();
    input->SetTargetGraphic(box);
    // Three characters allow numbers up to 999; a number past the last gift is clamped by
    // GIftPreviewUI::Select.
    input->SetCharacterLimit(3);
    input->SetTextComponent(Label(box->transform(), "Text", {0, 2}, {140, 56}, 36, pal.text, ""));
    preview->gotoText = input;
    canvas->gameObject()->AddComponent<ScreenDebugTest>();
}

// Gives each gift a station with a flat floor and a ramp, and drops all stages of the gift on
// both. The bodies are left to physics, unlike those of the dock check.
void BuildGiftCollisionReview(engine::Scene&) {
    engine::Camera* camera = SceneCamera({0, 8, -14}, {30, 0, 0}, Color::FromBytes(0x2B, 0x1B, 0x4E), 62);
    Lights();
    const auto& gifts = GiftModelTable::Get().gifts();
    GameObject* review = GameObject::Create("GiftCollisionReview");
    auto* controller = review->AddComponent<GiftCollisionReviewController>();
    controller->viewCamera = camera;
    auto material = engine::Material::Create("Lit/GlossyClear");
    material->SetColor("_BaseColor", Color(0.3f, 1.0f, 0.55f, 0.6f));
    controller->collisionMaterial = material;
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        const int id = gifts[i].Id;
        GameObject* station = GameObject::Create(fmt::format("Station_{}", id));
        // The slabs of a station reach about 8 units to either side of its centre, so 60 units
        // between stations keep their bodies from meeting.
        station->transform()->SetPosition({static_cast<float>(i) * 60.0f, 0, 0});
        engine::Transform* s = station->transform();
        Slab("Floor", s, {-4, 0, 0}, {7, 0.4f, 6}, {0, 0, 0}, Color::FromBytes(0xF3, 0xE3, 0xFF));
        // Turned 18 degrees about z, the 7-unit ramp rises about 2.2 units towards +x, its ends
        // lying near y = 0.3 and y = 2.5.
        Slab("Ramp", s, {4.5f, 1.4f, 0}, {7, 0.4f, 5}, {0, 0, 18}, Color::FromBytes(0xFF, 0xD2, 0x9F));
        for (int stage = 0; stage < GiftModels::kStageCount; ++stage) {
            // Over the floor the stages alternate between two columns and start 1.8 higher each:
            // stage 0 at (-4.8, 1.4), stage 1 at (-3.2, 3.2), stage 2 at (-4.8, 5.0). The gaps
            // keep them from starting inside one another, and the yaw varies how they land.
            Body(id, stage, s,
                 {-4.8f + static_cast<float>(stage % 2) * 1.6f, 1.4f + static_cast<float>(stage) * 1.8f, 0},
                 static_cast<float>(stage) * 35.0f, 1.1f);
            // Over the ramp each stage starts 1.4 further along x, where the slope is about 0.45
            // higher; the 0.5 step in y therefore keeps the drop nearly equal for all.
            Body(id, stage, s,
                 {2.6f + static_cast<float>(stage) * 1.4f, 3.6f + static_cast<float>(stage) * 0.5f,
                  -1.6f + static_cast<float>(stage) * 1.1f},
                 0, 1.1f);
        }
        // Stations are added in gift table order, so a station's index is also its gift's index.
        controller->stations.emplace_back(station);
    }
    GameObject::Create("ScreenDebugTest")->AddComponent<ScreenDebugTest>();
}

// Sets up to four gifts on a board and puts the checked area around the fourth place.
void BuildDockAreaCheck(engine::Scene&) {
    using namespace screen_layout;
    SceneCamera({0, 5.5f, -9.5f}, {30, 0, 0}, engine::Theme::palette().background, 58);
    Lights();
    GameObject* dock = GameObject::Create("Dock");
    Slab("Board", dock->transform(), {0, -0.3f, 0}, {9, 0.3f, 2.2f}, {0, 0, 0},
         Color::FromBytes(0xF3, 0xE3, 0xFF));
    const auto& gifts = GiftModelTable::Get().gifts();
    GameObject* inArea = nullptr;
    // Slots lie at x = -3, -1, 1 and 3. With fewer than four gifts in the table inArea stays null,
    // and the area has no test object to report on.
    for (int slot = 0; slot < 4 && slot < static_cast<int>(gifts.size()); ++slot) {
        GameObject* gift = Body(gifts[static_cast<std::size_t>(slot)].Id, 0, dock->transform(),
                                {-3.0f + static_cast<float>(slot) * 2.0f, 0.4f, 0}, 20);
        // Kinematic bodies do not fall or get pushed, so the gifts stay exactly where the area
        // expects them.
        gift->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        if (slot == 3) inArea = gift;
    }
    // The extra slot at the end of the row.
    GameObject* area = GameObject::Create("ExtraInventoryArea");
    // The same point as slot 3 (-3 + 3 * 2 = 3). The area is not a child of the dock; the two
    // agree because the dock stands at the origin, so moving one means moving the other.
    area->transform()->SetPosition({3.0f, 0.4f, 0});
    // Spans x from 2.1 to 3.9, which leaves the centre of slot 2, at x = 1, outside.
    area->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 1.8f});
    auto* check = area->AddComponent<ExtraInventoryDebug>();
    // NameToLayer gives a layer number while targetLayer is a bit mask, hence the shift. The mask
    // also matters for the result: the board reaches into the area from below and would count as a
    // hit if its layer were included.
    check->targetLayer = 1 << engine::LayerMask::NameToLayer("Dynamic");
    check->testObject = inArea;
    engine::Canvas* canvas = Canvas("DockAreaCheckCanvas");
    Outline(Label(canvas->transform(), "Title", {0, 560}, {640, 70}, 42, Color::white(), "Extra dock slot"),
            engine::Theme::palette().outline, 0.3f);
    canvas->gameObject()->AddComponent<ScreenDebugTest>();
}

}  // namespace

// Compares exactly, case included, and answers the same with or without the developer tools;
// FirstSceneFor relies on that to tell an unknown name from a build that lacks the scenes.
bool DevScenes::IsDevScene(const std::string& name) {
    for (const char* scene : kScenes)
        if (name == scene) return true;
    return false;
}

void DevScenes::Register() {
    if (!DebugManager::DebugToolsEnabled) return;
    engine::SceneManager::RegisterScene("GiftPreview", BuildGiftPreview);
    engine::SceneManager::RegisterScene("GiftCollisionReview", BuildGiftCollisionReview);
    engine::SceneManager::RegisterScene("DockAreaCheck", BuildDockAreaCheck);
}

std::optional<std::string> DevScenes::FirstSceneFor(const std::string& requested) {
    // The name is tested before the build, so a mistyped name such as "giftpreview" gets the list
    // of valid ones in either kind of build.
    if (!IsDevScene(requested)) {
        engine::Debug::LogWarning("[DevScenes] No developer scene \"" + requested +
                                  "\" (GiftPreview, GiftCollisionReview, DockAreaCheck); starting the game");
        return std::nullopt;
    }
    if (!DebugManager::DebugToolsEnabled) {
        engine::Debug::LogWarning(
            "[DevScenes] This build has no developer scenes (ZEPHRIN_DEBUG_TOOLS); starting the game");
        return std::nullopt;
    }
    return requested;
}

}  // namespace game
