// Draws the reward screens in a real window for a look: the rewards popup (three lines, or a VIP
// line), the gift-card showcase, and the photo pack and the gift box at their event frames.
//   reward_screens popup|vip|gift|photo|box|reveal|illustration [--frames N] OUT.png
// ("reveal": the box reveal throwing out six cards of chapter pictures; "illustration": a role's
// illustration for sale on the role card.)
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Economy/BoxAnimationManager.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/PhotoAnimationManager.h"
#include "game/Economy/RewardScreens.h"
#include "game/Economy/ShowRewardView.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Locale/LocaleManager.h"
#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/ChapterPackages/BoxOutImage.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/ChapterPackages/ResDownLoad.h"
#include "game/Economy/UserAssetsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIFactory.h"

#include "tests/tools/ToolWindow.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Makes one reward entry for the popup and vip modes. The key names the item within its type, as
// COIN and GEM do within CURRENCY.
std::shared_ptr<game::NormalRewardModel> Line(game::PrizeType type, const std::string& key, int amount) {
    auto line = std::make_shared<game::NormalRewardModel>();
    line->rewardType = type;
    line->childKey = key;
    line->rewardNumber = amount;
    return line;
}

// Stretches over the parent: anchors at opposite corners with a zero size delta leave no margin.
// Sibling index 0 puts it behind the parent's other children.
void Background(Transform* root) {
    Image* bg = UIFactory::CreateImage("Background", root, "UI/Background");
    auto* rect = static_cast<RectTransform*>(bg->transform());
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetSiblingIndex(0);
}

// The box reveal over the stage: the closed box with its rays, six cards of the gifts' pictures.
void BuildReveal(Transform* stage) {
    // The function registered here runs once per card made, not now. The name must match the
    // spawnTemplate given to the reveal below.
    Templates::Register("Tools/RevealCard", [] {
        // Kept between calls so that successive cards differ: the first shows 1001, the sixth 1006
        // and a seventh would show 1001 again. The picture's name is the gift's id and its stage,
        // here 3, as gift_pictures names its files.
        static int made = 0;
        GameObject* card = GameObject::Create("Card");
        card->AddComponent<RectTransform>()->SetSizeDelta({84, 112});
        Image* back = UIFactory::CreateImage("Back", card->transform(), "UI/Card", {84, 112});
        // Neither the card's back nor its picture takes pointer hits, so they do not block what
        // lies beneath them.
        back->SetRaycastTarget(false);
        const int kinds[] = {1001, 1002, 1003, 1004, 1005, 1006};
        Image* picture =
            UIFactory::CreateImage("Picture", card->transform(),
                                   "Gifts/Pictures/" + std::to_string(kinds[made++ % 6]) + "_3", {70, 70});
        picture->SetRaycastTarget(false);
        GameObject* frame = GameObject::Create("Image Frame", card->transform());
        frame->AddComponent<RectTransform>()->SetSizeDelta({70, 98});
        frame->AddComponent<RawImage>()->SetColor(Color(1, 1, 1, 0));  // the chapter picture, when it has one
        frame->AddComponent<game::VPlayer>();
        frame->AddComponent<game::ImageFrame>();
        return card;
    });
    RectTransform* root =
        UIFactory::CreateRect("Reveal", stage, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {400, 400});
    // Kept inactive while the parts are built and the reveal's fields are filled in, and switched
    // on in the last line. Otherwise the component could start with its box, button or template
    // still unset.
    root->gameObject()->SetActive(false);
    // Creation order is drawing order among siblings: rays, then the box, then the glow over it,
    // and last the holder, so the cards come out in front.
    Image* back = UIFactory::CreateImage("RaysBack", root, "UI/LightRays", {420, 420});
    Image* box = UIFactory::CreateImage("Box", root, "Image/Box/close", {220, 220});
    box->gameObject()->AddComponent<Button>();
    Image* front = UIFactory::CreateImage("RaysFront", root, "UI/Glow", {300, 300});
    RectTransform* holder =
        UIFactory::CreateRect("Images", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {10, 10});
    auto* reveal = root->gameObject()->AddComponent<game::BoxOutImage>();
    reveal->boxObject = box->gameObject();
    reveal->image = box;
    reveal->openImageSp = SpriteLibrary::GetShared("Image/Box/open");
    reveal->lightImageback = back;
    reveal->lightImageFront = front;
    reveal->boxButton = box->gameObject()->GetComponent<Button>();
    reveal->spawnTemplate = "Tools/RevealCard";
    reveal->imagesObj = holder;
    reveal->itemsPerRow = 3;
    reveal->itemSpacing = 20;
    // Six entries that hold a value, though a default one, so the reveal is given six items and
    // not six empty optionals. At three per row they make two rows.
    reveal->SetImagePackageItems(std::vector<std::optional<game::ImgPackageItem>>(6, game::ImgPackageItem{}));
    root->gameObject()->SetActive(true);
}

}  // namespace

