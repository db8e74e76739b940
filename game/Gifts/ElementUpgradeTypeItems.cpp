/*
 * Offers three ways to raise a chapter's gifts and carries out the chosen one. SetData works out
 * the gifts, coins and level of each way, fills the rows and preselects one; a row's tap comes
 * back through SelectType, and the confirm runs UpgradeGift. The selection is an index from 0 to 2
 * shared by these steps, and disabling the object sets it to -1. UpgradeGift announces each raised
 * gift on its own, then sends one closing message for the whole pack.
 */
#include "game/Gifts/ElementUpgradeTypeItems.h"

#include "game/Core/EventManager.h"
#include "game/Gifts/ElementsUpgradeTypeItem.h"
#include "game/Gifts/ElementsUpgradeView.h"
#include "game/Gifts/GameElementModel.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

#include <utility>

namespace game {

namespace {

// A cost of 0 selects the text saying that nothing is left to upgrade. The last row names no
// level, so its level argument is ignored.
std::string RowText(int row, int cost, int level) {
    switch (row) {
        case 0:
            return cost > 0 ? fmt::format("升级所有礼物到推荐等级{0}\n花费金币：{1}", level, cost)
                            : "所有礼物都已到推荐等级\n无需升级";
        case 1:
            return cost > 0 ? fmt::format("升级到关卡最高等级{0}\n花费金币：{1}", level, cost)
                            : "所有礼物都已到关卡最高收益\n无需升级";
        default:
            return cost > 0 ? fmt::format("升级所有礼物+1\n花费金币：{0}", cost)
                            : "所有礼物都已升级到最大等级\n无需升级";
    }
}

}  // namespace

void ElementUpgradeTypeItems::Awake() {
    if (engine::Button* b = levelUpSomeGiftsBtnConfirm.get())
        b->onClick().AddListener(engine::Bind<&ElementUpgradeTypeItems::UpgradeGift>(this));
    if (engine::Button* b = levelUpAllGiftsBtnCancel.get())
        b->onClick().AddListener(engine::Bind<&ElementUpgradeTypeItems::Hide>(this));
}

void ElementUpgradeTypeItems::OnDisable() {
    for (ElementsUpgradeTypeItem* row : Rows()) row->ResetScale();
    _curSelectType = -1;
}

// The rows are collected afresh on each call from the direct children of the scroll content, and
// children without the row component are skipped. Their order matters, because SetData gives the
// first three the meanings 0, 1 and 2.
std::vector<ElementsUpgradeTypeItem*> ElementUpgradeTypeItems::Rows() const {
    std::vector<ElementsUpgradeTypeItem*> rows;
    const engine::ScrollRect* scroll = levelUpTypeScrollRect.get();
    engine::Transform* content = scroll && scroll->content() ? scroll->content() : nullptr;
    if (!content) return rows;
    for (int i = 0; i < content->childCount(); ++i)
        if (auto* row = content->GetChild(i)->gameObject()->GetComponent<ElementsUpgradeTypeItem>())
            rows.push_back(row);
    return rows;
}

void ElementUpgradeTypeItems::SetData(ElementController::GameElements elementModels, int recommend,
                                      int threshold, const std::string& packId) {
    imagePackElementModels = std::move(elementModels);
    recommendLevel = recommend;
    elementExpThreshold = threshold;
    imgPackageId = packId;
    gameObject()->SetActive(true);
    if (engine::Button* b = levelUpSomeGiftsBtnConfirm.get()) b->SetInteractable(true);
    dataRecommend = ElementController::CheckGiftsWithRecommendLevel(imagePackElementModels, recommendLevel);
    dataThreshold = ElementController::CheckGiftsWithThreshold(imagePackElementModels, elementExpThreshold,
                                                               recommendLevel);
    dataAddOne = ElementController::CheckGiftsWithAll(imagePackElementModels);
    // The first way with gifts to raise wins. With no gift below the recommended level but two
    // below the highest-paying one, the choice is 1; when both lists are empty it is 2, even if
    // that list is empty too.
    _curSelectType = !std::get<0>(dataRecommend).empty() ? 0 : !std::get<0>(dataThreshold).empty() ? 1 : 2;

    const std::vector<ElementsUpgradeTypeItem*> rows = Rows();
    // The rows keep this callback, so it holds a checked reference: a tap that arrives after the
    // chooser is destroyed does nothing.
    engine::Ref<ElementUpgradeTypeItems> self = this;
    auto onClick = [self](int index, int cost) {
        if (ElementUpgradeTypeItems* chooser = self.get()) chooser->SelectType(index, cost);
    };
    for (std::size_t i = 0; i < rows.size() && i < 3; ++i) {
        const int row = static_cast<int>(i);
        const int cost = row == 0   ? std::get<1>(dataRecommend)
                         : row == 1 ? std::get<1>(dataThreshold)
                                    : dataAddOne.second;
        // Row 2 receives the threshold level here only as a filler, since RowText does not print
        // it.
        const int level = row == 0 ? std::get<2>(dataRecommend) : std::get<2>(dataThreshold);
        rows[i]->SetData(RowText(row, cost, level), cost, onClick);
    }
    // The cost is looked up by the row's own typeIndex and stays 0 when no row carries the chosen
    // index.
    _selectedCost = 0;
    for (ElementsUpgradeTypeItem* row : rows)
        if (row->typeIndex == _curSelectType) _selectedCost = row->cost;
    ShowSelection();
}

void ElementUpgradeTypeItems::SelectType(int typeIndex, int cost) {
    _curSelectType = typeIndex;
    _selectedCost = cost;
    ShowSelection();
}

void ElementUpgradeTypeItems::ShowSelection() {
    for (ElementsUpgradeTypeItem* row : Rows()) row->ShowSelected(row->typeIndex == _curSelectType);
}

void ElementUpgradeTypeItems::Hide() {
    gameObject()->SetActive(false);
}

void ElementUpgradeTypeItems::UpgradeGift() {
    if (_curSelectType < 0 || _curSelectType > 2) {
        ToastsManager::ShowInfo("请选择升级类型", kToastSeconds);
        return;
    }
    // The choice, the gift list and the pack id are copied before Hide, because hiding disables
    // the object and OnDisable resets the choice to -1.
    const int type = _curSelectType;
    const ElementController::GameElements list = type == 0   ? std::get<0>(dataRecommend)
                                                 : type == 1 ? std::get<0>(dataThreshold)
                                                             : dataAddOne.first;
    const std::string packId = imgPackageId;
    Hide();
    bool coinsShort = false;
    for (const std::shared_ptr<GameElementModel>& gift : list) {
        if (!gift) continue;
        const int id = gift->UserElementData.Id;
        // The level is read from the controller at this moment, so an earlier purchase is counted.
        // With a recommended level of 12, a gift at 9 gets target 12, while one already at 12 is
        // skipped below.
        const int from = ElementController::GetElementLevel(id);
        // The row promises the level it names, and its coins are what those levels cost: each gift is
        // bought up to it, one level after another. The highest-paying level is each gift's own (the
        // level where one piece of it, favourite factor counted, earns the chapter's cap), as the row's
        // coins count it.
        int target = from + 1;
        if (type == 0) target = recommendLevel;
        if (type == 1) target = ElementController::GetUpgradeThresholdCost(*gift, elementExpThreshold).second;
        if (target <= from) continue;
        // The callback writes to a local variable and the reached level is read straight after the
        // call, so it has to run before this method returns.
        ElementController::UpgradeElementToLevel(id, from, target, [&coinsShort](bool ok, int code) {
            if (!ok && (code == ElementController::UpgradeResult::NotEnoughCoins ||
                        code == ElementController::UpgradeResult::SpendRefused))
                coinsShort = true;
        });
        // The cards and the panel hear the level the gift reached; no card buys it again.
        const int reached = ElementController::GetElementLevel(id);
        // A gift that stopped short is announced with the level it did reach: from 9 towards 12,
        // ending at 11, the notice says 11. A gift that did not move is not announced.
        if (reached > from) EventManager::ElementUpgradeComplete(id, reached, true);
        ElementController::UpdateGameElementModel(gift);
    }
    // The flag is raised at most once for the whole list, so several gifts short of coins lead to
    // a single alert, after all of them have been tried.
    if (coinsShort) ElementsUpgradeView::OpenCoinsShortAlert();
    EventManager::PageToldPage(LAYERS::ElementUpgradePanel, LAYERS::ElementPanel, true, packId);
}

}  // namespace game
