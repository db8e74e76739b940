// Renders every gift of the model table at every stage to a PNG (the gifts' flat pictures), and with
// --showcase a look at the models in a box: the eight gifts at stages 0 and 3 settled by physics, one
// outlined, one turning in a preview rig shown by the UI. Needs a display (Xvfb will do).
//   gift_pictures [--out DIR] [--size N] [--sheet FILE] [--showcase FILE]
// --sheet also writes all pictures on one grid (a row per gift) over a grey ground, for review.
#include "game/Gifts/GiftModelTable.h"
#include "game/Gifts/GiftModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include "tests/tools/ToolWindow.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Lights the scene for both modes. main calls this once and the lights stay while Picture creates
// and destroys its models, so the pictures share one look. A warm sun comes in at 50 degrees, a
// weaker bluish point light shines from Picture's camera side, and the ambient gradient lifts what
// neither reaches.
void Lights() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.96f, 0.9f));
    light->SetIntensity(1.1f);
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetPosition({-2, 2, -3});
    auto* point = fill->AddComponent<Light>();
    point->SetType(LightType::Point);
    point->SetColor(Color(0.75f, 0.85f, 1.0f));
    point->SetIntensity(0.5f);
    // A range of 12 takes in Picture's model and the showcase's box but not the preview rig at x =
    // 100, which is left with the sun and the ambient gradient.
    point->SetRange(12);
    RenderSettings::SetAmbientGradient(Color(0.62f, 0.6f, 0.72f), Color(0.45f, 0.4f, 0.45f),
                                       Color(0.3f, 0.24f, 0.26f));
}

