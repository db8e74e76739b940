/*
 * Shows a level change in two steps: SetData writes the old level at once, and a detached
 * coroutine replaces it with the new one after the delay.
 */
#include "game/Gifts/UserLevelUpView.h"

#include "game/Gifts/UserLevelController.h"
#include "game/Locale/LocaleManager.h"

#include "engine/async/Async.h"
#include "engine/log/Debug.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

void UserLevelUpView::SetData(int beforeLevel) {
    const int now = std::get<0>(UserLevelController::GetCurrentLevelAndExp(0, false));
    engine::Text* level = LevelText.get();
    // Without a rise only the number is written; the caption and the two level fields keep their
    // values.
    if (beforeLevel >= now) {
        if (level) level->SetText(std::to_string(now));
        return;
    }
    if (level) level->SetText(std::to_string(beforeLevel));
    BeforeLevel = beforeLevel;
    AfterLevel = now;
    engine::Ref<UserLevelUpView> self(this);
    // The Ref is a parameter, not a capture: the coroutine keeps its parameters across the wait,
    // while the lambda object is gone by then.
    [](engine::Ref<UserLevelUpView> view) -> engine::Task<void> {
        try {
            co_await engine::Delay(kSwitchDelaySeconds, engine::Clock::Game);
            // Resolved only after the wait, since the view may have been destroyed meanwhile.
            UserLevelUpView* live = view.get();
            if (!live) co_return;
            if (engine::Text* text = live->LevelText.get()) text->SetText(std::to_string(live->AfterLevel));
            if (engine::Text* key = live->LevelLangKey.get())
                key->SetText(LocaleManager::Text("LevelUpSuccess"));
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }(self)
                                                 .BindTo(this)
                                                 .Forget();
}

}  // namespace game
