// A list of home feature icons named after a feature group: when enabled it rebuilds itself from the
// group's open entries, one icon from each entry's template (an entry not shown gets none), and it
// shows or hides an icon when its feature is switched on or off during the run.
#pragma once

#include "game/Gifts/FunctionEnum.h"
#include "game/Gifts/FunctionModel.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace game {

class FunctionListView : public engine::ComponentBase<FunctionListView> {
  public:
    std::vector<std::shared_ptr<FunctionModel>> functionGroupDatas;

    // Removes the icons and builds them again from the group of this object's name.
    void InitListFunction();
    void ClearFunctionBtn();
    // Every icon whose object name holds the feature's name shows or hides with `isOpen`.
    void OnFunctionListUpdate(FunctionEnum functionEnum, bool isOpen);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
