// The layouts of the news popup (ANNouncementPopupPanel) and the jigsaw puzzle (PuzzlePanel).
#include "game/LiveFeatures/GameAnnouncementPopupView.h"
#include "game/LiveFeatures/LiveFeatureLayout.h"
#include "game/LiveFeatures/LiveFeatureScreens.h"
#include "game/LiveFeatures/PuzzleDataManager.h"
#include "game/LiveFeatures/PuzzleItem.h"
#include "game/LiveFeatures/PuzzlePanel.h"
#include "game/LiveFeatures/PuzzleTipPanel.h"
#include "game/UI/Layers/ScreenLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UIFactory.h"

#include <array>
#include <string>

namespace game {

namespace {

using engine::Color;
using engine::UIFactory;
using live_feature_layout::BuildPopup;
using live_feature_layout::kGreenOutline;
using live_feature_layout::kOrangeOutline;
using live_feature_layout::Text;
using screen_layout::Label;
using screen_layout::Outline;
using screen_layout::Picture;
using screen_layout::Rect;

// Used by the news popup and the puzzle alike. No listener is added here; the caller passes the
// button on to its view or panel.
engine::Button* ArrowButton(engine::Transform* parent, const std::string& name, const char* sprite,
                            glm::vec2 at) {
    engine::Button* button = UIFactory::CreateButton(name, parent, sprite, "", {84, 84}, at);
    button->SetTransition(engine::Selectable::Transition::Scale);
    return button;
}

// The pictures of the puzzle, by number: the roles' illustrations.
constexpr std::array<const char*, 6> kPictures{"Roles/Illustrations/P001_I1", "Roles/Illustrations/P002_I1",
                                               "Roles/Illustrations/P003_I1", "Roles/Illustrations/P004_I1",
                                               "Roles/Illustrations/P001_I2", "Roles/Illustrations/P002_I2"};

// Each picture on a texture of its own, so that the preview can show it whole.
std::shared_ptr<engine::SpriteAtlas> PuzzlePictures() {
    // Sprites are named by number from "1". A picture that fails to load is logged and skipped
    // without renumbering the rest: if the third fails, the atlas holds 1, 2, 4, 5 and 6. Users
    // must therefore expect a number to be absent, while the atlas itself is never null.
    auto atlas = std::make_shared<engine::SpriteAtlas>();
    for (std::size_t i = 0; i < kPictures.size(); ++i) {
        std::optional<engine::CpuImage> image = engine::Resources::LoadImage(kPictures[i]);
        if (!image) {
            engine::Debug::LogWarning(std::string("[PuzzlePanel] No picture at ") + kPictures[i]);
            continue;
        }
        atlas->Add(std::to_string(i + 1), engine::Sprite::Create(engine::Texture2D::FromImage(*image)));
    }
    return atlas;
}

// Distinct colours for the nine numbers.
constexpr std::array<std::uint32_t, 9> kPieceColours{0xFF8FB8, 0xFFB35C, 0xFFE066, 0x8BE08B, 0x6BE0B4,
                                                     0x7CC8FF, 0x9C8CFF, 0xD08CFF, 0xFF8F8F};

// `n` counts from 0 and must stay below 9, as the lookup is unchecked. The casts keep the low byte
// of each shift: for n = 1, 0xFFB35C gives red 0xFF, green 0xB3 and blue 0x5C.
Color PieceColour(int n) {
    const std::uint32_t c = kPieceColours[static_cast<std::size_t>(n)];
    return Color::FromBytes(static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c));
}

}  // namespace

// ---- the news popup --------------------------------------------------------------------------------

