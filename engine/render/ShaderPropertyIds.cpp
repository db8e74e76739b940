// Property ids: one number per name for the life of the process, so hot paths compare ints.
#include "engine/render/Shader.h"

#include <mutex>
#include <unordered_map>
#include <deque>

namespace engine {

namespace {
struct Ids {
    std::mutex mutex;
    std::unordered_map<std::string, int> byName;
    std::deque<std::string> names;  // a deque keeps references stable as it grows
};
Ids& Table() {
    static auto* t = new Ids;  // leaked: ids are read by statics that die late
    return *t;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
    Ids& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(name);
    if (it != t.byName.end()) return it->second;
    int id = static_cast<int>(t.names.size());
    t.names.push_back(name);
    t.byName.emplace(name, id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    Ids& t = Table();
    std::lock_guard lock(t.mutex);
    if (id < 0 || id >= static_cast<int>(t.names.size())) return none;
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine
