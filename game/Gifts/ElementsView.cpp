/*
 * Builds a scrollable grid of gift cards in a coroutine that can be cancelled. Enabling cuts the
 * gift ids into rows, readies enough row objects under the scroll content, then fills and shows
 * them, the first few together and the rest one after another. The token of the current build is
 * handed down to each step, so cancelling its source ends the work still waiting.
 */
#include "game/Gifts/ElementsView.h"

#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementsUnitView.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <fmt/format.h>

namespace game {

void ElementsView::OnEnable() {
    InitElementsView();
}

void ElementsView::OnDisable() {
    CancelInitialization();
}

void ElementsView::InitElementsView() {
    // The earlier build is cancelled first because both builds would fill the same reused row
    // objects.
    CancelInitialization();
    _initializationCts = std::make_shared<engine::CancellationTokenSource>();
    _build = RunBuild(_initializationCts->Token());
}

void ElementsView::CancelInitialization() {
    if (_initializationCts) _initializationCts->Cancel();
    _initializationCts.reset();
}

// Errors of a build end here. Cancellation is a normal way to finish and stays silent, while other
// standard exceptions are logged, so whoever waits on _build does not receive them.
engine::Task<void> ElementsView::RunBuild(engine::CancellationToken token) {
    try {
        auto build = InitializeElementsView(token);
        co_await build;
    } catch (const engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[ElementsView] ") + e.what());
    }
}

std::vector<ElementsView::Row> ElementsView::BuildElementRows() const {
    std::vector<Row> rows;
    const std::map<std::string, std::vector<int>> groups = ElementController::GetAllElementIdsByGroup();
    // At least one card per row: a step of zero would keep the loop below at the same start
    // forever.
    const size_t perRow = static_cast<size_t>(std::max(1, ElementsUnitCount));
    // The fixed name order puts unlocked gifts first, and each group starts on a fresh row. With 4
    // per row, 5 unlocked and 3 locked gifts give rows of 4, 1 and 3.
    for (const char* name : {"unlocked", "locked"}) {
        auto it = groups.find(name);
        if (it == groups.end()) continue;
        const std::vector<int>& ids = it->second;
        for (size_t start = 0; start < ids.size(); start += perRow) {
            Row row;
            for (size_t i = start; i < std::min(ids.size(), start + perRow); ++i)
                row.push_back(ElementController::GetElementDetail(ids[i], false));
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<ElementsUnitView*> ElementsView::PrepareElementsUnits(int requiredCount) {
    std::vector<ElementsUnitView*> units;
    engine::ScrollRect* scroll = elementsUnitContainer.get();
    engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return units;
    // Everything is hidden first, so rows left over from a longer list do not stay on screen.
    for (int i = 0; i < content->childCount(); ++i) content->GetChild(i)->gameObject()->SetActive(false);
    if (engine::GameObject* prefab = elementsUnitPrefab.get()) {
        // The pool only grows: with 3 children and 5 required, two are instantiated. Without a
        // prefab the result can be shorter than requiredCount, which is why callers also check its
        // size.
        while (content->childCount() < requiredCount) {
            engine::GameObject* row = engine::Instantiate(prefab, content);
            row->SetActive(false);
        }
    }
    for (int i = 0; i < requiredCount && i < content->childCount(); ++i) {
        auto* unit = content->GetChild(i)->gameObject()->GetComponent<ElementsUnitView>();
        if (!unit) engine::Debug::LogError(fmt::format("礼物行缺少 {0}，索引: {1}", "ElementsUnitView", i));
        // A missing component is pushed as null so that index i still belongs to data row i;
        // InitializeAndShowRow skips the null.
        units.push_back(unit);
    }
    return units;
}

engine::Task<void> ElementsView::InitializeAndShowRow(ElementsUnitView* elementsUnit, Row elementData,
                                                      engine::CancellationToken token) {
    if (!elementsUnit) co_return;
    // The row object may be gone by the time the awaits below resume, so the reference is asked
    // again instead of using the raw pointer.
    engine::Ref<ElementsUnitView> unit = elementsUnit;
    auto init = elementsUnit->InitElementsView(std::move(elementData), token);
    co_await init;
    // Checked before activation, so a row whose build was cancelled while it was being filled
    // stays hidden.
    token.ThrowIfCancellationRequested();
    if (!unit.get()) co_return;
    unit->gameObject()->SetActive(true);
    auto show = unit->ShowElementViews(token);
    co_await show;
}

engine::Task<void> ElementsView::InitializeElementsView(engine::CancellationToken token) {
    std::vector<Row> rows = BuildElementRows();
    std::vector<ElementsUnitView*> units = PrepareElementsUnits(static_cast<int>(rows.size()));
    std::vector<engine::Ref<ElementsUnitView>> refs(units.begin(), units.end());
    const size_t first = std::min(rows.size(), static_cast<size_t>(InitialVisibleRowCount));
    std::vector<engine::Task<void>> together;
    for (size_t i = 0; i < first && i < refs.size(); ++i)
        together.push_back(InitializeAndShowRow(refs[i].get(), rows[i], token));
    auto firstRows = engine::WhenAll(std::move(together));
    co_await firstRows;
    // With 5 rows, 0 and 1 were awaited together above; 2, 3 and 4 follow here, each after a
    // frame's wait, which spreads the cost of filling cards.
    for (size_t i = first; i < rows.size() && i < refs.size(); ++i) {
        auto frame = engine::NextFrame(token);
        co_await frame;
        auto row = InitializeAndShowRow(refs[i].get(), rows[i], token);
        co_await row;
    }
}

}  // namespace game
