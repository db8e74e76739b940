// Draws a special item's effect in a real window for a look: gifts heaped in the level's box, one of
// them carrying a candy that spins and fires its lasers, or a bomb caught at its explosion.
//   item_effects candy|bomb [--frames N] [--seed N] OUT.png
#include "game/Core/Cache.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/GiftTemplates.h"
#include "game/Level/Items/ItemManager.h"
#include "game/Level/Items/ItemTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/SpriteLibrary.h"

#include "tests/tools/ToolWindow.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

void Lights() {
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({55, -25, 0});
    auto* light = sun->AddComponent<Light>();
    light->SetColor(Color(1, 0.96f, 0.9f));
    light->SetIntensity(1.1f);
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetPosition({-4, 14, -8});
    auto* point = fill->AddComponent<Light>();
    point->SetType(LightType::Point);
    point->SetColor(Color(0.8f, 0.85f, 1.0f));
    point->SetIntensity(0.6f);
    point->SetRange(30);
    RenderSettings::SetAmbientGradient(Color(0.66f, 0.62f, 0.76f), Color(0.5f, 0.42f, 0.5f),
                                       Color(0.3f, 0.24f, 0.3f));
}

// The level's box with a heap of gifts dropped into it; answers the gifts, nearest the camera last.
std::vector<GameObject*> Heap() {
    GameObject* box = Templates::Instantiate(game::GameScene::BoxTemplate);
    Transform* items = box->transform()->Find("Upper/upItems");
    std::vector<GameObject*> gifts;
    int n = 0;
    for (int layer = 0; layer < 3; ++layer)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x, ++n) {
                const int id = 1001 + n % 8;
                GameObject* gift = game::GiftTemplates::Build(id);
                gift->transform()->SetParent(items, false);
                gift->transform()->SetLocalPosition(
                    {x * 0.8f + (layer ? 0.4f : 0), 0.5f + layer * 0.8f, z * 0.8f});
                gift->transform()->SetLocalEulerAngles({0, 37.0f * n, 0});
                // As the level sizes its gifts.
                const float scale = gift->GetComponent<game::ElementPrefab>()->scaleInGame * 0.5f;
                gift->transform()->SetLocalScale(glm::vec3(scale));
                gifts.push_back(gift);
            }
    return gifts;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = "candy";
    std::string out = "item_effects.png";
    int frames = -1;
    unsigned seed = 8;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc)
            seed = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "candy") || !std::strcmp(argv[i], "bomb"))
            mode = argv[i];
        else
            out = argv[i];
    }
    // The candy's lasers shine from 0.3 s to 0.6 s; the bomb explodes after its 2 s spin.
    if (frames < 0) frames = mode == "candy" ? 28 : 128;
    Debug::AddSink(std::make_shared<ConsoleSink>());
    const int width = 405, height = 720;
    auto tool = tools::ToolWindow::Open("item_effects", "Items", width, height);
    if (!tool) return 1;
    Renderer* renderer = &tool->renderer();
    SDL_Window* window = tool->window();
    game::GameScene::Register();
    game::ItemTemplates::Register();
    Random::InitState(seed);
    game::Cache::Game_cache::mode = game::Gamemode::Classicmode;

    Lights();
    GameObject* camGo = GameObject::Create("LevelCamera");
    camGo->transform()->SetPosition({0, 11.5f, -6.2f});
    camGo->transform()->SetEulerAngles({62, 0, 0});
    auto* camera = camGo->AddComponent<Camera>();
    camera->SetIsMainCamera(true);
    camera->SetFieldOfView(40);
    camera->SetBackgroundColor(Color::FromBytes(0x3B, 0x1F, 0x4F));
    std::vector<GameObject*> gifts = Heap();

    // Let the heap settle.
    for (int f = 0; f < 150; ++f) {
        Runtime::Step(1.0f / 60.0f);
        if (f % 30 == 0) {
            RenderPipeline::RenderFrame(*renderer, width, height);
            SDL_GL_SwapWindow(window);
        }
    }
    // The carrier: a gift of the upper layer near the middle.
    GameObject* carrier = gifts[50 + 12];
    auto* prefab = carrier->GetComponent<game::ElementPrefab>();
    const game::ItemType kind = mode == "candy" ? game::ItemType::Candy : game::ItemType::Bomb;
    prefab->itemType = kind;
    game::ItemManager* items = game::ItemManager::Instance();
    items->AddItemModelToElement(carrier, kind);
    for (int f = 0; f < 20; ++f) Runtime::Step(1.0f / 60.0f);
    if (kind == game::ItemType::Candy)
        items->StartCandyEffect(carrier, false);
    else
        items->StartBombEffect(carrier, false);

    for (int f = 0; f < frames; ++f)
        if (!tool->Frame(f == frames - 1 ? std::filesystem::path(out) : std::filesystem::path())) return 2;
    return 0;
}
