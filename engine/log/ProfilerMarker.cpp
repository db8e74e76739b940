/*
 * Each scope's destructor adds its elapsed time to a table keyed by marker name, which Get reads
 * and ResetAll empties.
 */
#include "engine/log/ProfilerMarker.h"

#include <algorithm>
#include <map>

namespace engine {

namespace {

std::map<std::string, ProfilerMarker::Stats>& Table() {
    static std::map<std::string, ProfilerMarker::Stats> table;
    return table;
}

}  // namespace

ProfilerMarker::Scope::~Scope() {
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    // Creates a zeroed entry on the first pass, so markers sharing a name share one set of totals.
    Stats& s = Table()[marker_.name()];
    ++s.count;
    s.totalMs += ms;
    s.maxMs = std::max(s.maxMs, ms);
}

ProfilerMarker::Stats ProfilerMarker::Get(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? Stats{} : it->second;
}

void ProfilerMarker::ResetAll() {
    Table().clear();
}

}  // namespace engine
