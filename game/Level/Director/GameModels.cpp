/*
 * Loads a level's gift kinds and indexes their templates by gift id. InitElements fetches the set,
 * then works through it in batches, taking each kind's detail record before asking the catalogue
 * for its template, and keeps the templates in set order. Only when every batch has arrived does
 * it build each template briefly to read its id, spreading that work over frames if the caller
 * supplies a budget. Success is judged by the finished index, so GetElementModelById and the maps
 * describe one complete set only after a true result.
 */
#include "game/Level/Director/GameModels.h"

#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Gifts/ElementPrefab.h"
#include "game/Level/Gifts/GiftAddressableManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <stdexcept>

namespace game {

namespace {

// A function-local static, so the source exists on first use; while it holds no function,
// InitElements asks the image packs instead.
GameModels::GiftSetSource& TestSource() {
    static GameModels::GiftSetSource source;
    return source;
}

// The load, ended by the caller's token as well: a cancelled level start stops waiting at once.
engine::Task<GameModels::Template> WithToken(engine::Task<GameModels::Template> load,
                                             engine::CancellationToken token) {
    // A finished load or a token that can never be cancelled needs no race and goes straight to
    // the final await.
    if (token.CanBeCanceled() && !load.IsCompleted()) {
        engine::CompletionSource<bool> finished;
        // Both callbacks share one completion source and the first to set it wins: true means the
        // load ended, false means the token fired. Cancelling ends only this wait; nothing here
        // stops the load itself.
        load.OnCompleted([finished]() mutable { finished.TrySetResult(true); });
        engine::CancellationRegistration stop =
            token.Register([finished]() mutable { finished.TrySetResult(false); });
        engine::Task<bool> race = finished.Task();
        if (!co_await race) throw engine::OperationCanceledException();
    }
    co_return co_await load;
}

}  // namespace

void GameModels::SetGiftSetSourceForTests(GiftSetSource source) {
    TestSource() = std::move(source);
}

engine::Task<bool> GameModels::InitElements(engine::CancellationToken token,
                                            std::function<bool()> frameSpent) {
    elementPrefabAssets.clear();
    _initialElementDetails.clear();
    const std::string pack = Cache::Game_cache::current_ImagePackGameId.value_or("");
    std::optional<ElementController::GameElements> set =
        TestSource() ? TestSource()(pack) : ImagePackGameController::GetImagePackGameDifficultyData(pack);
    // A missing set throws instead of returning false, and does so before the previous set is
    // overwritten, though the template and detail lists are already empty.
    if (!set) throw std::runtime_error("[GameModels] 图包" + pack + "没有可用的礼物组合");
    gameElementModels = std::move(*set);
    Cache::Game_cache::gameElementModels = gameElementModels;

    GiftAddressableManager* catalogue = GiftAddressableManager::Instance();
    const int kinds = static_cast<int>(gameElementModels.size());
    // Batches run one after another: 10 kinds start at offsets 0, 4 and 8 and load 4, 4 and 2
    // templates. Cancellation is checked before each batch.
    for (int offset = 0; offset < kinds; offset += ModelLoadConcurrency) {
        token.ThrowIfCancellationRequested();
        std::vector<engine::Task<Template>> loads;
        std::vector<int> ids;
        for (int i = offset; i < std::min(kinds, offset + ModelLoadConcurrency); ++i) {
            const std::shared_ptr<GameElementModel>& kind = gameElementModels[static_cast<size_t>(i)];
            const int id = kind ? kind->UserElementData.Id : 0;
            std::optional<ElementModelInPanel> detail = ElementController::GetElementDetail(id, false);
            if (!detail) {
                engine::Debug::LogError(fmt::format("[GameModels] 元素{0}的详情数据加载失败", id));
                co_return false;
            }
            _initialElementDetails[id] = std::move(*detail);
            loads.push_back(WithToken(catalogue->FindSOObj(id), token));
            // Kept in step with loads, so that results[k] belongs to ids[k] when a failure is
            // logged.
            ids.push_back(id);
        }
        auto batch = engine::WhenAll(std::move(loads));
        std::vector<Template> results = co_await batch;
        for (size_t k = 0; k < results.size(); ++k) {
            if (!results[k]) {
                engine::Debug::LogError(fmt::format("[GameModels] 元素{0}的模型加载失败", ids[k]));
                co_return false;
            }
            elementPrefabAssets.push_back(results[k]);
        }
    }

    elementPrefabAssetDict.clear();
    for (size_t k = 0; k < elementPrefabAssets.size(); ++k) {
        // The budget is asked even for the first template, but k > 0 keeps that one from waiting,
        // so each call handles at least one before it yields.
        if (frameSpent && frameSpent() && k > 0) {
            // Named: GCC 12 destroys non-trivial temporaries of a co_await twice.
            auto frame = engine::NextFrame(token);
            co_await frame;
            frameSpent();  // the new frame's count starts here
        }
        const Template& asset = elementPrefabAssets[k];
        if (!asset) continue;
        if (std::optional<int> id = ElementIdOf(*asset)) elementPrefabAssetDict[*id] = asset;
    }
    // Counting ids rather than templates also catches two kinds whose templates carry the same id,
    // or one without an id: 5 kinds with one shared id give 4 entries, and the load fails.
    if (static_cast<int>(elementPrefabAssetDict.size()) == kinds) {
        std::string names;
        for (const auto& [id, asset] : elementPrefabAssetDict)
            names += (names.empty() ? "" : ", ") + std::to_string(id);
        engine::Debug::Log(fmt::format("[GameModels] 初始化完成，加载了{0}个元素模型，分别是：{1}",
                                       elementPrefabAssetDict.size(), names));
        co_return true;
    }
    engine::Debug::LogError(fmt::format("[GameModels] 模型加载不完整，expected={0}, actual={1}", kinds,
                                        elementPrefabAssetDict.size()));
    co_return false;
}

// Rebuilds the index from the loaded templates as InitElements does, but without yielding, so
// every template is built within the calling frame.
void GameModels::InitModelDict() {
    elementPrefabAssetDict.clear();
    for (const Template& asset : elementPrefabAssets) {
        if (!asset) continue;
        if (std::optional<int> id = ElementIdOf(*asset)) elementPrefabAssetDict[*id] = asset;
    }
}

// A linear search that skips null entries and returns the first match.
std::shared_ptr<GameElementModel> GameModels::GetElementModelById(int id) const {
    for (const auto& kind : gameElementModels)
        if (kind && kind->UserElementData.Id == id) return kind;
    engine::Debug::LogError(fmt::format("[GameModels] 未找到id为{0}的元素模型", id));
    return nullptr;
}

std::optional<int> GameModels::ElementIdOf(const engine::ContentTemplate& asset) {
    // Built under an inactive holder, so nothing of it wakes, and gone before the frame ends.
    engine::GameObject* holder = engine::GameObject::Create("[GameModels probe]");
    holder->SetActive(false);
    std::optional<int> id;
    // The search must include inactive objects, because everything under the holder is inactive.
    if (engine::GameObject* built = asset.Instantiate(holder->transform()))
        if (auto* prefab = built->GetComponentInChildren<ElementPrefab>(true)) id = prefab->id;
    engine::Object::DestroyImmediate(holder);
    return id;
}

}  // namespace game
