// When a content record's bundles are fetched: with the boot's preload, or when first asked for.
// Records carry it; the running game does not read it.
#pragma once

#include "engine/json/JsonRecord.h"

namespace game {

enum class HotUpdateDownloadStage : int { PreloadAtStartup = 1, DownloadOnDemand = 2 };
ENGINE_JSON_ENUM(HotUpdateDownloadStage, PreloadAtStartup, DownloadOnDemand)

}  // namespace game
