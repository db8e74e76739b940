/*
 * Finds the file behind a resource path and reads it as text, bytes or an image, or lists a
 * folder. Resolve cleans the path, then asks ResolveIn for the best file in each root in turn, and
 * the loaders read what it returns. List merges the same roots by its own pass over the folder.
 * The two root folders are shared state behind one mutex; their getters return copies, so files
 * are searched and read with the mutex released.
 */
#include "engine/resources/Resources.h"

#include "engine/log/Debug.h"
#include "engine/resources/ResourcePath.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Guards both folders below. It is not recursive, so code that holds it must not call ContentDir,
// OverrideDir or their setters.
std::mutex g_mutex;
// None until the first ContentDir call finds the folder, and again after SetContentDir gets an
// empty path.
std::optional<fs::path> g_contentDir;
std::optional<fs::path> g_overrideDir;

// The order in these lists is the preference: an extension's index is its rank, so "json" (0)
// beats "txt" (1).
constexpr std::array<std::string_view, 3> kTextExtensions = {"json", "txt", "bytes"};
constexpr std::array<std::string_view, 3> kImageExtensions = {"png", "jpg", "jpeg"};
constexpr std::array<std::string_view, 6> kAnyOrder = {"json", "txt", "bytes", "png", "jpg", "jpeg"};

std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Rank of an extension for a kind: lower is preferred; -1 means the kind does not take it.
int Rank(ResourceKind kind, const std::string& ext) {
    auto find = [&](auto list) -> int {
        auto it = std::find(list.begin(), list.end(), ext);
        return it == list.end() ? -1 : static_cast<int>(it - list.begin());
    };
    switch (kind) {
        case ResourceKind::Text:
            return find(kTextExtensions);
        case ResourceKind::Image:
            return find(kImageExtensions);
        case ResourceKind::Any: {
            int r = find(kAnyOrder);
            // An unlisted extension is still taken, but ranks after all listed ones: "dat" gets 6,
            // "jpeg" 5.
            return r >= 0 ? r : static_cast<int>(kAnyOrder.size());
        }
    }
    return -1;
}

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// The file named exactly, else the best file of that name with an extension the kind takes.
std::optional<fs::path> ResolveIn(const fs::path& root, const std::string& clean, ResourceKind kind) {
    fs::path exact = root / clean;
    if (IsFile(exact)) {
        // A file given with its extension, or one that has none: taken unless the kind refuses it.
        std::string ext = LowerExtension(exact);
        // An exact file of the wrong kind does not end the search: "a.png" asked for as Text goes
        // on to look for names such as "a.png.json".
        if (ext.empty() || kind == ResourceKind::Any || Rank(kind, ext) >= 0) return exact;
    }
    fs::path dir = exact.parent_path();
    std::string name = exact.filename().string();
    if (!IsDir(dir)) return std::nullopt;
    std::optional<fs::path> best;
    int bestRank = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const fs::path& p = entry.path();
        // The stem drops only the last extension, so "en" matches "en.json" but not "en.old.json".
        if (p.stem().string() != name || !p.has_extension() || !IsFile(p)) continue;
        int rank = Rank(kind, LowerExtension(p));
        if (rank < 0) continue;
        // Directory order is unspecified, so equal ranks are settled by file name: of "en.JSON"
        // and "en.json" the first wins, as capitals compare lower.
        if (!best || rank < bestRank || (rank == bestRank && p.filename() < best->filename())) {
            best = p;
            bestRank = rank;
        }
    }
    return best;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError(fmt::format("[Resources] Cannot read '{}'", file.string()));
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<std::string> Clean(std::string_view path) {
    auto clean = ResourcePath::Sanitize(path);
    if (!clean) Debug::LogWarning(fmt::format("[Resources] Rejected resource path '{}'", path));
    return clean;
}

// Override folder first, then the content folder.
std::vector<fs::path> Roots() {
    std::vector<fs::path> roots;
    auto override = Resources::OverrideDir();
    if (override) roots.push_back(*override);
    roots.push_back(Resources::ContentDir());
    return roots;
}

}  // namespace

// Tries each place in turn and takes the first that is a folder. The last resort is returned
// unchecked and is relative to the working directory, so the caller gets a path even when no
// content exists.
fs::path Resources::FindContentDir() {
    if (const char* env = std::getenv("ZEPHRIN_CONTENT_DIR"); env && *env) {
        if (IsDir(env)) return fs::path(env);
        Debug::LogWarning(fmt::format("[Resources] ZEPHRIN_CONTENT_DIR '{}' is not a folder", env));
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && IsDir(exe.parent_path() / "content")) return exe.parent_path() / "content";
#ifdef ZEPHRIN_SOURCE_CONTENT_DIR
    if (IsDir(ZEPHRIN_SOURCE_CONTENT_DIR)) return fs::path(ZEPHRIN_SOURCE_CONTENT_DIR);
#endif
    Debug::LogWarning("[Resources] No content folder found; using ./content");
    return fs::path("content");
}

