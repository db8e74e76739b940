/*
 * Counts taps on gifts in two ways: a score that grows with each tap, and an item counter that
 * falls only on taps of its own gift. Both hear taps through EventManager::OnObjectClicked,
 * subscribed in OnEnable and unsubscribed in OnDisable, so taps made while they are disabled don't
 * count. The item counters share one picture atlas, built from the gift picture folder when it is
 * first needed.
 */
#include "game/Level/Panels/OlderLevelModes.h"

#include "game/Audio/BgmManager.h"
#include "game/Core/EventManager.h"
#include "game/Level/Gifts/Object.h"

#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

#include <filesystem>
#include <memory>

namespace game {

void BoomPanel::Awake() {
    Show();
}

void BoomPanel::Show() {
    if (engine::Text* text = scoretext.get()) text->SetText("Score:" + std::to_string(score));
}

void BoomPanel::OnEnable() {
    EventManager::OnObjectClicked.Subscribe(engine::Bind<&BoomPanel::OnObjectClicked>(this));
    // Without a manager or without level clips, the music that is playing is left alone.
    if (BgmManager* bgm = BgmManager::Existing(); bgm && !bgm->GameSceneBgmClips.empty())
        bgm->ChangeBgm(bgm->GameSceneBgmClips.front());
}

void BoomPanel::OnDisable() {
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&BoomPanel::OnObjectClicked>(this));
    // The level music stops with the panel, even while the level goes on.
    if (BgmManager* bgm = BgmManager::Existing()) bgm->StopBgm();
}

void BoomPanel::OnObjectClicked(game::Object*) {
    score += increaseScore;
    Show();
}

// The function-local static builds the atlas on the first call and keeps it for the rest of the
// run, so pictures added to the folder later are not picked up.
const engine::SpriteAtlas& FindUIitem::FindUIAtlas() {
    static const std::shared_ptr<engine::SpriteAtlas> atlas = [] {
        auto made = std::make_shared<engine::SpriteAtlas>();
        // The find items show the gifts' first-stage pictures, named by the gift's id.
        std::error_code error;
        const std::filesystem::path folder = engine::Resources::ContentDir() / "Gifts/Pictures";
        // With the error code passed in, a folder that can't be opened gives an empty loop and so
        // an empty atlas, not an exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string file = entry.path().filename().string();
            const std::size_t mark = file.find("_0.png");
            // The mark is 6 characters long and must end the name: "42_0.png" has it at 2, 2 + 6
            // equals the length 8, and the id is "42". "42_1.png" and "42_0.png.bak" are skipped.
            if (mark == std::string::npos || mark + 6 != file.size()) continue;
            const std::string id = file.substr(0, mark);
            if (auto sprite = engine::SpriteLibrary::GetShared("Gifts/Pictures/" + id + "_0"))
                made->Add(id, sprite);
        }
        engine::Debug::Log("[FindUIitem] FindUIAtlas: " + std::to_string(made->spriteCount()) +
                           " pictures from " + folder.string());
        return made;
    }();
    return *atlas;
}

void FindUIitem::Awake() {
    // The id is read here and nums only in Start, so the id has to be set before Awake runs.
    if (engine::Image* image = UIImage.get())
        image->SetSprite(FindUIAtlas().GetSpriteShared(std::to_string(id)));
    if (engine::Image* done = completeImage.get()) done->gameObject()->SetActive(false);
}

void FindUIitem::Start() {
    if (engine::Text* text = numtext.get()) text->SetText(std::to_string(nums));
}

void FindUIitem::OnEnable() {
    EventManager::OnObjectClicked.Subscribe(engine::Bind<&FindUIitem::OnObjectClicked>(this));
}

void FindUIitem::OnDisable() {
    EventManager::OnObjectClicked.Unsubscribe(engine::Bind<&FindUIitem::OnObjectClicked>(this));
}

void FindUIitem::OnObjectClicked(game::Object* clicked) {
    if (!clicked || clicked->id != id) return;
    --nums;
    if (engine::Text* text = numtext.get()) text->SetText(std::to_string(nums));
    // Passes only on the tap that brings the count to exactly 0, the third one for nums = 3;
    // completed_ keeps the ending from being played twice.
    if (nums != 0 || completed_) return;
    completed_ = true;
    // The callback captures these Refs and not the component, and checks each before use because
    // half a second passes first.
    engine::Ref<engine::Text> counter = numtext;
    engine::Ref<engine::Image> mark = completeImage;
    engine::Sequence finish = engine::Tweens::Sequence().SetLink(gameObject());
    // Leaves the final 0 readable for half a second before the counter is hidden.
    finish.AppendInterval(0.5f);
    finish.AppendCallback([counter, mark] {
        if (engine::Text* text = counter.get()) text->gameObject()->SetActive(false);
        engine::Image* image = mark.get();
        if (!image) return;
        image->gameObject()->SetActive(true);
        // The fill tween starts from the current amount, so the mark is emptied first.
        image->SetFillAmount(0);
        engine::DOFillAmount(image, 1.0f, 0.5f).SetEase(engine::Ease::Linear).SetLink(image->gameObject());
    });
}

}  // namespace game