void BuildAnnouncementPopup(engine::Transform* screen) {
    // Lays out the news window and fills the fields of GameAnnouncementPopupView; title and body
    // start empty.
    const engine::Palette& pal = engine::Theme::palette();
    // `view` is the popup's layer component and `frame` its window.
    const auto [view, content, frame] =
        BuildPopup<GameAnnouncementPopupView>(screen, "News_Title", {640, 900}, {0, -10}, {292, 430});
    // This component and the icon's are only attached; no pointer to either is handed to `view`.
    frame->gameObject()->AddComponent<GameAnnouncementListView>();

    engine::Image* icon = Picture(frame, "Icon", "Icon/Mail", {84, 84}, {-250, 330});
    icon->gameObject()->AddComponent<GameAnnouncementIconView>();
    view->titleText = Label(frame, "Title", {40, 330}, {460, 70}, 38, pal.text, "", true);
    engine::Image* paper = UIFactory::CreateImage("Paper", frame, "UI/Card", {560, 400}, {0, 60});
    paper->SetColor(pal.surface);
    engine::Text* body = Label(paper->transform(), "Content", {0, 0}, {500, 360}, 30, pal.text, "", false);
    // News text runs over several lines, so it has to wrap within the 500-wide label.
    body->SetEnableWordWrapping(true);
    view->contentText = body;

    // Has the same centre as the box and is added before it, so the rays show behind it.
    engine::Image* light = Picture(frame, "BoxLight", "UI/LightRays", {300, 300}, {0, -230});
    view->boxLight = light->gameObject();
    engine::Button* box =
        UIFactory::CreateButton("BoxButton", frame, "Image/Box/close", "", {180, 180}, {0, -230});
    box->SetTransition(engine::Selectable::Transition::Scale);
    view->boxBtn = box;
    // The button and its image are two components of one object, so a new sprite set through
    // boxImage changes the picture on the button itself.
    view->boxImage = box->GetComponent<engine::Image>();

    // The arrows and the counter pill share the height -385. The pill reaches 75 to either side
    // and the arrows begin at 158, which keeps them apart.
    view->leftBtn = ArrowButton(frame, "LeftButton", "UI/ArrowLeft", {-200, -385});
    view->rightBtn = ArrowButton(frame, "RightButton", "UI/ArrowRight", {200, -385});
    engine::Image* pill = Picture(frame, "CountPill", "UI/Pill", {150, 56}, {0, -385});
    pill->SetColor(pal.outline);
    engine::Text* count = Label(pill->transform(), "Count", {0, 0}, {140, 50}, 30, pal.textOnDark, "1/1");
    view->countText = count;
}

// ---- the puzzle ------------------------------------------------------------------------------------

