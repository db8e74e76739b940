#include "engine/ui/SpriteAtlasCache.h"

#include "engine/log/Debug.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'Z', 'S', 'P', 'R', 'A', 'T', 'L', '1'};
constexpr std::uint32_t kFormat = 1;
constexpr std::int32_t kMaxPageSide = 8192;

// Word-wise, so checking the pages costs a few milliseconds, not a byte-wise hash's tens.
std::uint64_t Checksum(const char* data, size_t size) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 0x100000001b3ull;
    return h;
}

template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
void PutString(std::string& out, const std::string& s) {
    Put(out, static_cast<std::uint32_t>(s.size()));
    out += s;
}

struct Reader {
    std::string_view bytes;
    size_t at = 0;
    size_t end;
    template <typename T>
    bool Get(T& value) {
        if (end - at < sizeof value) return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
    bool GetString(std::string& s) {
        std::uint32_t n = 0;
        if (!Get(n) || end - at < n) return false;
        s.assign(bytes.data() + at, n);
        at += n;
        return true;
    }
};

// The kept file mapped into memory: its pages are copied once, straight into the textures.
class MappedFile {
  public:
    explicit MappedFile(const fs::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                data_ = static_cast<const char*>(p);
                size_ = static_cast<size_t>(st.st_size);
            }
        } else if (::fstat(fd, &st) == 0) {
            empty_ = true;
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_) ::munmap(const_cast<char*>(data_), size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    [[nodiscard]] bool ok() const { return data_ || empty_; }
    [[nodiscard]] std::string_view bytes() const { return {data_ ? data_ : "", size_}; }

  private:
    const char* data_ = nullptr;
    size_t size_ = 0;
    bool empty_ = false;
};

}  // namespace

std::uint64_t SpriteAtlasCache::Hash(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

SpriteAtlasCache::Result SpriteAtlasCache::Read(const fs::path& file, std::uint64_t key,
                                                const std::string& atlasName) {
    Result result;
    std::error_code ec;
    if (!fs::exists(file, ec)) return result;
    const MappedFile whole(file);
    auto damaged = [&](std::string reason) {
        result.status = Status::Damaged;
        result.reason = std::move(reason);
        result.atlas.reset();
        return result;
    };
    if (!whole.ok()) return damaged("it cannot be read");
    const std::string_view bytes = whole.bytes();
    if (bytes.size() < sizeof kMagic + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t) ||
        std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return damaged("not an atlas file");
    Reader r{bytes, sizeof kMagic, bytes.size() - sizeof(std::uint64_t)};
    std::uint32_t format = 0;
    std::uint64_t stored = 0;
    r.Get(format);
    r.Get(stored);
    // An older layout or another key: made for other pictures, not broken.
    if (format != kFormat || stored != key) {
        result.status = Status::Stale;
        return result;
    }
    std::uint64_t sum = 0;
    std::memcpy(&sum, bytes.data() + r.end, sizeof sum);
    if (Checksum(bytes.data(), r.end) != sum) return damaged("its checksum does not match");

    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->SetName(atlasName);
    std::uint32_t pageCount = 0;
    if (!r.Get(pageCount) || pageCount > 64) return damaged("bad page count");
    std::vector<std::pair<std::int32_t, std::int32_t>> sizes(pageCount);
    for (auto& [w, h] : sizes)
        if (!r.Get(w) || !r.Get(h) || w <= 0 || h <= 0 || w > kMaxPageSide || h > kMaxPageSide)
            return damaged("bad page size");
    struct Entry {
        std::string name;
        std::int32_t page = 0;
        float rect[4] = {}, border[4] = {};
    };
    std::uint32_t spriteCount = 0;
    if (!r.Get(spriteCount) || spriteCount > (r.end - r.at) / 40) return damaged("bad sprite count");
    std::vector<Entry> entries(spriteCount);
    for (Entry& e : entries) {
        bool ok = r.GetString(e.name) && r.Get(e.page);
        for (float& v : e.rect) ok = ok && r.Get(v);
        for (float& v : e.border) ok = ok && r.Get(v);
        if (!ok || e.page < 0 || e.page >= static_cast<std::int32_t>(pageCount))
            return damaged("bad sprite entry");
        const auto [pw, ph] = sizes[static_cast<size_t>(e.page)];
        const float* q = e.rect;
        if (!(q[0] >= 0 && q[1] >= 0 && q[2] > 0 && q[3] > 0 && q[0] + q[2] <= pw && q[1] + q[3] <= ph))
            return damaged("a sprite lies outside its page");
        if (!std::all_of(std::begin(e.border), std::end(e.border), [](float b) { return std::isfinite(b); }))
            return damaged("bad sprite border");
    }
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        const auto [w, h] = sizes[p];
        const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        if (r.end - r.at < n) return damaged("it is cut short");
        auto tex = std::make_shared<Texture2D>(w, h);
        tex->SetName(fmt::format("{}#{}", atlasName, p));
        std::memcpy(tex->pixels().data(), bytes.data() + r.at, n);
        r.at += n;
        tex->Apply();
        atlas->AddPage(std::move(tex));
    }
    if (r.at != r.end) return damaged("it has trailing bytes");
    for (const Entry& e : entries) {
        auto sprite = Sprite::Create(atlas->pages()[static_cast<size_t>(e.page)],
                                     Rect(e.rect[0], e.rect[1], e.rect[2], e.rect[3]), {0.5f, 0.5f}, 100.0f,
                                     {e.border[0], e.border[1], e.border[2], e.border[3]});
        sprite->SetName(e.name);
        atlas->Add(e.name, std::move(sprite));
    }
    result.status = Status::Read;
    result.atlas = std::move(atlas);
    return result;
}

