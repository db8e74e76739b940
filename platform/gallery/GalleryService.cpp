/*
 * Copies a picture's bytes or a video file into an album folder on a worker thread and hands the
 * outcome to a callback. Both public save calls wrap their source as a reader function and pass it
 * to Save, which settles the failure switch, the folder and the cleaned names first, then lets the
 * worker run the reader and WriteNew. The completion handler counts the save, logs it and calls
 * back. An empty path marks a failed save all the way through, with a text beside it for the log.
 */
#include "platform/gallery/GalleryService.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Empty until a value is set or the environment is read; Reset empties it again, so the next query
// reads the environment anew.
std::optional<bool> failing_;
// Raised in the completion handler, for failed saves as well as good ones.
int saveCount_ = 0;

std::string Home() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, since folders built on it would be relative paths.
    return home && *home ? home : "/tmp";
}

// Writes the bytes into a new file of the album, never over one that is there. The saved path, or
// empty with `why` set.
std::string WriteNew(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes,
                     std::string& why) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        why = "cannot create " + folder.string() + ": " + ec.message();
        return {};
    }
    const fs::path file(name);
    const std::string stem = file.stem().string();
    const std::string ext = file.extension().string();
    // For "a.jpg" the tries run "a.jpg", "a (1).jpg" and so on up to "a (9999).jpg", then the save
    // gives up.
    for (int n = 0; n < 10000; ++n) {
        const fs::path target = folder / (n == 0 ? name : stem + " (" + std::to_string(n) + ")" + ext);
        // O_EXCL makes finding a free name and taking it one step, so two saves of the same name
        // cannot end up in one file.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            why = "cannot create " + target.string() + ": " + std::strerror(errno);
            return {};
        }
        std::size_t written = 0;
        bool ok = true;
        // write may take fewer bytes than asked, so each round goes on from the count reached.
        // Empty input skips the loop and leaves an empty file.
        while (written < bytes.size()) {
            const ssize_t w = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            written += static_cast<std::size_t>(w);
        }
        // Some write errors show up first when the data is flushed or the file closed, so both
        // results count before the save is called good.
        if (ok && ::fsync(fd) != 0) ok = false;
        if (::close(fd) != 0) ok = false;
        if (!ok) {
            why = "cannot write " + target.string() + ": " + std::strerror(errno);
            // Takes the partial file away, so that a cut picture does not stay in the album under
            // a name that looks saved.
            fs::remove(target, ec);
            return {};
        }
        return target.string();
    }
    why = "no free name for " + name;
    return {};
}

// The reader runs on the worker, possibly after this call has returned, so it must own what it
// uses and hold no references to the caller's locals.
void Save(std::function<std::vector<std::uint8_t>()> read, const std::string& album, const std::string& name,
          GalleryService::Done done) {
    // Read before the job starts, so that a later change of the switch leaves this save alone and
    // the worker does not touch the shared setting.
    const bool fail = GalleryService::Failing();
    const fs::path folder = fs::path(GalleryService::PicturesFolder()) / GalleryService::SafeName(album);
    const std::string file = GalleryService::SafeName(name);
    struct Answer {
        std::string path;
        std::string why;
    };
    auto job = [fail, folder, file, read = std::move(read)]() -> Answer {
        Answer answer;
        if (fail) {
            answer.why = "the gallery is set to fail";
            return answer;
        }
        // A reader that throws, as for a video that cannot be opened, becomes a failed answer
        // carrying the exception's text.
        try {
            const std::vector<std::uint8_t> bytes = read();
            answer.path = WriteNew(folder, file, bytes, answer.why);
        } catch (const std::exception& e) {
            answer.why = e.what();
        }
        return answer;
    };
    engine::Task<Answer> saving = engine::RunOnWorker(std::move(job));
    // The handler keeps its own copy of the task, because it reads the result after this
    // function's local is gone.
    saving.OnCompleted([saving, done = std::move(done)] {
        ++saveCount_;
        Answer answer;
        if (saving.IsCompletedSuccessfully())
            answer = saving.Result();
        else
            answer.why = "the save ended without an answer";
        if (answer.path.empty())
            engine::Debug::LogWarning("[GalleryService] Save failed: " + answer.why);
        else
            engine::Debug::Log("[GalleryService] Saved " + answer.path);
        if (done) done(!answer.path.empty(), answer.path);
    });
}

}  // namespace

void GalleryService::SaveImage(std::vector<std::uint8_t> bytes, const std::string& album,
                               const std::string& name, Done done) {
    // std::function copies its callable when it is copied itself; behind a shared pointer such a
    // copy does not duplicate the picture.
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    Save([shared] { return *shared; }, album, name, std::move(done));
}

void GalleryService::SaveVideo(const std::string& path, const std::string& album, const std::string& name,
                               Done done) {
    Save(
        [path] {
            // Opened on the worker, so the source file must stay in place until the save is
            // answered.
            std::ifstream in(path, std::ios::binary);
            if (!in) throw std::runtime_error("cannot read " + path);
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        },
        album, name, std::move(done));
}

std::string GalleryService::PicturesFolder() {
    if (engine::Application::isHeadless()) {
        std::string root = engine::Application::dataRoot();
        // Without a data root the folder goes beside the persistent data: "/x/data" gives
        // "/x/Gallery".
        if (root.empty()) root = fs::path(engine::Application::persistentDataPath()).parent_path().string();
        return (fs::path(root) / "Gallery").string();
    }
    return DesktopPicturesFolder();
}

std::string GalleryService::DesktopPicturesFolder() {
    const std::string home = Home();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const fs::path config = configHome && *configHome ? fs::path(configHome) : fs::path(home) / ".config";
    std::ifstream dirs(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        const std::string_view key = "XDG_PICTURES_DIR=";
        const std::size_t at = line.find_first_not_of(" \t");
        // The key must be the first text after any blanks, so a line commented out with "#" does
        // not match.
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With HOME at "/home/u", "$HOME/Photos" loses its first five characters and becomes
        // "/home/u/Photos".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // Only an absolute folder counts; the file's own rule.
        if (!value.empty() && value.front() == '/') return value;
    }
    return (fs::path(home) / "Pictures").string();
}

std::string GalleryService::SafeName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    // "." and ".." would lead out of the intended folder. The search finds nothing in an empty
    // name either, so that is caught by the same test.
    if (safe.find_first_not_of('.') == std::string::npos) safe = "_";
    return safe;
}

void GalleryService::SetFailing(bool failing) {
    failing_ = failing;
}

bool GalleryService::Failing() {
    // The environment is read on the first query and the answer kept; there, nothing but the exact
    // text "1" turns failing on.
    if (!failing_) {
        const char* env = std::getenv("ZEPHRIN_GALLERY_FAIL");
        failing_ = env && std::string_view(env) == "1";
    }
    return *failing_;
}

int GalleryService::SaveCount() {
    return saveCount_;
}

void GalleryService::Reset() {
    failing_.reset();
    saveCount_ = 0;
}

}  // namespace platform
