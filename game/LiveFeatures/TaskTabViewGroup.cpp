/*
 * Switches the task screen between tabs by activating the panels whose marker matches and then
 * telling the buttons through a static event. Panels are gathered afresh on each enable, before
 * Daily is shown.
 */
#include "game/LiveFeatures/TaskTabViewGroup.h"

#include "game/Audio/Audio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

// Walks all descendants, including those below a found panel, but not `node` itself.
void Collect(engine::Transform* node, std::vector<engine::Ref<TaskTabPanel>>& out) {
    for (int i = 0; i < node->childCount(); ++i) {
        engine::Transform* child = node->GetChild(i);
        if (auto* panel = child->gameObject()->GetComponent<TaskTabPanel>()) out.emplace_back(panel);
        Collect(child, out);
    }
}

}  // namespace

void TaskTabViewGroup::OnEnable() {
    panels_.clear();
    Collect(transform(), panels_);
    ShowTaskTab(StatsWay::Daily);
}

void TaskTabViewGroup::ShowTaskTab(StatsWay tab) {
    // Set before panels are activated and the event is raised, so code run by either reads the new
    // tab from current().
    current_ = tab;
    for (const auto& ref : panels_)
        if (TaskTabPanel* panel = ref.get()) panel->gameObject()->SetActive(panel->Name == tab);
    if (Audio* audio = Audio::Instance()) audio->Play(audio->openLayerAudio);
    OnTaskTabSelected.Raise(tab);
    engine::Debug::Log(fmt::format("[Task][TaskTabViewGroup] 切换到{0}", engine::json::EnumName(tab)));
}

}  // namespace game
