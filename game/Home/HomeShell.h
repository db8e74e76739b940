// Builds the home scene's shell under a canvas: the tab views with the main panel, the top bar with
// its counters, and the tab bar. Scene builders call it inside their construction scope, before the
// layer manager so that screens draw above the shell.
#pragma once

#include <string_view>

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

// Fills every screen of the layer manager that has no content of its own with a dialog card: a dimmed
// background that closes it, a title, a line of text and a close button.
void BuildScreenCards(Pages* pages);
// The same dialog card for one empty screen (the level's stand-ins of the stores it can reach).
void BuildScreenCard(engine::Transform* screen);

// The card title of a screen ("Settings" for SETTING); the identifier's name when it has none.
[[nodiscard]] std::string_view ScreenTitle(std::string_view layerName);

// Wires the layer manager's hooks: the home view's questions, the shop tab, the sign-in notice and
// the page analytics.
void InstallHomeServices();

}  // namespace game
