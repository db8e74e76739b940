/*
 * Finds, downloads, caches and loads content assets by key or label, all through one shared State
 * that takes no lock, so calls and resumed coroutines must not overlap on different threads. A
 * public call initializes on demand, makes an operation, starts a Run… coroutine and returns a
 * handle at once; the coroutine later calls Succeed or Fail on it. Loading goes from the catalogue
 * entry to its bundles, then to the bytes, the loader registered for the type, and a counted slot
 * shared by later loads. Catalogue updates swap entries in place, so code that waits copies what
 * it needs first.
 */
#include "engine/content/ContentSystem.h"

#include "engine/async/Async.h"
#include "engine/content/ContentCacheFaults.h"
#include "engine/content/ContentException.h"
#include "engine/content/ContentTemplate.h"
#include "engine/core/Application.h"
#include "engine/crypto/Md5.h"
#include "engine/log/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/resources/Resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

namespace {

// A parsed catalogue with how it came into use. The remote flag decides lookup order and whether
// PutCatalog may replace it.
struct LoadedCatalog {
    ContentCatalog catalog;
    // Kept as published, apart from trimming, because RunCheck compares it with the freshly
    // fetched text character by character.
    std::string hash;  // remote catalogues only
    bool remote = false;
};

// One loaded asset shared by every load of the same key and type. The slot is erased when refs
// falls to zero; a caller that still holds the shared_ptr keeps the object itself alive.
struct LoadedAsset {
    std::shared_ptr<void> asset;
    int refs = 0;
};

// Everything the content system remembers between calls. Initialize resets only the catalogues,
// remote references and settings, while Shutdown clears the rest as well and starts a new
// generation.
struct State {
    bool initialized = false;
    ContentSettings settings;
    // In lookup order: remote catalogues first (they may replace built-in assets), then built-in ones.
    std::vector<LoadedCatalog> catalogs;
    // Gathered from the built-in catalogues, one per id; the first one listed wins. A reference
    // stays here even when its catalogue is not loaded, which is how RunCheck can report it.
    std::vector<RemoteCatalogRef> remoteRefs;
    std::map<std::type_index, ContentSystem::AsyncLoader<void>> loaders;
    // Keyed by key and type together: one key loaded as text and as raw bytes takes two slots,
    // each with its own count.
    std::map<std::pair<std::string, std::type_index>, LoadedAsset> loaded;
    ContentSystem::InternalIdTransform transform;
    ContentSystem::LocationPolicy policy;
    // Bundles being downloaded, by cache file name, so two requests share one download.
    std::map<std::string, Task<void>> downloads;
    // Downloaded bundles the cache could not take (a full disk), by cache file name: used from memory
    // for this run.
    std::map<std::string, std::string> held;
    // For tests: the errno every cache write fails with (0: writes work).
    int cacheWriteFault = 0;
    // Lives as long as the state, so that an operation finishing after Shutdown finds nothing.
    std::shared_ptr<int> generation = std::make_shared<int>(0);
};

// Built on first use, so calls made during static initialization elsewhere still find a
// constructed state.
State& S() {
    static State state;
    return state;
}

// None means the file could not be opened; an existing empty file gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Temporary file, then rename: a crash never leaves a half-written cache file under the real name.
bool WriteFileAtomic(const fs::path& file, std::string_view bytes) {
    // The test fault is checked before the disk is touched, so a faulted write leaves no folder or
    // temporary file behind.
    if (S().cacheWriteFault != 0) return false;
    std::error_code ec;
    // A failure here is not examined: if the folder is really missing, opening the temporary file
    // below fails and reports it.
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    // The temporary file sits in the same folder as the target, so the rename stays within one
    // file system. PruneBundles knows the suffix and skips such files.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Output is buffered, so a full disk may show only when the data is pushed out; flushing
        // first lets the check below see it. The enclosing block closes the stream before the
        // rename.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

// Accepts a name that stays a single path component: not empty, not "." or "..", and without a
// slash, backslash or NUL. The explicit length 3 is needed because the set itself contains a NUL,
// which would otherwise end the string early.
bool SafeFileName(std::string_view s) {
    return !s.empty() && s != "." && s != ".." &&
           s.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// The id becomes the file name as it is: id "main" with ".json" gives Catalogs/main.json, and its
// hash goes beside it as Catalogs/main.hash.
fs::path CatalogCacheFile(const std::string& id, const char* ext) {
    return ContentSystem::CacheFolder() / "Catalogs" / (id + ext);
}

// The version is part of the name, so a changed bundle gets a new file and the old one is never
// mistaken for it. "roles.bundle" with hash "ab12" gives "roles.bundle.ab12"; with no hash and
// size 10 it gives "roles.bundle.10". This file name is also the key of State::downloads and
// State::held, so all three must keep using this function.
fs::path BundleCacheFile(const ContentBundle& b) {
    std::string version = b.hash.empty() ? std::to_string(b.size) : b.hash;
    return ContentSystem::CacheFolder() / "Bundles" / (b.name + "." + version);
}

// Takes the first catalogue in lookup order that lists the name, so a remote bundle hides a
// built-in one of the same name.
const ContentBundle* FindBundle(const std::string& name) {
    for (const auto& c : S().catalogs)
        if (const ContentBundle* b = c.catalog.FindBundle(name)) return b;
    return nullptr;
}

// The bundle an entry lives in, from the catalogue in use for its key.
const ContentBundle* BundleOf(const ContentEntry& entry) {
    for (const auto& c : S().catalogs)
        if (c.catalog.Find(entry.key)) return c.catalog.FindBundle(entry.bundle);
    return FindBundle(entry.bundle);
}

// Every key a name stands for: the key itself, else the assets with that label.
std::vector<std::string> KeysOfName(const std::string& keyOrLabel) {
    // A key hides a label of the same spelling. A name that is neither gives an empty list, which
    // callers treat as nothing to download and not as an error.
    if (ContentSystem::FindEntry(keyOrLabel)) return {keyOrLabel};
    return ContentSystem::KeysWithLabels({keyOrLabel}, MergeMode::Union);
}

// The distinct bundles the keys and everything they refer to need, in first-use order.
std::vector<ContentBundle> BundlesFor(const std::vector<std::string>& keys) {
    std::vector<ContentBundle> out;
    std::set<std::string> seenKeys, seenBundles;
    // Used as a stack, filled in reverse so that the first key is popped first. With keys A and B,
    // where A depends on C, the visit order is A, C, B.
    std::vector<std::string> todo(keys.rbegin(), keys.rend());
    while (!todo.empty()) {
        std::string key = std::move(todo.back());
        todo.pop_back();
        // Each key is expanded once, which also ends the walk when assets refer to each other in a
        // circle.
        if (!seenKeys.insert(key).second) continue;
        const ContentEntry* e = ContentSystem::FindEntry(key);
        // A key that no catalogue lists is skipped silently here; LoadOne is what turns an unknown
        // key into an error.
        if (!e) continue;
        if (!e->bundle.empty()) {
            // Bundles are copied out, so the result stays usable when a catalogue is replaced
            // during a later wait.
            if (const ContentBundle* b = BundleOf(*e); b && seenBundles.insert(b->name).second)
                out.push_back(*b);
        }
        // Reversed for the same reason as the starting keys: the first dependency ends on top of
        // the stack and is visited next.
        for (auto it = e->dependencies.rbegin(); it != e->dependencies.rend(); ++it) todo.push_back(*it);
    }
    return out;
}

// Keeps the given order. Bundles held in memory count as present, so they add nothing to a
// download size.
std::vector<ContentBundle> MissingBundles(const std::vector<ContentBundle>& bundles) {
    std::vector<ContentBundle> out;
    for (const auto& b : bundles)
        if (!ContentSystem::IsBundleCached(b)) out.push_back(b);
    return out;
}

std::shared_ptr<detail::ContentOperation> NewOperation(std::string name) {
    auto op = std::make_shared<detail::ContentOperation>();
    op->name = std::move(name);
    return op;
}

// https anywhere (the transport checks the peer); plain http only from this machine.
bool DefaultLocationPolicy(std::string_view url, std::string* why) {
    // A missing host is refused before the scheme is looked at, so an https address without a host
    // fails too. The reason is written only when the caller passed a string for it.
    const auto [scheme, host] = Url::SchemeAndHost(url);
    std::string problem;
    if (host.empty())
        problem = "no host";
    else if (scheme == "https" || (scheme == "http" && Url::IsLoopbackHost(host)))
        return true;
    else if (scheme == "http")
        problem = "plain http from " + host;
    else
        problem = "the scheme " + (scheme.empty() ? std::string("(none)") : scheme) + " is not fetched";
    if (why) *why = std::move(problem);
    return false;
}

// The location after the transform, or a ContentException when it may not be fetched.
std::string AllowedUrl(const std::string& internalId, const std::string& key, const char* what) {
    // The policy judges the address after the transform, because that is the one really requested.
    // Checking the catalogue's own id instead would let a transform lead to a place the policy
    // refuses.
    std::string url = ContentSystem::TransformInternalId({internalId, key});
    std::string why;
    if (!ContentSystem::IsAllowedLocation(url, &why))
        throw ContentException(fmt::format("{} \"{}\" is not fetched from {}: {}", what, key, url, why));
    return url;
}

// A bundle must say what its bytes are: a download is taken only when it matches both.
bool IsCheckable(const ContentBundle& bundle) {
    // An MD5 digest is 16 bytes, hence 32 hex digits. Only the length is tested here; a hash with
    // other characters fails later, when it is compared with the real digest.
    return bundle.size > 0 && bundle.hash.size() == 32;
}

HttpRequest Get(const std::string& url, std::optional<std::size_t> cap = std::nullopt) {
    HttpRequest request = HttpRequest::Get(url);
    // Settings are read for each request, so a new timeout given to Initialize applies from the
    // next request on.
    request.timeoutSeconds = S().settings.requestTimeoutSeconds;
    request.maxBodyBytes = cap;
    return request;
}

// Byte counts shared between a running download and the status callback of its handle. The amount
// done is finished plus current; total is fixed before the download starts.
struct Progress {
    std::int64_t total = 0;
    std::int64_t finished = 0;  // bytes of bundles done
    std::int64_t current = 0;   // bytes of the bundle under way
};

// Fetches one bundle into the cache, checking its size and hash; throws ContentException.
Task<void> FetchBundle(ContentBundle bundle, std::shared_ptr<Progress> progress) {
    if (!IsCheckable(bundle))
        throw ContentException(fmt::format(
            "Bundle \"{}\" is not downloaded: its catalogue gives no size and MD5 to check it against",
            bundle.name));
    // Asked before any request is made, so a refused location causes no network traffic.
    std::string url = AllowedUrl(bundle.internalId, bundle.name, "Bundle");
    // The body may not grow past what the catalogue announced.
    std::optional<std::size_t> cap = static_cast<std::size_t>(bundle.size);
    // Arguments and the task are named: GCC 12 mishandles non-trivial temporaries of a co_await.
    HttpRequest request = Get(url, cap);
    // The callback owns a share of the progress, so it can be called even after the handle that
    // shows it is gone. Loads pass no progress, hence the null test.
    HttpClient::ProgressCallback onProgress = [progress](const HttpProgress& p) {
        if (progress) progress->current = static_cast<std::int64_t>(p.bytesReceived);
    };
    Task<HttpResponse> download = HttpClient::Shared().Download(std::move(request), std::move(onProgress));
    HttpResponse response = co_await download;
    if (!response.Succeeded())
        throw ContentException(fmt::format("Downloading bundle \"{}\" from {} failed: {} {}", bundle.name,
                                           url, response.statusCode, response.errorMessage));
    // Size comes first because it is cheap and gives a clearer message for a body cut short; the
    // digest then covers the content itself.
    if (static_cast<std::int64_t>(response.body.size()) != bundle.size)
        throw ContentException(fmt::format("Bundle \"{}\" from {} has {} bytes, the catalogue says {}",
                                           bundle.name, url, response.body.size(), bundle.size));
    // The comparison is exact, so the catalogue's hash has to be in lower case by now;
    // MatchesHash, by contrast, lowers a published catalogue hash first.
    if (std::string actual = Md5::HexDigest(response.body); actual != bundle.hash)
        throw ContentException(fmt::format("Bundle \"{}\" from {} has hash {}, the catalogue says {}",
                                           bundle.name, url, actual, bundle.hash));
    std::string_view bytes(reinterpret_cast<const char*>(response.body.data()), response.body.size());
    const fs::path file = BundleCacheFile(bundle);
    if (!WriteFileAtomic(file, bytes)) {
        // A full disk must not stop the game: the checked download serves this run from memory.
        S().held.insert_or_assign(file.filename().string(), std::string(bytes));
        Debug::LogWarning(
            fmt::format("[ContentSystem] Cannot write bundle \"{}\" to {}; it is kept in memory for this run",
                        bundle.name, file.string()));
        co_return;
    }
    // With the file on disk, a memory copy from an earlier failed write is dropped; LoadOne looks
    // in memory first and would go on using it.
    S().held.erase(file.filename().string());
    Debug::Log(
        fmt::format("[ContentSystem] Bundle \"{}\" cached ({} bytes)", bundle.name, response.body.size()));
}

// One download per bundle at a time; later callers wait for the first.
Task<void> EnsureBundle(ContentBundle bundle, std::shared_ptr<Progress> progress) {
    if (ContentSystem::IsBundleCached(bundle)) co_return;
    std::string id = BundleCacheFile(bundle).filename().string();
    auto& downloads = S().downloads;
    auto it = downloads.find(id);
    // A completed entry is not joined: it may have failed, and waiting on it would repeat the old
    // result instead of trying again.
    if (it == downloads.end() || it->second.IsCompleted()) {
        Task<void> fetch = FetchBundle(bundle, progress);
        // The fetch may be over already, for example when its location was refused before any
        // request. It then never enters the map; awaiting it passes its exception on.
        if (fetch.IsCompleted()) {
            co_await fetch;
            co_return;
        }
        it = downloads.insert_or_assign(id, fetch).first;
        // Removes the entry when the download ends, whether it worked or not, so that a later call
        // can retry. The id may belong to a newer download by then, so the entry goes only if it
        // shares this fetch's state. After Shutdown the weak pointer has expired and the map is
        // left alone.
        fetch.OnCompleted([id, fetch, weak = std::weak_ptr<int>(S().generation)] {
            if (weak.expired()) return;
            auto found = S().downloads.find(id);
            if (found != S().downloads.end() && found->second.state() == fetch.state())
                S().downloads.erase(found);
        });
    }
    // A copy of the task, not the iterator: the entry may be erased or replaced while this
    // coroutine waits.
    Task<void> running = it->second;
    co_await running;
}

// Downloads one bundle after another and stops at the first that throws; bundles finished before
// it stay cached.
Task<void> EnsureBundles(std::vector<ContentBundle> bundles, std::shared_ptr<Progress> progress) {
    for (const auto& b : bundles) {
        if (progress) progress->current = 0;
        Task<void> one = EnsureBundle(b, progress);
        co_await one;
        if (progress) {
            // Added here and not in FetchBundle, so bundles that were already cached or fetched by
            // another request count too. In the latter case the progress callback belongs to the
            // first caller, and this count stays still and then jumps by the whole size.
            progress->finished += b.size;
            progress->current = 0;
        }
    }
}

// Gives one reference of a loaded asset back.
void ReleaseAsset(const std::string& key, std::type_index type, std::weak_ptr<int> generation) {
    // Handles may be released after Shutdown. Their generation has expired by then, so they cannot
    // lower the count of an asset loaded since under the same key and type.
    if (generation.expired()) return;
    auto it = S().loaded.find({key, type});
    if (it == S().loaded.end()) return;
    if (--it->second.refs <= 0) S().loaded.erase(it);
}

// Loads one asset and takes a reference on it; throws ContentException.
Task<std::shared_ptr<void>> LoadOne(std::string key, std::type_index type) {
    const ContentEntry* found = ContentSystem::FindEntry(key);
    if (!found) throw ContentException(fmt::format("No catalogue lists the key \"{}\"", key));
    // Copied because a catalogue update during the waits below may replace the catalogue this
    // pointer leads into. The loader is copied for the same reason, as it may be unregistered
    // meanwhile.
    ContentEntry entry = *found;
    auto loaderIt = S().loaders.find(type);
    if (loaderIt == S().loaders.end())
        throw ContentException(fmt::format("No loader is registered for the type asked of \"{}\"", key));
    auto loader = loaderIt->second;

    // Comes after the entry and loader checks, so an asset still in memory fails to load once its
    // key is unlisted or its loader removed. On a hit nothing is downloaded or made again; only
    // the count rises.
    if (auto it = S().loaded.find({key, type}); it != S().loaded.end()) {
        ++it->second.refs;
        co_return it->second.asset;
    }

    std::vector<std::string> keys(1, key);
    // Includes the bundles of everything the asset refers to, directly or further down, although
    // only its own bundle is read below.
    std::vector<ContentBundle> bundles = BundlesFor(keys);
    Task<void> ensure = EnsureBundles(std::move(bundles), nullptr);
    co_await ensure;

    ContentData data;
    data.key = key;
    data.entry = entry;
    if (!entry.bundle.empty()) {
        // Looked up again after the wait, as the catalogues may have changed during the download.
        const ContentBundle* bundle = BundleOf(entry);
        if (!bundle) throw ContentException(fmt::format("The bundle of \"{}\" is no longer listed", key));
        data.file = BundleCacheFile(*bundle);
        std::optional<std::string> bytes;
        // Memory comes before disk: a bundle is held exactly because its cache file could not be
        // written.
        if (auto kept = S().held.find(data.file.filename().string()); kept != S().held.end())
            bytes = kept->second;
        else
            bytes = ReadFile(data.file);
        if (!bytes) throw ContentException(fmt::format("Cannot read the cached bundle of \"{}\"", key));
        data.bytes.assign(bytes->begin(), bytes->end());
    } else if (entry.kind != ContentKind::Template) {
        std::string path = ContentSystem::TransformInternalId({entry.location, key});
        auto file = Resources::Resolve(path);
        auto bytes = file ? Resources::LoadBytes(path) : std::nullopt;
        if (!bytes) throw ContentException(fmt::format("No built-in resource \"{}\" for \"{}\"", path, key));
        data.file = *file;
        data.bytes = std::move(*bytes);
    }

    Task<std::shared_ptr<void>> made = loader(std::move(data));
    std::shared_ptr<void> asset = co_await made;
    // Loaders report failure by returning null. Storing that would hand every later caller an
    // empty asset, so it becomes an exception.
    if (!asset) throw ContentException(fmt::format("The loader made nothing of \"{}\"", key));
    // Another load of the same asset may have finished meanwhile: share its copy.
    auto slot = S().loaded.try_emplace(std::make_pair(key, type), LoadedAsset{asset, 0}).first;
    // The slot starts at 0, so a new and an existing one take the same step. If two loads of one
    // key overlap, the first stores its asset with count 1; the second finds that slot, raises it
    // to 2 and returns the first asset, dropping its own.
    ++slot->second.refs;
    co_return slot->second.asset;
}

Task<void> RunLoad(std::shared_ptr<detail::ContentOperation> op, std::string key, std::type_index type) {
    auto generation = std::weak_ptr<int>(S().generation);
    // The frame's wait lets the caller receive its handle before the operation can finish, even
    // for an asset already in memory.
    co_await NextFrame();
    try {
        Task<std::shared_ptr<void>> load = LoadOne(key, type);
        std::shared_ptr<void> asset = co_await load;
        // The release step carries the key and type instead of the asset, so giving the handle
        // back lowers the count taken in LoadOne.
        op->Succeed(asset, [key, type, generation] { ReleaseAsset(key, type, generation); });
    } catch (...) {
        auto error = std::current_exception();
        Debug::LogError(
            fmt::format("[ContentSystem] Loading \"{}\" failed: {}", key, ExceptionMessage(error)));
        op->Fail(error);
    }
}

Task<void> RunLoadMany(
    std::shared_ptr<detail::ContentOperation> op, std::vector<std::string> keys, std::type_index type,
    std::function<void(const std::shared_ptr<void>&)> onEach,
    std::function<std::shared_ptr<void>(const std::vector<std::shared_ptr<void>>&)> makeList) {
    auto generation = std::weak_ptr<int>(S().generation);
    co_await NextFrame();
    std::vector<std::shared_ptr<void>> assets;
    // The keys whose references this operation owns. A key is added only after its load succeeded,
    // so a failure never gives back a reference that was not taken.
    std::vector<std::string> held;
    // Captures a pointer to the list because the keys are added later; a copy made here would stay
    // empty. If the second of three keys fails, only the first is given back.
    auto giveBack = [held = &held, type, generation] {
        for (const auto& k : *held) ReleaseAsset(k, type, generation);
    };
    try {
        // All bundles are fetched before the first asset is made, so a failed download ends the
        // operation before any callback has run. LoadOne checks its bundles again but normally
        // finds them cached.
        Task<void> bundles = EnsureBundles(MissingBundles(BundlesFor(keys)), nullptr);
        co_await bundles;
        for (const auto& key : keys) {
            Task<std::shared_ptr<void>> load = LoadOne(key, type);
            std::shared_ptr<void> asset = co_await load;
            held.push_back(key);
            assets.push_back(asset);
            if (onEach) {
                // A throwing callback is logged and the load goes on; without this inner block it
                // would fail the whole operation and give back assets that loaded well.
                try {
                    onEach(asset);
                } catch (...) {
                    Debug::LogError(fmt::format("[ContentSystem] The callback for \"{}\" failed: {}", key,
                                                ExceptionMessage(std::current_exception())));
                }
            }
        }
    } catch (...) {
        auto error = std::current_exception();
        Debug::LogError(
            fmt::format("[ContentSystem] Loading {} failed: {}", op->name, ExceptionMessage(error)));
        giveBack();
        op->Fail(error);
        co_return;
    }
    // Here the list is copied, because the release runs long after this coroutine and its local
    // variables are gone. The assets arrive in the order of the keys.
    op->Succeed(makeList(assets), [held, type, generation] {
        for (const auto& k : held) ReleaseAsset(k, type, generation);
    });
}

Task<HttpResponse> Fetch(std::string internalId, std::string key) {
    std::string url = AllowedUrl(internalId, key, "Catalogue");
    Task<HttpResponse> send = HttpClient::Shared().Send(Get(url));
    co_return co_await send;
}

// Strips white space from both ends, so "ab12\n" becomes "ab12" and a string of blanks becomes
// empty. The lambda takes unsigned char because isspace is undefined for negative values, which
// plain char may hold.
std::string Trim(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// A catalogue's published hash is the MD5 of its text, in hex of either case.
bool MatchesHash(std::string_view text, const std::string& hash) {
    return Url::Lower(hash) == Md5::HexDigest(text);
}

// The pointer leads into State::remoteRefs, so it must be copied before waiting; Initialize and
// Shutdown clear that list.
const RemoteCatalogRef* FindRemoteRef(const std::string& id) {
    for (const auto& r : S().remoteRefs)
        if (r.id == id) return &r;
    return nullptr;
}

Task<std::string> FetchHash(RemoteCatalogRef ref) {
    Task<HttpResponse> fetch = Fetch(ref.HashInternalId(), ref.id);
    HttpResponse response = co_await fetch;
    if (!response.Succeeded())
        throw ContentException(fmt::format("The hash of catalogue \"{}\" could not be fetched: {} {}", ref.id,
                                           response.statusCode, response.errorMessage));
    std::string hash = Trim(response.Text());
    // Refuses an empty answer and one too long to be a digest, such as a page of text served in
    // its place. An empty hash must not get through: CatalogHash uses it to mean that no such
    // catalogue is loaded.
    if (hash.empty() || hash.size() > 128)
        throw ContentException(fmt::format("The hash of catalogue \"{}\" is not a hash", ref.id));
    co_return hash;
}

Task<void> RunCheck(std::shared_ptr<detail::ContentOperation> op) {
    co_await NextFrame();
    auto changed = std::make_shared<std::vector<std::string>>();
    try {
        // A copy, since Initialize or Shutdown may clear the list while a hash is being fetched.
        std::vector<RemoteCatalogRef> refs = S().remoteRefs;
        for (const auto& ref : refs) {
            Task<std::string> fetchHash = FetchHash(ref);
            std::string hash = co_await fetchHash;
            // A remote catalogue that is not loaded has the hash "", which no fetched hash equals,
            // so it is reported as changed and a first download is found the same way as an
            // update.
            if (hash != ContentSystem::CatalogHash(ref.id)) changed->push_back(ref.id);
        }
    } catch (...) {
        auto error = std::current_exception();
        Debug::LogError(fmt::format("[ContentSystem] Catalogue check failed: {}", ExceptionMessage(error)));
        op->Fail(error);
        co_return;
    }
    op->Succeed(changed);
}

// A remote catalogue with the same id is replaced in its place, which keeps its rank in lookup.
// Built-in catalogues are never replaced, even under the same id; they only come later in the
// search. Either way, pointers into the catalogue list are no longer valid afterwards.
void PutCatalog(LoadedCatalog loaded) {
    auto& catalogs = S().catalogs;
    for (auto& c : catalogs) {
        if (c.remote && c.catalog.id() == loaded.catalog.id()) {
            c = std::move(loaded);
            return;
        }
    }
    // Remote catalogues keep the order their references were listed in, ahead of the built-in ones.
    auto pos =
        std::find_if(catalogs.begin(), catalogs.end(), [](const LoadedCatalog& c) { return !c.remote; });
    catalogs.insert(pos, std::move(loaded));
}

// Drops cached bundles that no catalogue in use names any more (replaced versions), so the cache
// does not grow with every content update. Files being written (".tmp") are left alone.
void PruneBundles() {
    std::set<std::string> wanted;
    // The set holds file names with their version, so an old file of a bundle that is still listed
    // is not in it and gets removed.
    for (const auto& c : S().catalogs)
        for (const auto& b : c.catalog.bundles()) wanted.insert(BundleCacheFile(b).filename().string());
    std::error_code ec;
    fs::path folder = ContentSystem::CacheFolder() / "Bundles";
    // With the error code given, a cache folder that does not exist yet yields an empty walk
    // instead of an exception.
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        std::string name = file.path().filename().string();
        // Files whose download is still running are kept too, even when the new catalogues no
        // longer name them.
        if (name.ends_with(".tmp") || wanted.count(name) || S().downloads.count(name)) continue;
        std::error_code removeError;
        if (fs::remove(file.path(), removeError))
            Debug::Log(fmt::format("[ContentSystem] Removed the replaced bundle {}", name));
    }
}

Task<void> RunUpdate(std::shared_ptr<detail::ContentOperation> op, std::vector<std::string> ids) {
    co_await NextFrame();
    auto updated = std::make_shared<std::vector<std::string>>();
    try {
        // Everything is fetched and checked before anything is put in use.
        std::vector<std::pair<LoadedCatalog, std::string>> ready;
        // First pass: with ids a and b, a failure on b leaves a as it was, both in memory and in
        // the cache.
        for (const auto& id : ids) {
            const RemoteCatalogRef* found = FindRemoteRef(id);
            if (!found) throw ContentException(fmt::format("No remote catalogue has the id \"{}\"", id));
            RemoteCatalogRef ref = *found;
            Task<std::string> fetchHash = FetchHash(ref);
            std::string hash = co_await fetchHash;
            Task<HttpResponse> fetch = Fetch(ref.internalId, ref.id);
            HttpResponse response = co_await fetch;
            if (!response.Succeeded())
                throw ContentException(fmt::format("Catalogue \"{}\" could not be fetched: {} {}", id,
                                                   response.statusCode, response.errorMessage));
            std::string text = response.Text();
            // The hash and the catalogue are two separate requests, so the server may change
            // between them; a mismatched pair is refused here.
            if (!MatchesHash(text, hash))
                throw ContentException(
                    fmt::format("Catalogue \"{}\" does not match its published hash {} (its text has {})", id,
                                hash, Md5::HexDigest(text)));
            auto catalog = ContentCatalog::Parse(text, ref.internalId);
            if (!catalog)
                throw ContentException(fmt::format("Catalogue \"{}\" is not a valid catalogue", id));
            // The id inside the text must be the one asked for, because PutCatalog replaces by
            // that id and the cache files are named after it.
            if (catalog->id() != id)
                throw ContentException(
                    fmt::format("Catalogue \"{}\" calls itself \"{}\"", id, catalog->id()));
            ready.push_back({LoadedCatalog{std::move(*catalog), hash, true}, std::move(text)});
        }
        for (auto& [loaded, text] : ready) {
            // Copied out, as the catalogue is moved into use before the id is reported.
            std::string id = loaded.catalog.id();
            // The hash goes last: a copy without its hash is never taken for current.
            if (!WriteFileAtomic(CatalogCacheFile(id, ".json"), text) ||
                !WriteFileAtomic(CatalogCacheFile(id, ".hash"), loaded.hash))
                Debug::LogWarning(
                    fmt::format("[ContentSystem] Catalogue \"{}\" could not be cached; it is used "
                                "for this run only",
                                id));
            Debug::Log(fmt::format("[ContentSystem] Catalogue \"{}\" updated to {}", id, loaded.hash));
            // Only the catalogue changes. Assets already loaded keep their slots, and a later load
            // of the same key shares them until all references are given back.
            PutCatalog(std::move(loaded));
            updated->push_back(id);
        }
        // Runs after every new catalogue is in place; earlier, the bundles of those still to come
        // would look unwanted.
        if (!updated->empty()) PruneBundles();
    } catch (...) {
        auto error = std::current_exception();
        Debug::LogError(fmt::format("[ContentSystem] Catalogue update failed: {}", ExceptionMessage(error)));
        op->Fail(error);
        co_return;
    }
    op->Succeed(updated);
}

Task<void> RunDownload(std::shared_ptr<detail::ContentOperation> op, std::vector<ContentBundle> bundles,
                       std::shared_ptr<Progress> progress) {
    co_await NextFrame();
    try {
        Task<void> ensure = EnsureBundles(std::move(bundles), progress);
        co_await ensure;
    } catch (...) {
        auto error = std::current_exception();
        Debug::LogError(
            fmt::format("[ContentSystem] Download of {} failed: {}", op->name, ExceptionMessage(error)));
        op->Fail(error);
        co_return;
    }
    // The handle has no value type, so success carries no result.
    op->Succeed(nullptr);
}

// The loaders that need no other module: text, raw bytes and templates.
void RegisterBuiltinLoaders() {
    // Each loader is added only when its type has none, so one registered before Initialize is
    // kept, and initializing again changes nothing.
    if (!ContentSystem::HasLoader(typeid(std::string)))
        ContentSystem::RegisterLoader<std::string>([](const ContentData& d) {
            return std::make_shared<std::string>(d.bytes.begin(), d.bytes.end());
        });
    if (!ContentSystem::HasLoader(typeid(std::vector<std::uint8_t>)))
        ContentSystem::RegisterLoader<std::vector<std::uint8_t>>(
            [](const ContentData& d) { return std::make_shared<std::vector<std::uint8_t>>(d.bytes); });
    if (!ContentSystem::HasLoader(typeid(ContentTemplate)))
        ContentSystem::RegisterLoader<ContentTemplate>(
            [](const ContentData& d) -> std::shared_ptr<ContentTemplate> {
                if (!Templates::Has(d.entry.location)) {
                    Debug::LogError(
                        fmt::format("[ContentSystem] No template is registered under \"{}\" for \"{}\"",
                                    d.entry.location, d.key));
                    // Null makes LoadOne throw, so the handle fails after this more exact message
                    // has been logged.
                    return nullptr;
                }
                return std::make_shared<ContentTemplate>(ContentTemplate{d.entry.location});
            });
}

void EnsureInitialized() {
    // Lets callers skip Initialize. The settings are then whatever the state holds: the defaults
    // at first use or after Shutdown.
    if (!S().initialized) ContentSystem::Initialize(S().settings);
}

}  // namespace

// Starts over with the given settings and returns true when at least one built-in catalogue was
// read; cached remote ones do not count. Loaded assets, loaders, the transform and the policy are
// kept, so they may be set beforehand. A missing or broken catalogue is skipped and the others
// still load.
bool ContentSystem::Initialize(const ContentSettings& settings) {
    State& s = S();
    s.settings = settings;
    s.catalogs.clear();
    s.remoteRefs.clear();
    s.initialized = true;
    RegisterBuiltinLoaders();
    bool any = false;
    for (const auto& path : settings.builtinCatalogs) {
        auto text = Resources::LoadText(path);
        if (!text) {
            Debug::LogError(fmt::format("[ContentSystem] Built-in catalogue \"{}\" is missing", path));
            continue;
        }
        auto catalog = ContentCatalog::Parse(*text, path);
        if (!catalog) continue;
        any = true;
        // The references are read before the catalogue is moved into the list on the next step.
        // When two catalogues name the same remote id, the first one is kept.
        for (const auto& ref : catalog->remoteCatalogs())
            if (!FindRemoteRef(ref.id)) s.remoteRefs.push_back(ref);
        s.catalogs.push_back(LoadedCatalog{std::move(*catalog), "", false});
    }
    // Runs once all built-in catalogues are read, since they supply the references. It uses only
    // cached copies and makes no request; fetching is left to UpdateCatalogs.
    for (const auto& ref : s.remoteRefs) {
        if (!SafeFileName(ref.id)) {
            Debug::LogError(
                fmt::format("[ContentSystem] Remote catalogue id \"{}\" cannot name a file", ref.id));
            continue;
        }
        auto text = ReadFile(CatalogCacheFile(ref.id, ".json"));
        auto hash = ReadFile(CatalogCacheFile(ref.id, ".hash"));
        // Having no cached copy is normal before the first update, so it is passed over without a
        // log line.
        if (!text || !hash) continue;
        std::optional<ContentCatalog> catalog;
        // The text must match the stored hash before it is parsed, so a damaged copy, or a text
        // and hash from different updates, is not used.
        if (MatchesHash(*text, Trim(*hash)))
            catalog = ContentCatalog::Parse(*text, CatalogCacheFile(ref.id, ".json").string());
        if (!catalog || catalog->id() != ref.id) {
            Debug::LogWarning(fmt::format(
                "[ContentSystem] Cached catalogue \"{}\" is unusable; it is fetched again", ref.id));
            continue;
        }
        PutCatalog(LoadedCatalog{std::move(*catalog), Trim(*hash), true});
    }
    Debug::Log(fmt::format("[ContentSystem] Initialized with {} catalogue(s), cache {}", s.catalogs.size(),
                           CacheFolder().string()));
    return any;
}

bool ContentSystem::IsInitialized() {
    return S().initialized;
}

// Returns to the state before first use. Running operations are not waited for; what they do later
// with references or the download list is stopped by their expired generation.
void ContentSystem::Shutdown() {
    State& s = S();
    s.catalogs.clear();
    s.remoteRefs.clear();
    s.loaded.clear();
    s.loaders.clear();
    s.downloads.clear();
    s.held.clear();
    s.cacheWriteFault = 0;
    s.transform = nullptr;
    s.policy = nullptr;
    s.settings = {};
    s.initialized = false;
    // Dropping the old pointer makes the weak copies held by handles and download callbacks
    // expire.
    s.generation = std::make_shared<int>(0);
}

void ContentSystem::SetInternalIdTransform(InternalIdTransform transform) {
    S().transform = std::move(transform);
}

void ContentSystem::SetLocationPolicy(LocationPolicy policy) {
    S().policy = std::move(policy);
}

bool ContentSystem::IsAllowedLocation(std::string_view url, std::string* why) {
    const LocationPolicy& policy = S().policy;
    // A policy that was set replaces the default rule entirely, so it has to make its own checks
    // on scheme and host.
    return policy ? policy(url, why) : DefaultLocationPolicy(url, why);
}

bool ContentSystem::HasInternalIdTransform() {
    return static_cast<bool>(S().transform);
}

std::string ContentSystem::TransformInternalId(const ContentLocation& location) {
    // Used for bundle and catalogue addresses as well as built-in resource paths, so a transform
    // must expect both. If it throws, the error is logged and the unchanged id is used.
    if (!S().transform) return location.internalId;
    try {
        return S().transform(location);
    } catch (...) {
        Debug::LogError(fmt::format("[ContentSystem] The internal-id transform failed for {}: {}",
                                    location.internalId, ExceptionMessage(std::current_exception())));
        return location.internalId;
    }
}

void ContentSystem::RegisterErased(std::type_index type, ErasedLoader loader) {
    // A second loader for a type replaces the first. Loads already past their lookup keep the copy
    // they took.
    S().loaders.insert_or_assign(type, std::move(loader));
}

void ContentSystem::UnregisterLoader(std::type_index type) {
    S().loaders.erase(type);
}

bool ContentSystem::HasLoader(std::type_index type) {
    return S().loaders.count(type) > 0;
}

std::shared_ptr<detail::ContentOperation> ContentSystem::LoadErased(const std::string& key,
                                                                    std::type_index type) {
    EnsureInitialized();
    auto op = NewOperation("key \"" + key + "\"");
    RunLoad(op, key, type).Forget();
    return op;
}

std::shared_ptr<detail::ContentOperation> ContentSystem::LoadManyErased(
    const std::vector<std::string>& labels, MergeMode mode, std::type_index type,
    std::function<void(const std::shared_ptr<void>&)> onEach,
    std::function<std::shared_ptr<void>(const std::vector<std::shared_ptr<void>>&)> makeList) {
    EnsureInitialized();
    std::string names;
    for (const auto& l : labels) names += (names.empty() ? "" : ", ") + l;
    auto op = NewOperation("labels [" + names + "]");
    // The labels are turned into keys now, not after the frame's wait, so the set is the one valid
    // at the time of the call. Labels that match nothing give an empty list and no error.
    RunLoadMany(op, KeysWithLabels(labels, mode), type, std::move(onEach), std::move(makeList)).Forget();
    return op;
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::CheckForCatalogUpdates() {
    EnsureInitialized();
    auto op = NewOperation("catalogue check");
    RunCheck(op).Forget();
    return AsyncOperationHandle<std::vector<std::string>>(op);
}

AsyncOperationHandle<std::vector<std::string>> ContentSystem::UpdateCatalogs(
    const std::vector<std::string>& ids) {
    EnsureInitialized();
    auto op = NewOperation("catalogue update");
    RunUpdate(op, ids).Forget();
    return AsyncOperationHandle<std::vector<std::string>>(op);
}

AsyncOperationHandle<std::int64_t> ContentSystem::GetDownloadSizeAsync(const std::string& keyOrLabel) {
    EnsureInitialized();
    auto op = NewOperation("download size of \"" + keyOrLabel + "\"");
    std::int64_t size = 0;
    // Measured at the time of the call and counting only what is missing: with bundles of 100 and
    // 50 bytes and the first one cached, the size is 50. An unknown name gives 0.
    for (const auto& b : MissingBundles(BundlesFor(KeysOfName(keyOrLabel)))) size += b.size;
    // The operation and size are passed as parameters, not captured. Parameters are copied into
    // the coroutine, while captures live in the lambda object, a temporary that is gone when the
    // coroutine resumes in the next frame.
    [](std::shared_ptr<detail::ContentOperation> o, std::int64_t bytes) -> Task<void> {
        co_await NextFrame();
        o->Succeed(std::make_shared<std::int64_t>(bytes));
    }(op, size)
                                                                               .Forget();
    return AsyncOperationHandle<std::int64_t>(op);
}

AsyncOperationHandle<void> ContentSystem::DownloadDependenciesAsync(const std::string& keyOrLabel) {
    EnsureInitialized();
    auto op = NewOperation("dependencies of \"" + keyOrLabel + "\"");
    // Chosen at the time of the call; bundles already cached are left out, so they are not part of
    // the total either.
    auto bundles = MissingBundles(BundlesFor(KeysOfName(keyOrLabel)));
    auto progress = std::make_shared<Progress>();
    for (const auto& b : bundles) progress->total += b.size;
    op->downloadStatus = [progress] {
        DownloadStatus s;
        s.TotalBytes = progress->total;
        // With bundles of 100 and 50 bytes, the first done and 20 bytes of the second received,
        // this gives 120 of 150. The minimum keeps the figure from passing the total.
        s.DownloadedBytes = std::min(progress->total, progress->finished + progress->current);
        return s;
    };
    RunDownload(op, std::move(bundles), progress).Forget();
    return AsyncOperationHandle<void>(op);
}

// The first catalogue that lists the key wins, which is how a remote entry replaces a built-in
// one. The pointer leads into the catalogue and holds only until the catalogues change, so copy
// the entry before waiting.
const ContentEntry* ContentSystem::FindEntry(const std::string& key) {
    for (const auto& c : S().catalogs)
        if (const ContentEntry* e = c.catalog.Find(key)) return e;
    return nullptr;
}

std::vector<std::string> ContentSystem::KeysWithLabels(const std::vector<std::string>& labels,
                                                       MergeMode mode) {
    std::vector<std::string> keys;
    // Without this, the all-labels mode would match every entry, because a test over an empty list
    // is true.
    if (labels.empty()) return keys;
    std::set<std::string> seen;
    for (const auto& c : S().catalogs) {
        for (const auto& e : c.catalog.entries()) {
            if (seen.count(e.key)) continue;
            // A key answers with the entry in use, so a replaced built-in entry's labels do not count.
            if (FindEntry(e.key) != &e) continue;
            // For an entry labelled only "a" and the labels "a" and "b" asked for, Union matches
            // and the other mode does not.
            bool match =
                mode == MergeMode::Union
                    ? std::any_of(labels.begin(), labels.end(), [&](const auto& l) { return e.HasLabel(l); })
                    : std::all_of(labels.begin(), labels.end(), [&](const auto& l) { return e.HasLabel(l); });
            if (!match) continue;
            seen.insert(e.key);
            keys.push_back(e.key);
        }
    }
    return keys;
}

// Adds up the counts of all types the key is loaded as: two references as text and one as raw
// bytes give 3.
int ContentSystem::ReferenceCount(const std::string& key) {
    int refs = 0;
    for (const auto& [id, asset] : S().loaded)
        if (id.first == key) refs += asset.refs;
    return refs;
}

// In lookup order, remote catalogues first. An id appears twice when a built-in and a remote
// catalogue share it.
std::vector<std::string> ContentSystem::CatalogIds() {
    std::vector<std::string> ids;
    for (const auto& c : S().catalogs) ids.push_back(c.catalog.id());
    return ids;
}

// Empty for a built-in catalogue and for a remote one that is not loaded.
std::string ContentSystem::CatalogHash(const std::string& id) {
    for (const auto& c : S().catalogs)
        if (c.remote && c.catalog.id() == id) return c.hash;
    return {};
}

fs::path ContentSystem::CacheFolder() {
    const auto& folder = S().settings.cacheFolder;
    return folder.empty() ? fs::path(Application::temporaryCachePath()) / "Content" : folder;
}

bool ContentSystem::IsBundleCached(const ContentBundle& bundle) {
    // A bundle whose name cannot be a file name, or without size and hash, never counts as cached.
    if (!SafeFileName(bundle.name) || !IsCheckable(bundle)) return false;
    std::error_code ec;
    fs::path file = BundleCacheFile(bundle);
    // Held in memory counts as cached for this run: it needs no download.
    if (S().held.count(file.filename().string())) return true;
    if (!fs::is_regular_file(file, ec)) return false;
    auto size = fs::file_size(file, ec);
    // Only the size is compared with the file; the expected hash is part of its name, and the
    // bytes were hashed when they were downloaded.
    return !ec && static_cast<std::int64_t>(size) == bundle.size;
}

void InjectContentCacheWriteFault(int error) {
    // WriteFileAtomic only tests whether the value is zero. The fault stays on until it is set
    // back to 0 or Shutdown runs.
    S().cacheWriteFault = error;
}

}  // namespace engine
