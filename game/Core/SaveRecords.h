// The one read / keep-aside / write path of every save record. A record that is stored but cannot be
// used (not JSON, the wrong shape, empty, a folder in its place) is kept aside under
// "<key>.corrupt-<UTC time>" before anything writes the key. When keeping it aside fails, or reading
// failed, the key is not written again in this run: the game goes on with the record in memory. A
// failed write is logged and answered false; the record stays in memory and the next save tries again.
#pragma once

#include "game/Core/StorageType.h"
#include "game/Core/Utils.h"

#include "engine/log/Debug.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What a key holds, as the save records see it.
struct StoredRecord {
    enum class State {
        Missing,     // nothing under the key
        Text,        // a text to parse (`text`)
        Unusable,    // something stands there that is no record, a folder for one (`error` says what)
        Unreadable,  // reading it failed (`error`); the key is protected for this run
    };
    State state = State::Missing;
    std::string text;
    std::string error;
};

class SaveRecords {
  public:
    SaveRecords() = delete;

    // Never throws. A failed read protects the key, with an error line.
    [[nodiscard]] static StoredRecord Read(StorageType storage, const std::string& key);
    // Whether anything at all stands under the key: a record, or something unusable in its place.
    [[nodiscard]] static bool IsStored(StorageType storage, const std::string& key);
    // Keeps an unusable record aside unchanged, with an error line naming the key and why; answers the
    // key it went to. When that fails the key is protected and the answer is empty.
    static std::string SetAside(StorageType storage, const std::string& key, const std::string& why);
    // The key is not written again in this run; the error line says why.
    static void Protect(StorageType storage, const std::string& key, const std::string& why);
    [[nodiscard]] static bool IsProtected(StorageType storage, const std::string& key);
    // False, with the reason in `error`, when the key is protected or the store refused the write (the
    // stored record is then what it was). Logs nothing itself: the caller says what it goes on with.
    [[nodiscard]] static bool WriteText(StorageType storage, const std::string& key, const std::string& text,
                                        std::string& error);
    // How many writes of either store were refused in this process. An owner's false answer given
    // while the count stood still was a rule's refusal, not a save that failed.
    [[nodiscard]] static std::uint64_t RefusedWrites();

    // ---- JSON records of the save-game store (the features' lists) ----------------------------------

    // The stored record; none when nothing is stored (or "null") and when it was unusable, in which
    // case it has been kept aside or its key protected, and `problem` (when given) says why.
    template <class T>
    [[nodiscard]] static std::optional<T> Load(const std::string& key, std::string* problem = nullptr) {
        StoredRecord stored = Read(StorageType::SaveStore, key);
        std::string why;
        switch (stored.state) {
            case StoredRecord::State::Missing:
                return std::nullopt;
            case StoredRecord::State::Unreadable:
                if (problem) *problem = stored.error;
                return std::nullopt;
            case StoredRecord::State::Unusable:
                why = stored.error;
                break;
            case StoredRecord::State::Text:
                if (stored.text.empty()) {
                    why = "the record is empty";
                    break;
                }
                try {
                    return Utils::ParseAs1<T>(stored.text);
                } catch (...) {
                    why = "it cannot be read: " + engine::ExceptionMessage(std::current_exception());
                }
                break;
        }
        (void)SetAside(StorageType::SaveStore, key, why);
        if (problem) *problem = why;
        return std::nullopt;
    }

    // The stored record, else makeNew(), which is saved at once unless the key is protected: a key
    // without a usable record is first saved with its defaults.
    template <class T, class MakeNew>
    [[nodiscard]] static T LoadOrCreate(const std::string& key, MakeNew&& makeNew,
                                        std::string* problem = nullptr) {
        if (std::optional<T> stored = Load<T>(key, problem)) return std::move(*stored);
        T fresh = makeNew();
        if (!IsProtected(StorageType::SaveStore, key)) (void)Save(key, fresh);
        return fresh;
    }

    // Writes the record whole; false with an error line when it was not written.
    template <class T>
    static bool Save(const std::string& key, const T& value) {
        std::string text = Utils::ToJson(value);
        std::string error = "it could not be written as JSON";
        if (!text.empty() && WriteText(StorageType::SaveStore, key, text, error)) return true;
        LogNotSaved(key, error);
        return false;
    }

    // The save files were put back under the records (a journal of an earlier run applied at the start):
    // every CachedSaveRecord reads its record again on its next use.
    static void ForgetCachedRecords();

