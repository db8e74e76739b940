// One medium as the media service names it: its ids and the URLs of its picture, thumbnail and video.
#pragma once

#include "game/Network/QvbResourceType.h"

#include "engine/json/JsonRecord.h"

#include <string>

namespace game {

struct MediaSourceUrlItem {
    int id = 0;
    std::string url;
    std::string l;
    std::string s;
    std::string v;
    std::string hid;

    // A medium with a video URL is a video (".mp4"), any other a picture (".png").
    [[nodiscard]] QvbResourceType ResType() const;
    [[nodiscard]] std::string FileExtension() const;
};

template <class Record_>
    requires(std::is_same_v<Record_, MediaSourceUrlItem>)
engine::json::RecordInfo<Record_> JsonMembers(engine::json::Tag<Record_>) {
    using namespace engine::json;
    using M = Record_;
    return Members<M>("MediaSourceUrlItem", Field("id", &M::id), Field("url", &M::url), Field("l", &M::l),
                      Field("s", &M::s), Field("v", &M::v), Field("hid", &M::hid),
                      ReadOnly("ResType", &M::ResType), ReadOnly("FileExtension", &M::FileExtension));
}

}  // namespace game