// The picture of one stage: drawn four times larger, then averaged down so the edges are smooth.
bool Picture(Renderer& renderer, int id, int stage, int size, const std::filesystem::path& file,
             std::vector<uint8_t>* pixels) {
    // Samples along one side of a finished pixel, 16 per pixel. A size of 192 is drawn at 768 by
    // 768. The target, the averaging loops and the alpha divisor must agree on this value.
    constexpr int kSuper = 4;
    GameObject* model = game::GiftModels::CreateStageModel(id, stage, nullptr);
    model->transform()->SetEulerAngles({8, 28, 0});
    GameObject* camGo = GameObject::Create("Camera");
    // The camera aims at the origin, where the model stands: over 2.7 units a pitch of 10.5
    // degrees drops 2.7 * tan(10.5) = 0.5, the camera's height. At that distance a 31 degree view
    // spans about 1.5 units, so moving or tilting the camera alone pushes the model off centre.
    camGo->transform()->SetPosition({0, 0.5f, -2.7f});
    camGo->transform()->SetEulerAngles({10.5f, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetFieldOfView(31);
    // The background needs alpha 0, because the averaging below takes alpha as the model's
    // coverage of a pixel.
    cam->SetBackgroundColor(Color::clear());
    auto target = std::make_shared<RenderTexture>(size * kSuper, size * kSuper);
    cam->SetTargetTexture(target);
    // One step gives the objects created above a frame of the runtime before they are drawn.
    Runtime::Step(1.0f / 60);
    RenderPipeline::RenderFrame(renderer, size, size);
    int w = 0, h = 0;
    std::vector<uint8_t> big;
    // The pixels come from the camera's own target and not from the window. The width handed back
    // in w is the row stride of the averaging below.
    bool ok = renderer.ReadPixels(target.get(), w, h, big);
    // Destroyed at once, and before the result is tested, so that the next call does not draw this
    // model or run this camera as well, even after a failed read.
    Object::DestroyImmediate(model);
    Object::DestroyImmediate(camGo);
    if (!ok) return false;
    std::vector<uint8_t> small(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Colours weighed by coverage, so the transparent surround does not darken the edges.
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < kSuper; ++dy)
                for (int dx = 0; dx < kSuper; ++dx) {
                    // For size 192 and w = 768, output pixel x = 2, y = 1 with dx = 3, dy = 0
                    // reads row 4, column 11, which starts at byte (4 * 768 + 11) * 4 = 12332.
                    const uint8_t* p = &big[(static_cast<size_t>(y * kSuper + dy) * w + x * kSuper + dx) * 4];
                    float pa = p[3] / 255.0f;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            uint8_t* q = &small[(static_cast<size_t>(y) * size + x) * 4];
            // Dividing by the summed alpha gives straight, not premultiplied, colour. With 4
            // opaque samples of red 200 and 12 clear ones, r = 800 and a = 4, so red stays 200,
            // where a plain average would give 50. A pixel with no coverage has a = 0 and becomes
            // black, which avoids the division by zero.
            q[0] = static_cast<uint8_t>(a > 0 ? r / a : 0);
            q[1] = static_cast<uint8_t>(a > 0 ? g / a : 0);
            q[2] = static_cast<uint8_t>(a > 0 ? b / a : 0);
            // Alpha is the mean coverage, rounded by the added half: 4 opaque samples of 16 give 4
            // / 16 * 255 + 0.5 = 64.25, stored as 64.
            q[3] = static_cast<uint8_t>(a / (kSuper * kSuper) * 255.0f + 0.5f);
        }
    // Handed over before the file is written, so a picture whose PNG cannot be saved still reaches
    // the sheet.
    if (pixels) *pixels = small;
    return Screenshot::WritePNG(file.string(), size, size, small);
}

// All pictures on a grid, blended over grey.
bool Sheet(const std::vector<std::vector<uint8_t>>& pictures, int size, int columns,
           const std::string& file) {
    // Rounds up so that a partly filled last row gets its space: 10 pictures in 4 columns give (10
    // + 3) / 4 = 3 rows.
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    const int w = columns * size, h = rows * size;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    // The ground is laid first and is fully opaque. The blending below reads it back and leaves
    // its alpha alone, so the sheet has no transparent pixels.
    for (size_t i = 0; i < out.size(); i += 4) {
        out[i] = out[i + 1] = out[i + 2] = 150;
        out[i + 3] = 255;
    }
    for (size_t k = 0; k < pictures.size(); ++k) {
        // Pictures fill the grid row by row in list order: with 4 columns, picture 5 goes to
        // column 1 of row 1, its corner at (size, size).
        const int ox = static_cast<int>(k % columns) * size, oy = static_cast<int>(k / columns) * size;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint8_t* p = &pictures[k][(static_cast<size_t>(y) * size + x) * 4];
                uint8_t* q = &out[(static_cast<size_t>(oy + y) * w + ox + x) * 4];
                const float a = p[3] / 255.0f;
                // Blends straight alpha, which is the form Picture produces. A white sample with
                // alpha 128 over 150 gives 255 * 0.502 + 150 * 0.498, stored as 202.
                for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>(p[c] * a + q[c] * (1 - a));
            }
    }
    return Screenshot::WritePNG(file, w, h, out);
}

// Builds one fixed piece of the showcase's box. The mesh and the collider take the same size, so
// gifts rest where the surface is seen, apart from the small bevel. It gets no Rigidbody, so it
// stays put while the gifts fall against it.
GameObject* Slab(const char* name, glm::vec3 pos, glm::vec3 size, std::shared_ptr<Material> material) {
    MeshBuilder mb;
    mb.AddBeveledBox({0, 0, 0}, size, 0.04f);
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<MeshFilter>()->SetSharedMesh(mb.Build(name));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetLayer(LayerMask::NameToLayer("Stationary"));
    return go;
}

// A gift as the level holds one: a body at the root, the stage model two levels down.
GameObject* Gift(int id, int stage, glm::vec3 pos, float yaw) {
    GameObject* root = GameObject::Create(fmt::format("Model_{}", id));
    root->transform()->SetPosition(pos);
    root->transform()->SetEulerAngles({0, yaw, 0});
    // The scale sits on the root, so the holder and the stage model below it inherit it. A
    // scaleInGame of 1.2 would give 0.6.
    root->transform()->SetLocalScale(glm::vec3(game::GiftModels::Get(id, stage).scaleInGame * 0.5f));
    GameObject* holder = GameObject::Create("[ROOT]", root->transform());
    game::GiftModels::CreateStageModel(id, stage, holder->transform());
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    // Caps the speed at which overlapping bodies are pushed apart, so gifts pressed into each
    // other ease out instead of being flung from the box.
    rb->SetMaxDepenetrationVelocity(1);
    rb->SetSolverIterations(8);
    root->SetLayer(LayerMask::NameToLayer("Dynamic"));
    // Runs after the stage model is attached, since the layer is set object by object. Passing
    // true takes in inactive children too.
    for (auto* t : root->GetComponentsInChildren<Transform>(true)) t->gameObject()->SetLayer(root->layer());
    return root;
}

// Builds the box, the heap, the preview rig and the UI, runs the physics for four simulated
// seconds, then draws one last frame and saves it to out. The objects are left in the scene, as
// main does nothing more with it afterwards.
bool Showcase(Renderer& renderer, SDL_Window* window, int width, int height, const std::string& out) {
    auto floor = Material::Create("Lit/Glossy");
    floor->SetColor("_BaseColor", Color::FromBytes(0xB9, 0x8F, 0xD0));
    floor->SetFloat("_Smoothness", 0.3f);
    floor->SetColor("_RimColor", Color::clear());
    // Copied after the smoothness and rim colour are set, so the walls share them and differ from
    // the floor in base colour only.
    auto wall = Material::CopyOf(*floor);
    wall->SetColor("_BaseColor", Color::FromBytes(0x8E, 0x5F, 0xB5));
    // The floor is 0.2 thick and centred at -0.1, so its top lies at y = 0. The walls are centred
    // 2.0 out and 0.2 thick, which puts their inner faces at 1.9.
    Slab("Floor", {0, -0.1f, 0}, {4.2f, 0.2f, 4.2f}, floor);
    Slab("Wall1", {0, 0.6f, -2.0f}, {4.2f, 1.4f, 0.2f}, wall);
    Slab("Wall2", {0, 0.6f, 2.0f}, {4.2f, 1.4f, 0.2f}, wall);
    Slab("Wall3", {-2.0f, 0.6f, 0}, {0.2f, 1.4f, 4.2f}, wall);
    Slab("Wall4", {2.0f, 0.6f, 0}, {0.2f, 1.4f, 4.2f}, wall);

    GameObject* outlined = nullptr;
    int n = 0;
    for (int stage : {0, 3})
        for (int id = 1001; id <= 1008; ++id, ++n) {
            // n runs on across both stages, from 0 to 15, and fills a 4 by 4 grid. Gift 1006 at
            // stage 3 has n = 13, so column 1, row 3, position (-0.44, 0.55, 1.32) and a yaw of
            // 455 degrees, the same as 95.
            int col = n % 4, row = n / 4;
            glm::vec3 pos((col - 1.5f) * 0.88f, 0.45f + (row % 2) * 0.1f, (row - 1.5f) * 0.88f);
            GameObject* g = Gift(id, stage, pos, 35.0f * n);
            if (id == 1006 && stage == 3) outlined = g;
        }
    // The search includes inactive children. A model without an Outline is simply left as it is.
    if (auto* o = outlined->GetComponentInChildren<Outline>(true)) {
        o->SetOutlineColor(*Color::Parse("#5DCBFF"));
        o->SetOutlineWidth(4);
        o->SetEnabled(true);
    }

    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 7.6f, -4.6f});
    camGo->transform()->SetEulerAngles({58, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetIsMainCamera(true);
    cam->SetFieldOfView(46);
    cam->SetBackgroundColor(Color::FromBytes(0x3B, 0x1F, 0x4F));
    const int preview = LayerMask::NameToLayer("PreviewItems");
    // The two cameras split the layers between them: this one draws everything but the preview
    // layer, and the preview camera draws that layer alone. Were the layer number 9, the masks
    // would be ~512 and 512.
    cam->SetCullingMask(~(1 << preview));

    // The preview rig, far away on its own layer, into a texture the UI shows.
    GameObject* rigGo = GameObject::Create("Element_Preview_1002");
    rigGo->transform()->SetPosition({100, 0, 0});
    GameObject* turning = game::GiftModels::CreateStageModel(1002, 3, rigGo->transform());
    turning->SetLayer(preview);
    GameObject* previewCamGo = GameObject::Create("PreviewCamera", rigGo->transform());
    previewCamGo->transform()->SetLocalPosition({0, 0.3f, -2.0f});
    previewCamGo->transform()->SetLocalEulerAngles({8, 0, 0});
    auto* previewCam = previewCamGo->AddComponent<Camera>();
    previewCam->SetFieldOfView(32);
    previewCam->SetCullingMask(1 << preview);
    previewCam->SetBackgroundColor(Color::clear());
    previewCam->SetDepth(-1);
    // Shared between the preview camera, which draws into it, and the RawImage below, which shows
    // it. Its clear background lets the panel show through around the gift.
    auto previewTexture = std::make_shared<RenderTexture>(256, 256);
    previewCam->SetTargetTexture(previewTexture);

    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>()->SetReferenceResolution({720, 1280});
    GameObject* panel = GameObject::Create("PreviewPanel", canvasGo->transform());
    auto* panelRt = panel->AddComponent<RectTransform>();
    // Anchor and pivot are both the lower right corner, so the position (-24, 24) is the gap to
    // the screen's edges. The window has the 720 by 1280 reference's proportions, so one unit is
    // 405 / 720 = 0.5625 pixels and the panel is about 169 pixels wide.
    panelRt->SetAnchors({1, 0}, {1, 0});
    panelRt->SetPivot({1, 0});
    panelRt->SetSizeDelta({300, 340});
    panelRt->SetAnchoredPosition({-24, 24});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->SetSprite(SpriteLibrary::GetShared("UI/Panel"));
    panelImage->SetType(Image::Type::Sliced);
    panelImage->SetColor(Color(1, 1, 1, 0.92f));
    GameObject* raw = GameObject::Create("Preview", panel->transform());
    auto* rawRt = raw->AddComponent<RectTransform>();
    rawRt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rawRt->SetSizeDelta({260, 260});
    rawRt->SetAnchoredPosition({0, 22});
    raw->AddComponent<RawImage>()->SetTexture(previewTexture);
    GameObject* label = GameObject::Create("Label", panel->transform());
    auto* labelRt = label->AddComponent<RectTransform>();
    // Anchored across the panel's full width, so the zero in the size below means no change to
    // that width, while 60 is the height.
    labelRt->SetAnchors({0, 0}, {1, 0});
    labelRt->SetPivot({0.5f, 0});
    labelRt->SetSizeDelta({0, 60});
    labelRt->SetAnchoredPosition({0, 8});
    auto* text = label->AddComponent<Text>();
    text->SetText("Teddy bear  \u2605\u2605\u2605");
    text->SetFontSize(30);
    text->SetAlignment(TextAlignment::Center);
    text->SetColor(Color::FromBytes(0x5A, 0x2D, 0x6E));

    // Let the heap settle, then draw.
    for (int f = 0; f < 240; ++f) {
        turning->transform()->SetLocalEulerAngles({0, f * 1.5f, 0});
        Runtime::Step(1.0f / 60);
        // Physics runs on all 240 steps, but drawing is needed only now and then: every 20th step
        // and the last nine, 21 frames in all.
        if (f % 20 == 0 || f > 230) {
            RenderPipeline::RenderFrame(renderer, width, height);
            SDL_GL_SwapWindow(window);
        }
    }
    // Drawn again without a swap, because a back buffer's content is undefined once it has been
    // swapped and the capture needs a finished frame.
    RenderPipeline::RenderFrame(renderer, width, height);
    return Screenshot::Capture(out, &renderer);
}

}  // namespace

