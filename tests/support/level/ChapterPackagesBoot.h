// The chapter-package manager booted for a test without a media service: the preload packages and the
// named ones stored as unlocked, each chapter holding its configured number of fixture pictures that
// already lie in the package storage (their lists fresh), and every chapter cover in the media file
// cache, so that covers, items and unlocks answer without the network.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Over the chapter-package configuration loaded now; the manager starts afresh.
void BootChapterPackages(const std::vector<std::string>& packages = {});
// The manager as a new run finds it, after its background work has ended.
void ForgetChapterPackages();

}  // namespace testing_support
