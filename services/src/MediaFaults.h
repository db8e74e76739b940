// The fault mode of the media and file endpoints (`--media-faults FILE`): a table of path patterns and
// the way each misbehaves, so that the game's downloads are tried against the network a phone meets.
//
//   {"Faults": [{"Path": "/media/tag_p001_c1_*.jpg", "Fault": "html"},
//               {"Path": "/media/*.mp4", "Fault": "cut", "Bytes": 65536, "Times": 2}]}
//
// Faults: "html" (a page with status 200 in place of the file), "cut" (the body ends after Bytes
// bytes of each answer and the connection closes), "drip" (BytesPerSecond bytes a second), "stall"
// (the head, then nothing), "redirect" (302 to Location), "picture" (the media folder's File served
// under the path asked for: a picture for a video URL), "padding" (the file followed by Bytes zero
// bytes: a JPEG with trailing padding), "status" (an empty answer with Status). "picture" and "padding"
// apply to the media folder's files; the others to any route, whatever its method. "Path" matches the
// whole path with '*' for any run of characters and '?' for one; the first entry that matches
// applies. "Times" limits an entry to its first N requests (none: every request).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct MediaFault {
    enum class Kind { Html, Cut, Drip, Stall, Redirect, Picture, Padding, Status };

    std::string path;
    Kind kind = Kind::Html;
    std::uint64_t bytes = 0;
    double bytesPerSecond = 0;
    std::string location;
    std::string file;
    int status = 500;
    // Requests this entry still applies to; below 0 every one.
    int times = -1;

    [[nodiscard]] static const char* KindName(Kind kind);
};

class MediaFaults {
  public:
    // Every fault of the text, or none with `error` naming the first entry that is wrong.
    [[nodiscard]] static std::shared_ptr<MediaFaults> Parse(const std::string& text, std::string* error);
    [[nodiscard]] static std::shared_ptr<MediaFaults> Load(const std::filesystem::path& file,
                                                           std::string* error);

    // The fault for this request path, counted against its entry's Times. Thread-safe.
    [[nodiscard]] std::optional<MediaFault> Take(std::string_view path);
    [[nodiscard]] std::size_t size() const { return faults_.size(); }

    [[nodiscard]] static bool Matches(std::string_view pattern, std::string_view path);

  private:
    std::mutex mutex_;
    std::vector<MediaFault> faults_;
};

}  // namespace services
