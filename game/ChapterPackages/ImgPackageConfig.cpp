/*
 * Picks a package's display texts from its locale maps; only the title falls back to the plain
 * Title.
 */
#include "game/ChapterPackages/ImgPackageConfig.h"

namespace game {

std::string ImgPackageConfig::GetLocalizedTitle() const {
    if (TitleLocales) {
        // An empty "en" title counts as missing.
        if (auto it = TitleLocales->find("en"); it != TitleLocales->end() && !it->second.empty())
            return it->second;
    }
    return Title.value_or("");
}

std::string ImgPackageConfig::GetLocalizedDesc() const {
    if (DescLocales) {
        if (auto it = DescLocales->find("en"); it != DescLocales->end()) return it->second;
    }
    return {};
}

}  // namespace game