    // A claim begins: what every CachedSaveRecord holds now is kept.
    static void KeepCachedRecords();
    // The claim was undone: every CachedSaveRecord holds again what it held when the claim began (one
    // first read inside the claim reads afresh), so changes made before it, saved or not, stay.
    static void PutBackCachedRecords();
    // The claim committed: what was kept is dropped.
    static void DropKeptRecords();

  private:
    static bool Write(StorageType storage, const std::string& key, const std::string& text,
                      std::string& error);
    static void LogNotSaved(const std::string& key, const std::string& error);
};

namespace detail {

// The base of every CachedSaveRecord: each one is listed while it lives, so a claim can keep and put
// back what they all hold.
class CachedRecordBase {
  public:
    CachedRecordBase();
    CachedRecordBase(const CachedRecordBase&);
    CachedRecordBase& operator=(const CachedRecordBase&) { return *this; }
    virtual ~CachedRecordBase();

    static void KeepAll();
    static void PutBackAll();
    static void DropAll();

  protected:
    virtual void Keep() = 0;
    virtual void PutBack() = 0;
    virtual void Drop() = 0;

  private:
    CachedRecordBase* previous_ = nullptr;
    CachedRecordBase* next_ = nullptr;
};

// What a claim keeps beside a cached record whose content is shared (changed through its pointers): a
// copy of that content, put back into the same objects, so every holder of a pointer sees it.
template <class T>
struct KeptContent {
    using type = std::nullptr_t;
    static type Take(const T&) { return nullptr; }
    static void PutBack(T&, const type&) {}
};
template <class U>
struct KeptContent<std::shared_ptr<U>> {
    using type = std::shared_ptr<U>;
    static type Take(const std::shared_ptr<U>& record) {
        return record ? std::make_shared<U>(*record) : nullptr;
    }
    static void PutBack(std::shared_ptr<U>& record, const type& kept) {
        if (record && kept) *record = *kept;
    }
};
template <class U>
struct KeptContent<std::vector<std::shared_ptr<U>>> {
    using type = std::vector<std::shared_ptr<U>>;
    static type Take(const type& records) {
        type kept;
        kept.reserve(records.size());
        for (const auto& record : records) kept.push_back(KeptContent<std::shared_ptr<U>>::Take(record));
        return kept;
    }
    static void PutBack(type& records, const type& kept) {
        for (std::size_t i = 0; i < records.size() && i < kept.size(); ++i)
            KeptContent<std::shared_ptr<U>>::PutBack(records[i], kept[i]);
    }
};

// The id of the process-wide save-game store now in use.
std::uint64_t CurrentSaveStoreId();
// Raised by SaveRecords::ForgetCachedRecords.
std::uint64_t CurrentRecordsGeneration();
}  // namespace detail

// A feature's save record in memory, read once from the store it belongs to: a failed save keeps the
// change here for the next save; another store (another data folder) and save files put back at the
// start are read afresh. An undone claim puts back what it held before the claim.
template <class T>
class CachedSaveRecord final : public detail::CachedRecordBase {
  public:
    // The record, loaded through `load` when nothing is cached for the current store and files.
    template <class LoadFn>
    T& Get(LoadFn&& load) {
        std::uint64_t store = detail::CurrentSaveStoreId();
        std::uint64_t generation = detail::CurrentRecordsGeneration();
        if (!value_ || store_ != store || generation_ != generation) {
            value_.reset();  // a load that throws leaves nothing stale behind
            value_ = load();
            store_ = store;
            generation_ = generation;
        }
        return *value_;
    }
    // Takes the place of what is cached, as if it had been loaded now.
    void Set(T value) {
        value_ = std::move(value);
        store_ = detail::CurrentSaveStoreId();
        generation_ = detail::CurrentRecordsGeneration();
    }
    [[nodiscard]] bool HasValue() const { return value_.has_value(); }
    void Reset() { value_.reset(); }

  protected:
    void Keep() override {
        kept_.emplace();
        kept_->value = value_;
        kept_->store = store_;
        kept_->generation = generation_;
        if (value_) kept_->content = detail::KeptContent<T>::Take(*value_);
    }
    void PutBack() override {
        if (!kept_) return;
        value_ = std::move(kept_->value);
        store_ = kept_->store;
        generation_ = kept_->generation;
        if (value_) detail::KeptContent<T>::PutBack(*value_, kept_->content);
        kept_.reset();
    }
    void Drop() override { kept_.reset(); }

  private:
    struct Kept {
        std::optional<T> value;
        std::uint64_t store = 0;
        std::uint64_t generation = 0;
        typename detail::KeptContent<T>::type content{};
    };

    std::optional<T> value_;
    std::uint64_t store_ = 0;
    std::uint64_t generation_ = 0;
    std::optional<Kept> kept_;
};

}  // namespace game
