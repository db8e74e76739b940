// Install attribution as the boot needs it: the organic / non-organic status, handed to the platform
// side and reported to analytics. The attribution subsystem grows it.
#pragma once

#include "game/Core/Singleton.h"

namespace game {

class ConversionManager : public Singleton<ConversionManager> {
  public:
    // No attribution service runs on a desktop: every install is organic.
    [[nodiscard]] bool IsNonOrganic() const { return nonOrganic_; }
    void SyncAttributionToAndroid();
    void ReportAttributionData();

  private:
    friend class Singleton<ConversionManager>;
    ConversionManager() = default;

    bool nonOrganic_ = false;
};

}  // namespace game
