/*
 * Keeps a process-wide table from names to shared materials. Callers share ownership, so a
 * material already loaded outlives its removal from the table.
 */
#include "game/UI/Flights/BuiltinMaterials.h"

#include <map>

namespace game {
namespace {

// Main thread only, like every other resource lookup of the UI.
std::map<std::string, std::shared_ptr<engine::Material>>& Table() {
    // Built on first use, so it is ready whenever the first caller comes.
    static std::map<std::string, std::shared_ptr<engine::Material>> table;
    return table;
}

}  // namespace

void BuiltinMaterials::Register(const std::string& name, std::shared_ptr<engine::Material> material) {
    if (!material) {
        Unregister(name);
        return;
    }
    Table()[name] = std::move(material);
}

void BuiltinMaterials::Unregister(const std::string& name) {
    Table().erase(name);
}

std::shared_ptr<engine::Material> BuiltinMaterials::Load(const std::string& name) {
    auto it = Table().find(name);
    // A destroyed material counts as missing, though its entry stays.
    if (it == Table().end() || !it->second || it->second->IsDestroyed()) return nullptr;
    return it->second;
}

void BuiltinMaterials::Clear() {
    Table().clear();
}

}  // namespace game
