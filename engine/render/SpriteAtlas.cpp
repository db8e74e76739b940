/*
 * Packs separate pictures into shared page textures and hands out a named sprite for each
 * picture's place. Pack works in two passes: the first assigns positions and measures the pages,
 * the second creates the textures at their final size and copies the pixels in. Lookups then go
 * through a map sorted by name, whose sprites share ownership of their page.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Pack(const std::string& name, const std::vector<Entry>& entries,
                                               int maxSize) {
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->SetName(name);
    constexpr int pad = 2;
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so the first picture on a shelf sets its height and later ones waste little
    // space. Null images sort as height 0 and are skipped below. The sort runs on indices, leaving
    // the caller's entries untouched.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ha = entries[a].image ? entries[a].image->height() : 0;
        int hb = entries[b].image ? entries[b].image->height() : 0;
        return ha > hb;
    });

    struct Placement {
        size_t entry;
        int page, x, y;
    };
    std::vector<Placement> placements;
    std::vector<int> pageHeights;
    // cx and cy are where the next picture goes, and shelf is the height of the current row.
    int page = 0, cx = pad, cy = pad, shelf = 0, pageWidth = pad;
    pageHeights.push_back(0);
    for (size_t idx : order) {
        const auto& e = entries[idx];
        if (!e.image || e.image->format() != TextureFormat::RGBA8) {
            Debug::LogWarning(
                fmt::format("[SpriteAtlas] {}: picture {} is missing or not RGBA; skipped", name, e.name));
            continue;
        }
        int w = e.image->width(), h = e.image->height();
        // This test guarantees that a picture fits on a fresh page, so one page break below is
        // enough.
        if (w + 2 * pad > maxSize || h + 2 * pad > maxSize) {
            Debug::LogWarning(fmt::format(
                "[SpriteAtlas] {}: picture {} ({}x{}) is larger than a page; skipped", name, e.name, w, h));
            continue;
        }
        // With maxSize 256 and three 100x50 pictures, the first two land at x = 2 and x = 104; the
        // third would need 206 + 100 + 2 = 308, so it starts a new shelf at x = 2, y = 2 + 50 + 2
        // = 54.
        if (cx + w + pad > maxSize) {
            cx = pad;
            cy += shelf + pad;
            shelf = 0;
        }
        // Has to follow the shelf break, which may just have pushed cy too far down.
        if (cy + h + pad > maxSize) {
            ++page;
            pageHeights.push_back(0);
            cx = pad;
            cy = pad;
            shelf = 0;
        }
        placements.push_back({idx, page, cx, cy});
        pageWidth = std::max(pageWidth, cx + w + pad);
        pageHeights[page] = std::max(pageHeights[page], cy + h + pad);
        cx += w + pad;
        shelf = std::max(shelf, h);
    }
    // Smallest power of two that is at least v, from 64 up: 65 gives 128 and 300 gives 512.
    auto roundUp = [](int v) {
        int p = 64;
        while (p < v) p *= 2;
        return p;
    };
    for (size_t p = 0; p < pageHeights.size(); ++p) {
        // Pages before the last use maxSize as their width; the last uses the widest extent seen
        // on any page. With nothing placed, one blank 64x64 page still results.
        int pw = roundUp(p + 1 < pageHeights.size() ? maxSize : pageWidth);
        auto tex = std::make_shared<Texture2D>(pw, roundUp(pageHeights[p]));
        tex->SetName(fmt::format("{}#{}", name, p));
        atlas->pages_.push_back(tex);
    }
    for (const auto& pl : placements) {
        const auto& e = entries[pl.entry];
        auto& tex = atlas->pages_[pl.page];
        int w = e.image->width(), h = e.image->height();
        const auto& src = e.image->pixels();
        auto& dst = tex->pixels();
        // Copy with a one-pixel bleed of the edge so bilinear filtering never picks up a neighbour.
        for (int y = -1; y <= h; ++y) {
            // Rows -1 and h repeat the first and last source row, and columns do the same. The
            // padding of 2 leaves room for one bleed pixel from each of two neighbours, and keeps
            // pl.x - 1 and pl.y - 1 from going negative.
            int sy = std::clamp(y, 0, h - 1);
            for (int x = -1; x <= w; ++x) {
                int sx = std::clamp(x, 0, w - 1);
                size_t d = (static_cast<size_t>(pl.y + y) * tex->width() + (pl.x + x)) * 4;
                size_t s = (static_cast<size_t>(sy) * w + sx) * 4;
                std::memcpy(&dst[d], &src[s], 4);
            }
        }
        auto sprite = Sprite::Create(tex,
                                     Rect(static_cast<float>(pl.x), static_cast<float>(pl.y),
                                          static_cast<float>(w), static_cast<float>(h)),
                                     {0.5f, 0.5f}, 100.0f, e.border);
        sprite->SetName(e.name);
        // On a duplicate name the picture placed last wins; the earlier one still takes up space
        // on its page.
        atlas->sprites_[e.name] = sprite;
    }
    // The copies wrote straight into pixels(), which does not bump the revision, so the pages are
    // marked changed here.
    for (auto& t : atlas->pages_) t->Apply();
    return atlas;
}

Sprite* SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Sprite> SpriteAtlas::GetSpriteShared(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : sprites_) out.push_back(k);
    return out;
}

}  // namespace engine
