// Analytics record of the event "ClickPMD": the button that was pressed, by its name.
#pragma once

#include "game/Store/QvbBaseData.h"

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

// The buttons of the click event; a value's name is sent as it stands.
enum class QvbBtnIds : int {
    // The names are the data that gets sent, not the numbers. Renaming a value therefore changes
    // what arrives as "btn_name", while its number never enters the map.
    Home_StartGame = 0,
    Setting_Cancel = 1,
    Setting_ReturnToHome = 2,
    Setting_PrivacyPolicy = 3,
    Setting_Support = 4,
    Setting_Sound = 5,
    Setting_Vibration = 6,
    SecretLevel_GiveUp = 7,
    SecretLevel_Challenge = 8,
    // Free and ticket starts are separate values, as are the revive and exchange buttons by means
    // of payment, since the record has no other field to tell them apart.
    ChallengeStart_Free_Challenge = 9,
    ChallengeStart_Ticket_Challenge = 10,
    Level_ChallengeFailed_Retry = 11,
    Level_ChallengeFailed_ReturnToHome = 12,
    Level_Revive_From_Coin = 13,
    Level_Revive_From_Ads = 14,
    Level_Revive_From_VIP = 15,
    Level_Revive_No_Thanks = 16,
    Challenge_Revive_From_Ads = 17,
    Challenge_Revive_No_Thanks = 18,
    Level_PropItem_Exchange_From_Ads = 19,
    Level_PropItem_Exchange_From_Coin = 20,
};
// Keep this list in step with the enumeration: the click record gets its text through EnumName.
ENGINE_JSON_ENUM(QvbBtnIds, Home_StartGame, Setting_Cancel, Setting_ReturnToHome, Setting_PrivacyPolicy,
                 Setting_Support, Setting_Sound, Setting_Vibration, SecretLevel_GiveUp, SecretLevel_Challenge,
                 ChallengeStart_Free_Challenge, ChallengeStart_Ticket_Challenge, Level_ChallengeFailed_Retry,
                 Level_ChallengeFailed_ReturnToHome, Level_Revive_From_Coin, Level_Revive_From_Ads,
                 Level_Revive_From_VIP, Level_Revive_No_Thanks, Challenge_Revive_From_Ads,
                 Challenge_Revive_No_Thanks, Level_PropItem_Exchange_From_Ads,
                 Level_PropItem_Exchange_From_Coin)

class QvbClickEventData : public QvbBaseData {
  public:
    // The value is turned into its name here, once; the record keeps only the text and not the
    // enumeration value.
    explicit QvbClickEventData(QvbBtnIds btnName) : BtnName(engine::json::EnumName(btnName)) {}
    [[nodiscard]] QvbIds GetEventName() const override { return QvbIds::ClickPMD; }
    // Setting_Sound gives {"btn_name": "Setting_Sound"}. The map is built from BtnName at each
    // call, so a change to that public field shows in the next one.
    [[nodiscard]] engine::json::Json ToDictionary() const override {
        engine::json::Json map = engine::json::Json::object();
        map["btn_name"] = BtnName;
        return map;
    }
    std::string BtnName;
};

}  // namespace game
