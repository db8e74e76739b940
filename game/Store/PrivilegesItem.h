// One line of the VIP screen's privilege list: the description with a check mark.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class PrivilegesItem : public engine::ComponentBase<PrivilegesItem> {
  public:
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Image> imgIconCheck;
    engine::Ref<engine::Image> imgIconUncheck;
    std::string privilegeId;

    // Every listed privilege shows the check mark; isOwned is not used.
    void Init(const std::string& desc, bool isOwned);
};

}  // namespace game