void BuildPuzzlePanel(engine::Transform* screen) {
    // Order matters throughout this builder: what is added later lies over what came before, from
    // the board up to the drag layer and the done panel.
    const engine::Palette& pal = engine::Theme::palette();
    const auto [panel, content, frame] =
        BuildPopup<PuzzlePanel>(screen, "Puzzle_Title", {680, 1160}, {0, -20}, {310, 560});

    engine::Image* levelPill = Picture(frame, "LevelPill", "UI/Pill", {220, 54}, {0, 497});
    levelPill->SetColor(pal.outline);
    panel->levelText =
        Label(levelPill->transform(), "Level", {0, 0}, {210, 48}, 28, pal.textOnDark, "gif 1/100");

    // The picture and the nine tiles over it, in rows from the top left.
    const glm::vec2 pictureSize{390, 663};
    // 390 by 663 in thirds gives cells of 130 by 221. Tiles are made 4 units smaller each way,
    // which leaves thin lines between them.
    const glm::vec2 tileSize{pictureSize.x / 3, pictureSize.y / 3};
    engine::RectTransform* board = Rect(frame, "Board", pictureSize, {0, 120});
    // 20 units larger than the picture in both directions, so it shows as a border of 10 on each
    // side.
    engine::Image* frameBack =
        UIFactory::CreateImage("Frame", board, "UI/Card", pictureSize + glm::vec2(20, 20));
    frameBack->SetColor(pal.outline);
    engine::Image* pictureImage = UIFactory::CreateImage("Picture", board, "", pictureSize);
    panel->picture = pictureImage;
    // The function is stored, not its result, so building the screen loads no pictures.
    panel->loadSpriteAtlas = &PuzzlePictures;  // read when the puzzle first shows
    // Column is i % 3 and row is i / 3, with y pointing up. Tile 0 lands at (-130, 221), tile 4 in
    // the centre and tile 5 at (130, 0). The layout has three rows only while kPieces is 9.
    for (int i = 0; i < PuzzleDataManager::kPieces; ++i) {
        const glm::vec2 at{(static_cast<float>(i % 3) - 1) * tileSize.x,
                           (1 - static_cast<float>(i / 3)) * tileSize.y};
        engine::Image* tile = UIFactory::CreateImage("Tile" + std::to_string(i), board, "UI/PuzzleTile",
                                                     tileSize - glm::vec2(4, 4), at);
        // A tile must be found under the pointer although it cannot be dragged itself.
        tile->SetRaycastTarget(true);
        Label(tile->transform(), "Number", {0, 0}, {80, 70}, 52, Color::white().WithAlpha(0.9f),
              std::to_string(i + 1));
        auto* item = tile->gameObject()->AddComponent<PuzzleItem>();
        // Tiles and tray pieces use the same class and the same ids from 0, so a piece and its
        // place on the board carry equal ids. The printed number is one higher.
        item->id = i;
        item->isCanDrag = false;
        panel->tiles.emplace_back(item);
    }
    engine::Button* view = screen_layout::Button(board, "ViewButton", "UI/ButtonGreen", Text("Puzzle_View"),
                                                 {220, 90}, {0, -260}, kGreenOutline);
    panel->viewBtn = view;
    // Lies over the lower tiles, so it stays hidden until the panel's viewBtn is switched on.
    view->gameObject()->SetActive(false);
    panel->leftBtn = ArrowButton(frame, "LeftButton", "UI/ArrowLeft", {-290, 120});
    panel->rightBtn = ArrowButton(frame, "RightButton", "UI/ArrowRight", {290, 120});

    // The tray: three slots, the appearance point off to the right, the piece templates.
    engine::RectTransform* tray = Rect(frame, "Tray", {600, 170}, {0, -330});
    engine::Image* trayBack = UIFactory::CreateImage("TrayBack", tray, "UI/Card", {560, 170});
    trayBack->SetColor(pal.surfaceAlt);
    for (int i = 0; i < 4; ++i) {
        // The slots stand at -175, 0 and 175. The fourth point, at 420, lies beyond the tray's
        // half width of 300 and the window's 340, so what starts there comes in from outside.
        const glm::vec2 at = i < 3 ? glm::vec2{(static_cast<float>(i) - 1) * 175.0f, 0} : glm::vec2{420, 0};
        if (i < 3) Picture(tray, "SlotMark" + std::to_string(i), "UI/PuzzleSlot", {140, 140}, at);
        // The order is part of the contract: indexes 0 to 2 are the slots and 3 is the appearance
        // point. These small rectangles only mark positions and draw nothing.
        panel->trayPositions.emplace_back(Rect(tray, "Slot" + std::to_string(i), {10, 10}, at));
    }
    // Has the tray's size and centre, so a slot's position in the tray holds unchanged for a piece
    // placed in here. It comes after the slot marks and so draws above them.
    engine::RectTransform* pieces = Rect(tray, "Pieces", {600, 170});
    panel->trayParent = pieces;
    engine::RectTransform* templates = Rect(frame, "PieceTemplates", {10, 10});
    for (int i = 0; i < PuzzleDataManager::kPieces; ++i) {
        // The root is a bare rectangle that carries the PuzzleItem, so art and number move
        // together with it.
        engine::RectTransform* root = Rect(templates, "Piece" + std::to_string(i), {136, 136});
        engine::Image* art = UIFactory::CreateImage("Art", root, "UI/PuzzlePiece", {136, 136});
        art->SetColor(PieceColour(i));
        // The root has no image of its own, so the art has to take the pointer's hits.
        art->SetRaycastTarget(true);
        engine::Text* number =
            Label(root, "Number", {0, 0}, {90, 80}, 56, Color::white(), std::to_string(i + 1));
        Outline(number, pal.outline, 0.3f);
        auto* item = root->gameObject()->AddComponent<PuzzleItem>();
        item->id = i;
        item->isCanDrag = true;
        root->gameObject()->SetActive(false);
        // Appended in id order, so pieceTemplates[i] is the piece with id i.
        panel->pieceTemplates.emplace_back(item);
    }
    // The holder is hidden in addition to each piece, so even an activated template shows nothing
    // while it stays in here.
    templates->gameObject()->SetActive(false);

    // The controls of a picture still being played: fragments, the advert, the coin price.
    engine::RectTransform* controls = Rect(frame, "NotDone", {640, 120}, {0, -490});
    // The counter and both buttons hang on this one object, so the panel can show or hide them
    // together. They span -310 to -130, -100 to 120 and 140 to 310.
    panel->notDonePanel = controls->gameObject();
    engine::Image* counter = Picture(controls, "Fragments", "UI/CounterPill", {180, 70}, {-220, 0});
    Picture(counter->transform(), "Icon", "Icon/Puzzle", {64, 64}, {-70, 0});
    panel->fragmentText = Label(counter->transform(), "Count", {16, 0}, {110, 56}, 34, pal.textOnDark, "0");
    engine::Button* advert = screen_layout::Button(controls, "AdvertButton", "UI/ButtonGreen",
                                                   Text("Puzzle_Advert"), {220, 90}, {10, 0}, kGreenOutline);
    panel->adBtn = advert;
    // Made without a caption because the coin picture and the price label take its place.
    engine::Button* coin = screen_layout::Button(controls, "CoinButton", "UI/ButtonPrimary", "", {170, 90},
                                                 {225, 0}, kOrangeOutline);
    Picture(coin->transform(), "Coin", "UI/Coin", {46, 46}, {-44, 2});
    // The price is a fixed text and the label goes into no field of the panel, so a new price has
    // to be written here too.
    engine::Text* price = Label(coin->transform(), "Price", {22, 2}, {90, 60}, 34, Color::white(), "100");
    Outline(price, kOrangeOutline, 0.3f);
    panel->coinBtn = coin;

    // The copy that follows the pointer, above everything else of the window.
    engine::RectTransform* dragLayer = Rect(frame, "DragLayer", {680, 1160});
    panel->dragParent = dragLayer;
    engine::Image* dragImage = UIFactory::CreateImage("DragItem", dragLayer, "UI/PuzzlePiece", {136, 136});
    // The copy sits right under the pointer; if it took hits, it would hide the tile below from
    // the drop.
    dragImage->SetRaycastTarget(false);
    panel->dragTemplate = dragImage->gameObject()->AddComponent<PuzzleDragItem>();
    dragImage->gameObject()->SetActive(false);

    // The done panel: the finished picture popping in over the board.
    engine::RectTransform* done = Rect(content, "DonePanel", {560, 820}, {0, 40});
    engine::Image* doneBack = UIFactory::CreateImage("Back", done, "UI/Panel", {560, 820});
    // Stops taps on the panel's background from reaching the board below.
    doneBack->SetRaycastTarget(true);
    Picture(done, "Rays", "UI/LightRays", {520, 520}, {0, 80});
    engine::Text* title = Label(done, "Title", {0, 350}, {500, 70}, 44, pal.text, Text("Puzzle_Done"));
    Outline(title, Color::white(), 0.2f);
    auto* tip = done->gameObject()->AddComponent<PuzzleTipPanel>();
    // 300 by 510 has the same proportions as the board's 390 by 663, both 1.7 times as high as
    // wide, so the picture is not distorted.
    tip->image = UIFactory::CreateImage("Picture", done, "", {300, 510}, {0, 40});
    tip->confirmBtn = screen_layout::Button(done, "ConfirmButton", "UI/ButtonGreen", Text("Puzzle_Next"),
                                            {240, 90}, {0, -330}, kGreenOutline);
    // Hidden on its own, since the puzzle screen can be open while the picture is still
    // unfinished.
    done->gameObject()->SetActive(false);
    panel->donePanel = tip;
}

}  // namespace game
