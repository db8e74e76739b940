/*
 * Answers from stored ids and paths which package a medium belongs to, what kind it is and whether
 * its files exist.
 */
#include "game/ChapterPackages/ImgPackageItem.h"

#include "game/ChapterPackages/QvbMediaUtils.h"

#include <filesystem>
#include <system_error>

namespace game {

namespace {

bool FileThere(const std::string& path) {
    std::error_code ec;
    // With the error code a failed lookup gives false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

QvbResourceType ImgPkgLocalFile::ResType() const {
    if (_resType) return *_resType;
    // None is not stored here, so a Path filled in later still gets its kind.
    if (Path.empty()) return QvbResourceType::None;
    _resType = QvbMediaUtils::GetResourceType(std::optional<std::string_view>(Path));
    return *_resType;
}

std::string ImgPackageItem::GetPackageId(const ImgPackageItem& item) {
    const std::size_t at = item.Id.find("###");
    return at == std::string::npos ? item.Id : item.Id.substr(0, at);
}

bool ImgPackageItem::IsDownloadedAndExists() const {
    if (!LocalFile || !FileThere(LocalFile->Path)) return false;
    // Other kinds pass on Path alone.
    if (LocalFile->ResType() == QvbResourceType::Image) return FileThere(LocalFile->Cover);
    return true;
}

}  // namespace game
