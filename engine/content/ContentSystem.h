// The content-catalogue system: catalogues (built-in ones from content/, remote ones from the content
// host, cached with their hash) list assets by key with labels and a kind. Assets load by key, by label
// or by a union of labels, through loaders registered per asset type (the render and audio modules or
// the game tell it how bytes become a texture, a sprite, a clip or a record), and are reference
// counted until their handles are released. Remote bundles are downloaded once into the cache folder
// and survive restarts. Main thread only.
#pragma once

#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"
#include "engine/content/ContentCatalog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

// What the internal-id transform sees of a location.
struct ContentLocation {
    std::string internalId;
    std::string primaryKey;
};

// The bytes of one asset, handed to the loader of the type asked for.
struct ContentData {
    std::string key;
    ContentEntry entry;
    std::vector<std::uint8_t> bytes;
    // The file the bytes came from (a cached bundle or a built-in file); empty for templates.
    std::filesystem::path file;
};

enum class MergeMode { Union, Intersection };

struct ContentSettings {
    // Built-in catalogues, as resource paths.
    std::vector<std::string> builtinCatalogs = {"ContentCatalog"};
    // Empty: Application::temporaryCachePath() / "Content".
    std::filesystem::path cacheFolder;
    double requestTimeoutSeconds = 60.0;
};

class ContentSystem {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const ContentData&)>;
    template <class T>
    using AsyncLoader = std::function<Task<std::shared_ptr<T>>(ContentData)>;
    using InternalIdTransform = std::function<std::string(const ContentLocation&)>;
    // Whether a location may be fetched (after the transform); `why` says what refused it.
    using LocationPolicy = std::function<bool(std::string_view url, std::string* why)>;

    // Reads the built-in catalogues and the cached copies of the remote catalogues they name.
    // Answers false when no built-in catalogue could be read (logged); loads then fail by key.
    // Called again, it starts over (loaded assets and loaders are kept).
    static bool Initialize(const ContentSettings& settings = {});
    static bool IsInitialized();
    // Drops catalogues, loaded assets, loaders and the transform (tests, shutdown).
    static void Shutdown();

    // Applied to every location before it is fetched; an empty function removes it.
    static void SetInternalIdTransform(InternalIdTransform transform);
    static bool HasInternalIdTransform();
    static std::string TransformInternalId(const ContentLocation& location);
    // Asked before every catalogue, hash and bundle request. The default takes https anywhere and plain
    // http only from this machine; an empty function puts the default back.
    static void SetLocationPolicy(LocationPolicy policy);
    [[nodiscard]] static bool IsAllowedLocation(std::string_view url, std::string* why = nullptr);

    // How bytes become a T. The synchronous form runs on the main thread.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        if (!loader) return UnregisterLoader(typeid(T));
        RegisterErased(typeid(T),
                       [loader = std::move(loader)](ContentData data) -> Task<std::shared_ptr<void>> {
                           co_return std::static_pointer_cast<void>(loader(data));
                       });
    }
    template <class T>
    static void RegisterAsyncLoader(AsyncLoader<T> loader) {
        if (!loader) return UnregisterLoader(typeid(T));
        RegisterErased(typeid(T),
                       [loader = std::move(loader)](ContentData data) -> Task<std::shared_ptr<void>> {
                           Task<std::shared_ptr<T>> made = loader(std::move(data));
                           co_return std::static_pointer_cast<void>(co_await made);
                       });
    }
    static void UnregisterLoader(std::type_index type);
    static bool HasLoader(std::type_index type);

    // Loads one asset (its bundles downloaded first when needed). Completes in a later frame.
    template <class T>
    static AsyncOperationHandle<T> LoadAssetAsync(const std::string& key) {
        return AsyncOperationHandle<T>(LoadErased(key, typeid(T)));
    }
    // Loads every asset with the labels (any of them for Union, all for Intersection), calling
    // `onEach` per asset as it loads; the result lists them in catalogue order. Fails when one fails
    // (the others are given back then).
    template <class T>
    static AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(
        const std::vector<std::string>& labels, std::function<void(const std::shared_ptr<T>&)> onEach,
        MergeMode mode = MergeMode::Union) {
        std::function<void(const std::shared_ptr<void>&)> each;
        if (onEach)
            each = [onEach](const std::shared_ptr<void>& a) { onEach(std::static_pointer_cast<T>(a)); };
        auto op = LoadManyErased(labels, mode, typeid(T), std::move(each),
                                 [](const std::vector<std::shared_ptr<void>>& all) {
                                     auto list = std::make_shared<std::vector<std::shared_ptr<T>>>();
                                     for (const auto& a : all)
                                         list->push_back(std::static_pointer_cast<T>(a));
                                     return std::static_pointer_cast<void>(list);
                                 });
        return AsyncOperationHandle<std::vector<std::shared_ptr<T>>>(std::move(op));
    }

    // The ids of the remote catalogues whose published hash (the MD5 of the catalogue's text) differs
    // from the copy in use.
    static AsyncOperationHandle<std::vector<std::string>> CheckForCatalogUpdates();
    // Fetches those catalogues, checks each text against its published hash, caches them with it and
    // puts them in use; answers the ids. Bundles are downloaded only when their catalogue gives their
    // size and MD5, and are checked against both.
    static AsyncOperationHandle<std::vector<std::string>> UpdateCatalogs(const std::vector<std::string>& ids);
    // Bytes still to download for a key or a label (0 when everything is cached or built in, and
    // for a name no catalogue knows).
    static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::string& keyOrLabel);
    // Downloads the bundles of a key or label (and of what its assets refer to) into the cache;
    // GetDownloadStatus gives total and downloaded bytes.
    static AsyncOperationHandle<void> DownloadDependenciesAsync(const std::string& keyOrLabel);

    template <class T>
    static void Release(AsyncOperationHandle<T>& handle) {
        handle.Release();
    }

    // ---- queries ----
    // The entry in use for a key: remote catalogues before built-in ones.
    static const ContentEntry* FindEntry(const std::string& key);
    static std::vector<std::string> KeysWithLabels(const std::vector<std::string>& labels, MergeMode mode);
    // Live references to the key's loaded assets (all types).
    static int ReferenceCount(const std::string& key);
    static std::vector<std::string> CatalogIds();
    // The hash of the remote catalogue in use; empty for built-in or never-fetched ones.
    static std::string CatalogHash(const std::string& id);
    static std::filesystem::path CacheFolder();
    static bool IsBundleCached(const ContentBundle& bundle);

  private:
    using ErasedLoader = std::function<Task<std::shared_ptr<void>>(ContentData)>;
    static void RegisterErased(std::type_index type, ErasedLoader loader);
    static std::shared_ptr<detail::ContentOperation> LoadErased(const std::string& key, std::type_index type);
    static std::shared_ptr<detail::ContentOperation> LoadManyErased(
        const std::vector<std::string>& labels, MergeMode mode, std::type_index type,
        std::function<void(const std::shared_ptr<void>&)> onEach,
        std::function<std::shared_ptr<void>(const std::vector<std::shared_ptr<void>>&)> makeList);
};

}  // namespace engine
