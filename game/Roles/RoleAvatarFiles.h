// Puts the built-in role avatars (content "Roles/Avatars/<id>.png") into the persistent data folder as
// "Chars/<id>_cover.png", where the role cards read them, for each one that is missing. A file is
// written beside its place and renamed into it, so a reader never sees half a picture.
#pragma once

namespace game {

class RoleAvatarFiles {
  public:
    RoleAvatarFiles() = delete;

    // The number of files written; failures are logged and leave the others going.
    static int WriteBuiltinAvatars();
};

}  // namespace game
