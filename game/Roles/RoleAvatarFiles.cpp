/*
 * Copies each PNG under Roles/Avatars to the path RoleView gives for its name when nothing is
 * there yet; a failed copy or rename drops its temporary file and the loop goes on.
 */
#include "game/Roles/RoleAvatarFiles.h"

#include "game/Roles/RoleView.h"

#include "engine/log/Debug.h"
#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>

namespace game {

int RoleAvatarFiles::WriteBuiltinAvatars() {
    int written = 0;
    for (const engine::ResourceEntry& entry : engine::Resources::List("Roles/Avatars")) {
        if (entry.isFolder || entry.file.extension() != ".png") continue;
        const std::string target = RoleView::AvatarFilePath(entry.name);
        if (target.empty()) continue;
        std::error_code ec;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        const std::string temporary = target + ".tmp";
        {
            // The inner block closes both streams before the rename, so the temporary file is
            // complete and no longer held open when it moves.
            std::ifstream in(entry.file, std::ios::binary);
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << in.rdbuf();
            out.flush();
            // An empty source counts as a failed copy too: inserting a buffer that yields no
            // characters sets the output's fail bit.
            if (!in || !out) {
                engine::Debug::LogWarning("[RoleAvatarFiles] could not copy " + entry.file.string());
                std::filesystem::remove(temporary, ec);
                continue;
            }
        }
        std::filesystem::rename(temporary, target, ec);
        if (ec) {
            engine::Debug::LogWarning("[RoleAvatarFiles] could not place " + target + ": " + ec.message());
            std::filesystem::remove(temporary, ec);
            continue;
        }
        ++written;
    }
    return written;
}

}  // namespace game
