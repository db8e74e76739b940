/*
 * Connects the attribution SDK to the game's conversion store. CreateAtBoot puts the component on
 * a preserved object; Start then builds the listener, initialises the SDK and starts it, in that
 * order. Later the SDK hands text to the four callbacks. Only onConversionDataSuccess stores
 * anything, passing status, media source and campaign to ConversionManager; the other three log
 * what they receive.
 */
#include "game/Store/AFSDK.h"

#include "game/Config/AppSettings.h"
#include "game/Config/BuildSettings.h"
#include "game/Core/PersistentObjectLifetime.h"
#include "game/Store/ConversionManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/object/Ref.h"
#include "platform/attribution/AttributionService.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

// Reads one field as text. An absent key or a JSON null gives nullopt, and so does a map that is
// not an object, since find then returns end. A value that is not a string is given as its JSON
// text, so the number 5 becomes "5".
std::optional<std::string> TextOf(const nlohmann::json& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

AFSDK* AFSDK::CreateAtBoot() {
    // Looking for a live instance first makes a repeated call harmless: it returns the same
    // component instead of a second listener.
    if (AFSDK* existing = engine::GameObject::FindObjectOfType<AFSDK>()) return existing;
    engine::GameObject* go = engine::GameObject::Create(CallbackObjectName);
    Corvanta::Tools::PersistentObjectLifetime::Preserve(go);
    return go->AddComponent<AFSDK>();
}

const std::string& AFSDK::devKey() {
    return AppSettings::AFKey();
}

void AFSDK::Awake() {
    gameObject()->SetName(CallbackObjectName);
}

void AFSDK::Start() {
    platform::AttributionService::SetIsDebug(isDebug);
    // The listener holds a Ref instead of a bare this, so a callback arriving after the component
    // is destroyed is dropped.
    engine::Ref<AFSDK> self = this;
    auto forward = [self](void (AFSDK::*method)(const std::string&)) {
        return [self, method](const std::string& text) {
            if (AFSDK* live = self.get()) (live->*method)(text);
        };
    };
    platform::AttributionService::ConversionListener listener;
    if (getConversionData) {
        listener.onConversionDataSuccess = forward(&AFSDK::onConversionDataSuccess);
        listener.onConversionDataFail = forward(&AFSDK::onConversionDataFail);
        listener.onAppOpenAttribution = forward(&AFSDK::onAppOpenAttribution);
        listener.onAppOpenAttributionFailure = forward(&AFSDK::onAppOpenAttributionFailure);
    }
    platform::AttributionService::InitSDK(devKey(), appID, std::move(listener));
    // The old status is cleared before StartSDK; clearing it afterwards could wipe a status that
    // this launch has just delivered.
    ConversionManager::Instance().CleanAFStatus();
    const std::string& data = BuildSettings::Current().AFConversionData;
    platform::AttributionService::SetConversionData(data.empty() ? std::nullopt
                                                                 : std::optional<std::string>(data));
    platform::AttributionService::StartSDK();
}

void AFSDK::onConversionDataSuccess(const std::string& conversionData) {
    try {
        platform::AttributionService::Log("didReceiveConversionData", conversionData);
        nlohmann::json map = platform::AttributionService::ParseCallbackText(conversionData);
        // Without af_status nothing is stored, even if the other fields are present. With it, a
        // missing media source or campaign is stored as empty text.
        if (std::optional<std::string> status = TextOf(map, "af_status")) {
            ConversionManager& manager = ConversionManager::Instance();
            manager.SetAFStatus(*status);
            manager.SetAfConversionData(TextOf(map, "media_source").value_or(""),
                                        TextOf(map, "campaign").value_or(""));
        } else {
            engine::Debug::LogWarning("[AFSDK] onConversionDataSuccess 缺少 af_status 字段");
        }
    } catch (...) {
        // Catching everything keeps a parse or storage exception from travelling back into the
        // code that made the callback.
        engine::Debug::LogError("[AFSDK] onConversionDataSuccess 异常: " +
                                engine::DescribeException(std::current_exception()));
    }
}

void AFSDK::onConversionDataFail(const std::string& error) {
    platform::AttributionService::Log("didReceiveConversionDataWithError", error);
}

void AFSDK::onAppOpenAttribution(const std::string& attributionData) {
    platform::AttributionService::Log("onAppOpenAttribution", attributionData);
    (void)platform::AttributionService::ParseCallbackText(attributionData);
}

void AFSDK::onAppOpenAttributionFailure(const std::string& error) {
    platform::AttributionService::Log("onAppOpenAttributionFailure", error);
}

}  // namespace game
