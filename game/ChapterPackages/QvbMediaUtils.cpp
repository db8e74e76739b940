/*
 * Sorts media into None, Video or Image from an item or from the text of a URL or path, and builds
 * the success and failure results of media downloads. An item answers for itself; text is judged
 * either by its suffix or by a marker search over the part that MarkerSearchText picks out.
 * Missing or empty text gives None or an empty extension, and other text without a video sign
 * counts as an image.
 */
#include "game/ChapterPackages/QvbMediaUtils.h"

namespace game {

QvbResourceType QvbMediaUtils::GetResourceType(const MediaSourceUrlItem* item) {
    return item == nullptr ? QvbResourceType::None : item->ResType();
}

QvbResourceType QvbMediaUtils::GetResourceType(std::optional<std::string_view> urlOrPath) {
    if (!urlOrPath || urlOrPath->empty()) return QvbResourceType::None;
    // The suffix must end the whole text, so a query after the extension makes this Image.
    return urlOrPath->ends_with(VideoExt) ? QvbResourceType::Video : QvbResourceType::Image;
}

std::string QvbMediaUtils::GetFileExtension(const MediaSourceUrlItem* item) {
    return item == nullptr ? std::string() : item->FileExtension();
}

// Returns a view into the caller's text, valid only as long as that text lives.
std::string_view QvbMediaUtils::MarkerSearchText(std::string_view text) {
    const std::size_t scheme = text.find("://");
    const bool isUrl = scheme != std::string_view::npos && scheme > 0 &&
                       text.substr(0, scheme).find_first_of("/?#") == std::string_view::npos;
    if (isUrl) {
        std::string_view rest = text.substr(scheme + 3);
        const std::size_t path = rest.find_first_of("/?#");
        // A bare host has nothing to search, so a marker in a host name never counts.
        if (path == std::string_view::npos) return {};
        rest = rest.substr(path);
        return rest.substr(0, rest.find('#'));
    }
    // Only the file name is searched, so folder names can't match; a trailing slash leaves it
    // empty.
    const std::size_t slash = text.find_last_of("/\\");
    return slash == std::string_view::npos ? text : text.substr(slash + 1);
}

bool QvbMediaUtils::HasVideoMarker(std::string_view urlOrPath) {
    const std::string_view searched = MarkerSearchText(urlOrPath);
    for (std::string_view marker : VideoMarkers)
        if (searched.find(marker) != std::string_view::npos) return true;
    return false;
}

QvbResourceType QvbMediaUtils::GetMeidaResTypeByPathOrUrl(std::optional<std::string_view> urlOrPath) {
    if (!urlOrPath || urlOrPath->empty()) return QvbResourceType::None;
    return HasVideoMarker(*urlOrPath) ? QvbResourceType::Video : QvbResourceType::Image;
}

std::string QvbMediaUtils::GeMediaExtByPathOrUrl(std::optional<std::string_view> urlOrPath) {
    if (!urlOrPath || urlOrPath->empty()) return {};
    // Uses the same test as GetMeidaResTypeByPathOrUrl, so type and extension agree.
    return HasVideoMarker(*urlOrPath) ? VideoExt : ImgExt;
}

QvbMediaDownloadByteDataResult QvbMediaDownloadByteDataResult::CreateSuccessResult(
    std::vector<std::uint8_t> data, QvbResourceType resType) {
    QvbMediaDownloadByteDataResult result;
    result.Success = true;
    result.data = std::move(data);
    result.ResType = resType;
    return result;
}

QvbMediaDownloadByteDataResult QvbMediaDownloadByteDataResult::CreateFailureResult(std::string errorMessage) {
    QvbMediaDownloadByteDataResult result;
    // Only the message is set; the other fields stay as default construction left them.
    result.ErrorMessage = std::move(errorMessage);
    return result;
}

QvbMediaDownloadPathDataResult QvbMediaDownloadPathDataResult::CreateSuccessResult(std::string path,
                                                                                   QvbResourceType resType) {
    QvbMediaDownloadPathDataResult result;
    result.Success = true;
    result.Path = std::move(path);
    result.ResType = resType;
    return result;
}

QvbMediaDownloadPathDataResult QvbMediaDownloadPathDataResult::CreateFailureResult(std::string errorMessage) {
    QvbMediaDownloadPathDataResult result;
    result.ErrorMessage = std::move(errorMessage);
    return result;
}

}  // namespace game
