#include "game/ImagePacks/CharResMainTabView.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/UI/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace game {

void CharResMainTabView::LoadData(const ImagePackGameModel& pack, Rarity) {
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content() || !rowTemplate.get() || !cellTemplate.get()) return;
    const int version = ++version_;
    packId_ = pack.Id.value_or("");
    engine::Transform* content = scroll->content();
    for (int i = content->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(content->GetChild(i)->gameObject());
    const std::vector<std::string> unlockedIds = ImagePackGameController::GetUnlockedResId(packId_);
    const std::set<std::string> unlocked(unlockedIds.begin(), unlockedIds.end());
    const int chapters = pack.ChapterCount();
    engine::Ref<CharResMainTabView> self(this);
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        engine::GameObject* row = engine::Instantiate(rowTemplate.get(), content);
        row->SetName(fmt::format("Chapter_{0}", chapter));
        row->SetActive(true);
        if (engine::Transform* title = row->transform()->Find("Title"))
            if (auto* text = title->gameObject()->GetComponent<engine::Text>())
                text->SetText(fmt::format("{0} {1}", LocaleManager::Text("CharResChapter"), chapter));
        engine::Transform* cells = row->transform()->Find("Cells");
        if (!cells) continue;
        const int resources = pack.SubLevelRes && chapter <= static_cast<int>(pack.SubLevelRes->size())
                                  ? (*pack.SubLevelRes)[static_cast<size_t>(chapter - 1)]
                                  : 0;
        for (int item = 0; item <= resources; ++item) {
            engine::GameObject* cell = engine::Instantiate(cellTemplate.get(), cells);
            cell->SetName(fmt::format("{0}_{1}", chapter, item));
            cell->SetActive(true);
            const bool open = unlocked.count(fmt::format("{0}_{1}", chapter, item)) > 0;
            if (engine::Transform* lock = cell->transform()->Find("Lock"))
                lock->gameObject()->SetActive(!open);
            if (!open) continue;
            if (auto* button = cell->GetComponent<engine::Button>())
                button->onClick().AddListener([self, chapter, item] {
                    if (CharResMainTabView* view = self.get()) view->OpenPreview(chapter, item);
                });
            ImageFrame* frame = cell->GetComponentInChildren<ImageFrame>(true);
            if (!frame) continue;
            engine::Ref<ImageFrame> frameRef(frame);
            auto show = [self, frameRef, version](bool ok, const std::optional<ImgPackageItem>& media) {
                CharResMainTabView* view = self.get();
                ImageFrame* f = frameRef.get();
                if (!ok || !media || !view || !f || view->version_ != version) return;
                f->SetImagePackItem(*media);
            };
            if (item == 0)
                ImagePackGameController::GetChapterCover(packId_, chapter - 1, show);
            else
                ImagePackGameController::GetChapterItem(packId_, chapter - 1, item - 1, show);
        }
    }
}

void CharResMainTabView::OpenPreview(int subLevel, int resIndex) const {
    Pages* pages = Pages::Instance();
    if (!pages || packId_.empty()) return;
    const std::string pack = packId_;
    pages->Open(LAYERS::PreviewPanel, true, false, {}, [pack, subLevel, resIndex](engine::Transform* screen) {
        if (auto* view =
                screen ? screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true) : nullptr)
            view->SetImagePackId(pack, subLevel, resIndex);
    });
}

}  // namespace game
