// Builds the home scene's shell under a canvas: the tab views with the main panel, the top bar with
// its counters, and the tab bar. Scene builders call it inside their construction scope, before the
// layer manager so that screens draw above the shell.
#pragma once

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class CoinPanel;
class DiamondPanel;
class Heart;
class HeartPanel;
class Home;
class MainPanel;
class Pages;
class TabViewGroup;
class TopPanel;

struct HomeShellParts {
    Home* home = nullptr;
    TabViewGroup* tabs = nullptr;
    MainPanel* mainPanel = nullptr;
    TopPanel* topPanel = nullptr;
    CoinPanel* coins = nullptr;
    DiamondPanel* gems = nullptr;
    Heart* energy = nullptr;
    // The energy pill: the counter that regenerates energy while it shows.
    HeartPanel* heartPanel = nullptr;
    // Where reward flights end: the icons of the three counters.
    engine::RectTransform* coinIcon = nullptr;
    engine::RectTransform* gemIcon = nullptr;
    engine::RectTransform* energyIcon = nullptr;
};

HomeShellParts BuildHomeShell(engine::Transform* canvasRoot);
// The home of "MainScene" on its canvas: the shell, the screens of the layer manager above it (toasts
// above the screens) and the reward flights over everything.
void BuildHomeScene(engine::Transform* canvasRoot);

// Fills every screen of the layer manager that has no content of its own with a dialog card
// (game/UI/Layers/ScreenCard.h).
void BuildScreenCards(Pages* pages);
// Wires the layer manager's hooks: the home view's questions, the shop tab, the sign-in notice and
// the page analytics.
void InstallHomeServices();
// Hands the scenes the parts the home makes: "MainScene" its home, the level its settings panel.
void InstallHomeScenes();

}  // namespace game