fs::path Resources::ContentDir() {
    {
        std::lock_guard lock(g_mutex);
        if (g_contentDir) return *g_contentDir;
    }
    // Searched without the lock. Another thread may set the folder meanwhile, so it is tested
    // again below and the value already there is kept.
    fs::path found = FindContentDir();
    std::lock_guard lock(g_mutex);
    if (!g_contentDir) {
        g_contentDir = found;
        Debug::Log(fmt::format("[Resources] Content folder: {}", found.string()));
    }
    return *g_contentDir;
}

void Resources::SetContentDir(const fs::path& dir) {
    std::lock_guard lock(g_mutex);
    if (dir.empty())
        g_contentDir.reset();
    else
        g_contentDir = dir;
}

std::optional<fs::path> Resources::OverrideDir() {
    std::lock_guard lock(g_mutex);
    return g_overrideDir;
}

void Resources::SetOverrideDir(std::optional<fs::path> dir) {
    std::lock_guard lock(g_mutex);
    // An empty path means no override; kept as a root, it would have resources looked up in the
    // working directory.
    if (dir && dir->empty()) dir.reset();
    g_overrideDir = std::move(dir);
}

std::optional<fs::path> Resources::Resolve(std::string_view path, ResourceKind kind) {
    auto clean = Clean(path);
    if (!clean) return std::nullopt;
    // The root counts before the extension: "en.txt" in the override folder beats "en.json" in the
    // content folder.
    for (const fs::path& root : Roots()) {
        if (auto file = ResolveIn(root, *clean, kind)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, ResourceKind::Text);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

// Kind Any takes whatever file has the name; when several share it, the path needs its extension
// to pick one.
std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto file = Resolve(path, ResourceKind::Any);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

std::optional<CpuImage> Resources::LoadImage(std::string_view path) {
    auto file = Resolve(path, ResourceKind::Image);
    if (!file) return std::nullopt;
    std::string error;
    auto image = CpuImage::FromFile(*file, &error);
    if (!image)
        Debug::LogWarning(fmt::format("[Resources] Cannot decode image '{}': {}", file->string(), error));
    return image;
}

std::vector<ResourceEntry> Resources::List(std::string_view folder) {
    std::optional<std::string> clean;
    // An empty folder name lists the roots themselves. It has to bypass Clean, which refuses an
    // empty path.
    if (!folder.empty()) {
        clean = Clean(folder);
        if (!clean) return {};
    }
    // Keyed by name and kind; earlier roots win, inside one root the preferred extension wins.
    std::map<std::pair<std::string, bool>, std::pair<int, ResourceEntry>> found;
    for (const fs::path& root : Roots()) {
        fs::path dir = clean ? root / *clean : root;
        if (!IsDir(dir)) continue;
        std::map<std::pair<std::string, bool>, std::pair<int, ResourceEntry>> here;
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(dir, ec)) {
            const fs::path& p = item.path();
            std::string filename = p.filename().string();
            // Names starting with a dot are skipped, folders included.
            if (filename.empty() || filename.front() == '.') continue;
            bool isFolder = IsDir(p);
            if (!isFolder && !IsFile(p)) continue;
            ResourceEntry entry;
            entry.isFolder = isFolder;
            entry.name = isFolder ? filename : p.stem().string();
            entry.path = clean ? *clean + "/" + entry.name : entry.name;
            entry.file = p;
            int rank = isFolder ? 0 : Rank(ResourceKind::Any, LowerExtension(p));
            auto key = std::make_pair(entry.name, isFolder);
            auto it = here.find(key);
            // Keeps one file per name within this root: with "a.png" and "a.json" present, rank 0
            // replaces rank 3 in whichever order they come. Folders have their own key, so a
            // folder "a" stays beside them.
            if (it == here.end() || rank < it->second.first ||
                (rank == it->second.first && p.filename() < it->second.second.file.filename())) {
                here[key] = {rank, std::move(entry)};
            }
        }
        // emplace leaves an existing key alone, so what the override folder supplied is not
        // replaced by the content folder, whatever the ranks.
        for (auto& [key, value] : here) found.emplace(key, std::move(value));
    }
    std::vector<ResourceEntry> out;
    out.reserve(found.size());
    for (auto& [key, value] : found) out.push_back(std::move(value.second));
    std::sort(out.begin(), out.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
        // A file comes before a folder of the same name.
        return a.name != b.name ? a.name < b.name : a.isFolder < b.isFolder;
    });
    return out;
}

// List picks names for any kind, so each path is resolved again as Text. If the override folder
// has "en.png" and the content folder "en.json", the one entry "en" still loads the JSON. Names
// without a text file are skipped, as are unreadable ones.
std::vector<TextResource> Resources::LoadAllText(std::string_view folder) {
    std::vector<TextResource> out;
    for (const ResourceEntry& entry : List(folder)) {
        if (entry.isFolder) continue;
        auto text = LoadText(entry.path);
        if (!text) continue;
        out.push_back({entry.name, entry.path, std::move(*text)});
    }
    return out;
}

}  // namespace engine
