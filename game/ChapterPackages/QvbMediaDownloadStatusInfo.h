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
        Notify();
    }

    // A progress report: 0 to 1 while downloading (1 ends it as Downloaded), -1 a retry, -2 a failure.
    // The same value twice changes nothing; every other report notifies at least once, and a status
    // change notifies once more before the progress itself is announced.
    void SetProgress(float progress) {
        if (progress == Progress) return;
        Progress = progress;
        StatusEnum target;
        if (progress >= 0.0f && progress <= 1.0f) {
            if (status_ != StatusEnum::Downloading) {
                status_ = StatusEnum::Downloading;
                Notify();
            }
            if (progress < 1.0f) {
                Notify();
                return;
            }
            target = StatusEnum::Downloaded;
        } else if (progress == -1.0f) {
            target = StatusEnum::Retrying;
        } else if (progress == -2.0f) {
            target = StatusEnum::DownloadFailed;
        } else {
            Notify();
            return;
        }
        if (status_ != target) {
            status_ = target;
            Notify();
        }
        Notify();
    }

    template <class Record_>
        requires(std::is_same_v<Record_, QvbMediaDownloadStatusInfo>)
    friend engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
        using namespace engine::json;
        using M = Record_;
        return Members<M>("QvbMediaDownloadStatusInfo", Field("Id", &M::Id), Field("Progress", &M::Progress),
                          Property("Status", &M::Status, &M::SetStatus));
    }

  private:
    void Notify() {
        if (OnStatusChanged) OnStatusChanged(*this);
    }

    StatusEnum status_ = StatusEnum::NotUnlocked;
};

}  // namespace game