// Opens the window, loads texts and configuration, builds the canvas with its pages, starts the
// chosen mode and then runs the frames, saving the last one. Returns 1 when the window cannot be
// opened and 2 when a frame fails.
int main(int argc, char** argv) {
    std::string mode = "popup";
    std::string out = "reward_screens.png";
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        // An argument that is neither --frames with a value nor a known mode is taken as the
        // output path. If several modes or paths are given, the last of each counts.
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc)
            frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "popup") || !std::strcmp(argv[i], "vip") ||
                 !std::strcmp(argv[i], "gift") || !std::strcmp(argv[i], "photo") ||
                 !std::strcmp(argv[i], "box") || !std::strcmp(argv[i], "reveal") ||
                 !std::strcmp(argv[i], "download") || !std::strcmp(argv[i], "illustration"))
            mode = argv[i];
        else
            out = argv[i];
    }
    Debug::AddSink(std::make_shared<ConsoleSink>());
    const int width = 405, height = 720;
    auto tool = tools::ToolWindow::Open("reward_screens", "Rewards", width, height);
    if (!tool) return 1;
    game::LocaleManager::Initialize();
    game::LocaleManager::Setup();
    {
        auto task = game::AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);
        // The load is asynchronous, so the runtime is pumped here until it completes. The pages
        // below are built only after that.
        Runtime::PumpUntil([&] { return task.IsCompleted(); });
    }

    game::Pages* pages = nullptr;
    Transform* stage = nullptr;
    {
        // The block ends the scope before the first step below, so the canvas and pages are
        // complete by the time the runtime runs. The modes that build more objects open a scope of
        // their own in the same way.
        ConstructionScope scope;
        Canvas* canvas = UIFactory::CreateCanvas("MainCanvas");
        Background(canvas->transform());
        pages = game::BuildPagesRoot(canvas->transform());
        game::BuildScreenCards(pages);
        // Created after the pages, so what a mode builds on the stage is drawn over them.
        stage = UIFactory::CreateStretched("Stage", canvas->transform());
    }
    game::EventDataNoti::Instance();
    // A few frames for the new pages to start up before a mode opens one of them or raises an
    // event.
    for (int f = 0; f < 3; ++f) Runtime::Step(1.0f / 60.0f);

    // Each stays null unless its own mode sets it, which is how the blocks after the mode chain
    // know whether to run.
    game::PhotoAnimationManager* pack = nullptr;
    game::BoxAnimationManager* box = nullptr;
    if (mode == "popup") {
        game::EventManager::ShowRewardsView(
            {Line(game::PrizeType::CURRENCY, "COIN", 12500), Line(game::PrizeType::CURRENCY, "GEM", 50),
             Line(game::PrizeType::PROP, "GO1", 3)},
            false, false, game::LAYERS::None);
    } else if (mode == "vip") {
        game::EventManager::ShowRewardsView(
            {Line(game::PrizeType::SERVICE, "VIP", 2), Line(game::PrizeType::CURRENCY, "GEM", 300)}, false,
            false, game::LAYERS::None);
    } else if (mode == "gift") {
        game::Reward reward;
        reward.Type = game::PrizeType::ELEMENT;
        reward.Key = "1001";
        reward.Value = "1";
        reward.RewardLevel = 3;
        // The reward is captured by value because it is local to this branch and the callback may
        // run after the branch has ended. The illustration mode does the same with its item.
        pages->Open(game::LAYERS::ShowRewardView, true, false, {}, [reward](Transform* layer) {
            if (auto* view = layer->gameObject()->GetComponent<game::ShowRewardView>())
                view->SetData(reward, game::LAYERS::None);
        });
    } else if (mode == "illustration") {
        game::CharacterIllustrationItem item;
        item.RoleIllustrationId = "I2";
        item.UnlockId = 3120;  // 120 gems
        item.RoleIllustrationRarity = game::Rarity::SR;
        pages->Open(game::LAYERS::ShowRewardView, true, false, {}, [item](Transform* layer) {
            if (auto* view = layer->gameObject()->GetComponent<game::ShowRewardView>())
                view->SetIllustrateData("P001", item, game::LAYERS::None);
        });
    } else if (mode == "reveal") {
        ConstructionScope scope;
        BuildReveal(stage);
    } else if (mode == "photo") {
        ConstructionScope scope;
        pack = game::BuildPhotoPack(stage);
    } else if (mode == "download") {
        // The save-to-gallery control with its prices offered and a save under way.
        game::ResDownLoad* download = nullptr;
        {
            ConstructionScope scope;
            download = game::ResDownLoad::Build(stage);
        }
        // The control was built in the scope just closed and gets one frame before it is clicked.
        Runtime::Step(1.0f / 60.0f);
        game::UserAssetsController::Init();
        download->OnClickDownload();
        // The bar is set by hand after the click, so the picture shows it at 60 percent whatever
        // the progress of a real save.
        if (Image* fill = download->fill.get()) {
            fill->gameObject()->SetActive(true);
            fill->SetFillAmount(0.6f);
        }
    } else {
        // Only the box mode gets here, since the argument loop accepts no mode name beyond those
        // handled above and this one.
        ConstructionScope scope;
        box = game::BuildRewardBox(stage);
    }
    if (pack) {
        // A frame for the newly built pack before its methods are called. The rarity and the
        // picture are set first, so that the opening starts with them.
        Runtime::Step(1.0f / 60.0f);
        auto skin = pack->InitRarity(game::Rarity::SSR);
        pack->ReplaceMeshBySprite(SpriteLibrary::GetShared("Gifts/Pictures/1003_3"));
        // Not awaited: the opening goes on during the frame loop below, so --frames decides the
        // moment that is caught.
        pack->SetOpened(true).Forget();
    }
    if (box) {
        Runtime::Step(1.0f / 60.0f);
        // Both calls are started without waiting, the data first and then the box's state, and
        // they play out in the frame loop.
        box->SetData(3, "OpenBox").Forget();
        box->SetOpened(false).Forget();
    }

    // The output path is passed with the last frame only, and the others get an empty one. With 60
    // frames that is f = 59. A count of zero or less runs no frame and so writes no picture.
    for (int f = 0; f < frames; ++f)
        if (!tool->Frame(f == frames - 1 ? std::filesystem::path(out) : std::filesystem::path())) return 2;
    return 0;
}
