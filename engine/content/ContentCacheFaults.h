// For tests of a full disk: every later write of the content cache (catalogues and bundles) fails as if
// with this errno (0: writes work again). A bundle the cache cannot take is served from memory for the
// run. ContentSystem::Shutdown clears it.
#pragma once

namespace engine {

void InjectContentCacheWriteFault(int error);

}  // namespace engine
