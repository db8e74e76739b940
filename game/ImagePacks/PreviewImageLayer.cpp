/*
 * Shows one package resource in a media frame and keeps a favourite flag that is reported through
 * onFavChanged. PreviewImage stores the resource's position and the callback, hides the top bar
 * and hands the item to the frame. Taps arrive through OnPointerClick and OnTapAt, while the
 * button pair is wired in Start. OnDisable stops the video and gives the top bar back, whichever
 * way the layer was closed. Build creates the layout in code and fills in the references the other
 * methods use.
 */
#include "game/ImagePacks/PreviewImageLayer.h"
#include "game/ChapterPackages/MediaFrameBuilder.h"

#include "game/ChapterPackages/ImageFrame.h"
#include "game/Audio/Audio.h"
#include "game/ImagePacks/CharacterPageScreens.h"
#include "game/Roles/LikeView.h"
#include "game/UI/Buttons/ButtonFav.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Widgets/RawImageFitter.h"
#include "game/UI/Layers/ScreenLayout.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

#include <fmt/format.h>

namespace game {

void PreviewImageLayer::Start() {
    if (engine::Button* close = btnClose.get())
        close->onClick().AddListener(engine::Bind<&PreviewImageLayer::Close>(this));
    // favWired_ keeps the two actions from being assigned twice. They capture a Ref instead of
    // this, so a click after the layer is gone does nothing.
    if (ButtonFav* fav = btnFav.get(); fav && !favWired_) {
        favWired_ = true;
        engine::Ref<PreviewImageLayer> self(this);
        fav->OnClickFavAction = [self] {
            if (PreviewImageLayer* layer = self.get()) layer->OnClickFav();
        };
        fav->OnClickUnFavAction = [self] {
            if (PreviewImageLayer* layer = self.get()) layer->OnClickUnFav();
        };
    }
}

void PreviewImageLayer::OnClickFav() {
    isFav_ = true;
    if (onFavChanged) onFavChanged(isFav_);
    UpdateUI();
}

void PreviewImageLayer::OnClickUnFav() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->normalClickAudio);
    isFav_ = false;
    if (onFavChanged) onFavChanged(isFav_);
    UpdateUI();
}

// Flips the flag without needing btnFav, so it also works while PreviewImage keeps that button
// hidden.
void PreviewImageLayer::OnDoubleClickImage() {
    if (Audio* audio = Audio::Instance()) audio->Play(audio->normalClickAudio);
    isFav_ = !isFav_;
    UpdateUI();
    if (onFavChanged) onFavChanged(isFav_);
}

// The time is stored after a double tap too, so a third quick tap pairs with the second: taps at
// 10.0, 10.2 and 10.4 toggle twice and end where they began. The starting value of -1000 keeps the
// first tap from counting as a double one.
void PreviewImageLayer::OnTapAt(double now) {
    if (now - lastClickTime <= doubleClickThreshold) OnDoubleClickImage();
    lastClickTime = now;
}

void PreviewImageLayer::OnPointerClick(engine::PointerEventData&) {
    OnTapAt(engine::Time::time());
}

void PreviewImageLayer::OnDisable() {
    // A video left playing behind a hidden preview would keep decoding.
    if (ImageFrame* frame = imageFrame.get()) frame->StopVideo();
    // The flag is cleared before the bar is shown, so a later disable without a new preview leaves
    // the bar alone.
    if (restoreTopPanel_) {
        restoreTopPanel_ = false;
        if (TopPanel* top = TopPanel::Existing()) top->Show();
    }
}

void PreviewImageLayer::SetDefaultBg() {
    if (ImageFrame* frame = imageFrame.get()) frame->ResetTextureToDefault();
}

