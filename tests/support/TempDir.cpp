/*
 * Makes a uniquely named folder with mkdtemp, resolves file and subfolder names against it and
 * deletes the tree on destruction. Creating and writing report failure by throwing, while reading
 * and clean-up do not.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace testing_support {

TempDir::TempDir(std::string_view prefix) {
    std::string pattern = "/tmp/zephrin-" + std::string(prefix) + "-XXXXXX";
    // mkdtemp overwrites the six X in place, so it needs a writable buffer ending in a null. The
    // pattern itself stays intact for the error message.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("[TempDir] cannot create a folder from " + pattern);
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have made a file read-only or a folder unsearchable; restore rights so removal works.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    // The error_code overload is used because a destructor must not throw.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Subdir(std::string_view name) const {
    // The name must be relative: joining an absolute path would discard path_ and lead outside the
    // folder.
    auto dir = path_ / std::filesystem::path(name);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path TempDir::WriteFile(std::string_view name, std::string_view content) const {
    auto file = path_ / std::filesystem::path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // A failed open also sets the stream's fail state, so this check covers opening as well as
    // writing.
    if (!out) throw std::runtime_error("[TempDir] cannot write " + file.string());
    return file;
}

std::string TempDir::ReadFile(std::string_view name) const {
    std::ifstream in(path_ / std::filesystem::path(name), std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace testing_support