// Returns 0 on success, 1 when the window cannot be opened and 2 when a picture, the sheet or the
// showcase fails. With --showcase the flat pictures and the sheet are not made.
int main(int argc, char** argv) {
    std::filesystem::path outDir;
    std::string showcase, sheet;
    int size = 192;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value matches no branch and is ignored. A size below
        // 16, or one that is not a number, becomes 16.
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && i + 1 < argc)
            size = std::max(16, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--showcase") && i + 1 < argc)
            showcase = argv[++i];
        else if (!std::strcmp(argv[i], "--sheet") && i + 1 < argc)
            sheet = argv[++i];
    }
    Debug::AddSink(std::make_shared<ConsoleSink>());
    const int width = 405, height = 720;
    auto tool = tools::ToolWindow::Open("gift_pictures", "Gifts", width, height);
    if (!tool) return 1;
    Renderer* renderer = &tool->renderer();
    SDL_Window* window = tool->window();
    Lights();

    int status = 0;
    if (!showcase.empty()) {
        if (!Showcase(*renderer, window, width, height, showcase)) status = 2;
    } else {
        if (outDir.empty()) outDir = Resources::ContentDir() / "Gifts" / "Pictures";
        std::filesystem::create_directories(outDir);
        int written = 0;
        std::vector<std::vector<uint8_t>> pictures;
        for (const auto& gift : game::GiftModelTable::Get().gifts())
            for (int stage = 0; stage < game::GiftModels::kStageCount; ++stage) {
                auto file = outDir / fmt::format("{}_{}.png", gift.Id, stage);
                // The slot is added before drawing and its address is used only during that call,
                // so later growth of the list does no harm. With stages as the inner loop, each
                // gift takes one row of the sheet.
                pictures.emplace_back();
                if (!Picture(*renderer, gift.Id, stage, size, file, &pictures.back())) {
                    // A failure is logged and remembered in the exit code, but the remaining
                    // pictures are still made.
                    Debug::LogError("[gift_pictures] Cannot write " + file.string());
                    status = 2;
                } else {
                    ++written;
                }
            }
        Debug::Log(fmt::format("[gift_pictures] {} pictures in {}", written, outDir.string()));
        if (!sheet.empty() && !Sheet(pictures, size, game::GiftModels::kStageCount, sheet)) status = 2;
    }
    return status;
}
