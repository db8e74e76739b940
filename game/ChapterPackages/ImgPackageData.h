// One image package as the image-pack views take it; the player's game data keeps the one being
// played, so its members are part of that saved record.
#pragma once

#include "game/ChapterPackages/ImgPackageConfig.h"
#include "game/ChapterPackages/ImgPackageItem.h"

#include "engine/json/DateTime.h"
#include "engine/json/JsonRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct ImgPackageData {
    std::string PackageId;
    std::optional<std::vector<ImgPackageItem>> Items;
    ImgPackageConfig Detail;
    bool IsUnlocked = false;
    bool IsDownloaded = false;

    // The first item, or none; written with the record and ignored when read back.
    std::optional<ImgPackageItem> Cover() const {
        if (!Items || Items->empty()) return std::nullopt;
        return Items->front();
    }
};

template <class Record_>
    requires(std::is_same_v<Record_, ImgPackageData>)
engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
    using namespace engine::json;
    using M = Record_;
    return Members<M>("ImgPackageData", Field("PackageId", &M::PackageId), Field("Items", &M::Items),
                      Field("Detail", &M::Detail), Field("IsUnlocked", &M::IsUnlocked),
                      Field("IsDownloaded", &M::IsDownloaded), ReadOnly("Cover", &M::Cover));
}

// A recommendation shelf of packages; the game builds none and reads none.
struct ImgPackageRecommendList {
    int Value = 0;
    float Discount = 0.0f;
    int DiscountValue = 0;
    std::vector<ImgPackageData> PackageList;
    engine::DateTime DiscountCountDownTime = engine::DateTime::MinValue();
};
ENGINE_JSON_RECORD(ImgPackageRecommendList, Value, Discount, DiscountValue, PackageList,
                   DiscountCountDownTime)

}  // namespace game