// Leaves isFav_ as it is, so an opener that knows the state has to call SetIsFav first; UpdateUI
// then passes it to the button.
void PreviewImageLayer::PreviewImage(const ImgPackageItem& data, const std::string& packageId,
                                     int chapterIndex, int resIndex, std::function<void(bool)> favChanged) {
    packageId_ = packageId;
    chapterIndex_ = chapterIndex;
    resIndex_ = resIndex;
    if (LikeView* like = likeView.get())
        like->SetRoleLevelCharLikeCountInfo(packageId, chapterIndex, resIndex, LikeType::LevelChar);
    if (ImageFrame* frame = imageFrame.get()) frame->SetAutoPlayVideo(true);
    Current_ResourceComeType = ResourceComeType::Package;
    if (TopPanel* top = TopPanel::Existing()) {
        // Only ever set here, not cleared: when a second resource is previewed while the layer is
        // open, the bar is already hidden, and overwriting the flag with false would lose the need
        // to restore it.
        if (top->IsShowing()) restoreTopPanel_ = true;
        top->Hide();
    }
    Current_ImgPackageItem = data;
    if (ButtonFav* fav = btnFav.get()) fav->gameObject()->SetActive(false);
    onFavChanged = std::move(favChanged);
    engine::Debug::Log(fmt::format("[PreviewImageLayer] 预览资源：{0}，章节：{1}，位置：{2}", data.Id,
                                   chapterIndex, resIndex));
    UpdateUI();
    // Comes after UpdateUI, which activates the frame, so the item reaches an active object with
    // autoplay already switched on.
    if (ImageFrame* frame = imageFrame.get()) frame->SetImagePackItem(data);
}

void PreviewImageLayer::UpdateUI() {
    if (ButtonFav* fav = btnFav.get()) fav->SetFavState(isFav_);
    if (ImageFrame* frame = imageFrame.get()) frame->gameObject()->SetActive(true);
}

// Does no clean-up of its own; the video and the top bar are handled in OnDisable.
void PreviewImageLayer::Close() {
    if (Pages* pages = Pages::Instance()) pages->Hide(LAYERS::PREVIEW_IMAGE);
}

// Reuses a PreviewImageLayer already on the screen object. btnFav is not created here, which is
// why its uses check for null.
PreviewImageLayer* PreviewImageLayer::Build(engine::Transform* screen) {
    auto* layer = screen->gameObject()->GetComponent<PreviewImageLayer>();
    if (!layer) layer = screen->gameObject()->AddComponent<PreviewImageLayer>();
    layer->showTransition = ShowTransition::FadeIn;
    // A black backdrop under the medium; it keeps taps from the screens below.
    screen_layout::DimBackground(screen, 1.0f, false);
    engine::Transform* content = screen_layout::Content(screen);
    engine::RectTransform* rect = engine::UIFactory::CreateStretched("ImageFrame", content);
    layer->imageFrame = AddMediaFrame(rect->gameObject(), {.reveal = true,
                                                           .aspectFitter = true,
                                                           .fit = RawImageFitter::FitMode::WidthControlsHeight});
    engine::Button* close = engine::UIFactory::CreateButton("CloseButton", content, "UI/Close", "", {84, 84});
    close->SetTransition(engine::Selectable::Transition::Scale);
    if (auto* r = close->gameObject()->GetComponent<engine::RectTransform>()) {
        // Anchor and pivot share the top right corner, so the offset places the button 28 units in
        // from the right and 60 down.
        r->SetAnchors({1, 1}, {1, 1});
        r->SetPivot({1, 1});
        r->SetAnchoredPosition({-28, -60});
    }
    layer->btnClose = close;
    // The resource's like counter at the bottom right.
    LikeView* like = BuildLikeView(content, {0, 0});
    if (auto* r = like->gameObject()->GetComponent<engine::RectTransform>()) {
        r->SetAnchors({1, 0}, {1, 0});
        r->SetPivot({1, 0});
        r->SetAnchoredPosition({-28, 60});
    }
    layer->likeView = like;
    return layer;
}

}  // namespace game