bool SpriteAtlasCache::Write(const fs::path& file, std::uint64_t key, const SpriteAtlas& atlas) {
    const auto& pages = atlas.pages();
    std::string out;
    size_t pixelBytes = 0;
    for (const auto& p : pages) pixelBytes += p->pixels().size();
    out.reserve(pixelBytes + 64 * 1024);
    out.append(kMagic, sizeof kMagic);
    Put(out, kFormat);
    Put(out, key);
    Put(out, static_cast<std::uint32_t>(pages.size()));
    for (const auto& p : pages) {
        if (p->format() != TextureFormat::RGBA8) return false;
        Put(out, static_cast<std::int32_t>(p->width()));
        Put(out, static_cast<std::int32_t>(p->height()));
    }
    const std::vector<std::string> names = atlas.SpriteNames();
    Put(out, static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) {
        const Sprite* s = atlas.GetSprite(name);
        const auto page =
            std::find_if(pages.begin(), pages.end(), [&](const auto& p) { return p.get() == s->texture(); });
        if (page == pages.end()) return false;
        PutString(out, name);
        Put(out, static_cast<std::int32_t>(page - pages.begin()));
        const Rect& q = s->rect();
        for (float v : {q.x, q.y, q.width, q.height}) Put(out, v);
        const glm::vec4& b = s->border();
        for (float v : {b.x, b.y, b.z, b.w}) Put(out, v);
    }
    for (const auto& p : pages)
        out.append(reinterpret_cast<const char*>(p->pixels().data()), p->pixels().size());
    Put(out, Checksum(out.data(), out.size()));

    // Written aside and renamed, so a reader (another process on the same folder) never sees half a file.
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path aside = file.string() + fmt::format(".{}.part", ::getpid());
    {
        std::ofstream o(aside, std::ios::binary | std::ios::trunc);
        o.write(out.data(), static_cast<std::streamsize>(out.size()));
        o.close();
        if (!o) {
            fs::remove(aside, ec);
            Debug::LogWarning(
                fmt::format("[SpriteLibrary] Cannot keep the sprite atlas in {}", file.string()));
            return false;
        }
    }
    fs::rename(aside, file, ec);
    if (ec) {
        fs::remove(aside, ec);
        Debug::LogWarning(fmt::format("[SpriteLibrary] Cannot keep the sprite atlas in {}", file.string()));
        return false;
    }
    return true;
}

}  // namespace engine
