// Whole files that must survive a power cut, for the game's own files beside its save records (the
// claim journals): each write is flushed to the device before it returns, and each rename or removal
// flushes the folder entry too. Failures throw DurableFileException with the path and the reason.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class DurableFileException : public std::runtime_error {
  public:
    explicit DurableFileException(const std::string& what) : std::runtime_error(what) {}
};

class DurableFile {
  public:
    DurableFile() = delete;

    // Creates or truncates the file, writes the bytes, flushes them to the device and closes it.
    static void Write(const std::filesystem::path& path, std::string_view bytes);
    // The whole file; none when nothing is there. Anything but a regular file throws.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path);
    // Replaces `to` with `from` and flushes the folder.
    static void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file and flushes the folder; false when there was none.
    static bool Remove(const std::filesystem::path& path);
    [[nodiscard]] static bool Exists(const std::filesystem::path& path);
    // Makes the folder's entries (renames, removals, new files) durable.
    static void SyncFolder(const std::filesystem::path& folder);
};

}  // namespace engine
