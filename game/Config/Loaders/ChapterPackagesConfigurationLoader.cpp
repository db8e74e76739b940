#include "game/Config/Loaders/ChapterPackagesConfigurationLoader.h"

#include "game/Config/Loaders/ConfigDataLoaderMembers.h"

#include <stdexcept>
#include <vector>

namespace game {

template class ConfigurationSystem::Loaders::ConfigDataLoader<ChapterPackagesConfig>;

engine::Task<void> ChapterPackagesConfigurationLoader::PostProcessConfiguration() {
    if (_configurationData)
        engine::Debug::Log(
            "[ConfigDataLoader] ChapterPackages config processed: ChapterPackagesConfig loaded");
    co_return;
}

std::string ChapterPackagesConfigurationLoader::GetTagKey(std::string_view tagName) const {
    if (tagName.empty()) return {};
    static const std::map<std::string, std::string> kNone;
    const auto& values = _configurationData ? _configurationData->TagValues : kNone;
    auto valueOf = [&](std::string_view piece) -> const std::string& {
        auto it = values.find(std::string(piece));
        if (it == values.end())
            throw std::out_of_range("[ChapterPackagesConfigurationLoader] Unknown tag: " +
                                    std::string(piece));
        return it->second;
    };
    if (tagName.find('&') == std::string_view::npos) return valueOf(tagName);
    std::string joined;
    std::size_t start = 0;
    while (true) {
        std::size_t amp = tagName.find('&', start);
        std::string_view piece = tagName.substr(start, amp == std::string_view::npos ? amp : amp - start);
        if (!piece.empty()) joined += valueOf(piece);
        if (amp == std::string_view::npos) break;
        joined += '&';
        start = amp + 1;
    }
    return joined;
}

}  // namespace game
