// The download state of one medium, watched by a view through its change callback.
#pragma once

#include "engine/json/JsonRecord.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class QvbMediaDownloadStatusInfo {
  public:
    enum class StatusEnum : int {
        NotUnlocked = -1,
        NotDownload = 0,
        Downloading = 1,
        Downloaded = 2,
        DownloadFailed = 3,
        Retrying = 4,
    };

    std::function<void(QvbMediaDownloadStatusInfo&)> OnStatusChanged;
    std::string Id;
    float Progress = 0.0f;

    StatusEnum Status() const { return status_; }
    // A new value is stored and announced; the same value changes nothing.
    void SetStatus(StatusEnum value) {
        if (value == status_) return;
        status_ = value;
        if (OnStatusChanged) OnStatusChanged(*this);
    }

    friend engine::json::RecordInfo<QvbMediaDownloadStatusInfo> JsonMembers(
        engine::json::Tag<QvbMediaDownloadStatusInfo>) {
        using namespace engine::json;
        using M = QvbMediaDownloadStatusInfo;
        return Members<M>("QvbMediaDownloadStatusInfo", Field("Id", &M::Id), Field("Progress", &M::Progress),
                          Property("Status", &M::Status, &M::SetStatus));
    }

  private:
    StatusEnum status_ = StatusEnum::NotUnlocked;
};

}  // namespace game
