// A media frame as the screens build it (raw image, the engine's video player, VPlayer, ImageFrame on
// one object, and a loader object), plus a generated test clip on disk.
#pragma once

#include "game/ChapterPackages/ImageFrame.h"
#include "game/ChapterPackages/VPlayer.h"
#include "game/UI/Widgets/RawImageFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/TestClip.h"
#include "tests/support/RuntimeFixture.h"

#include <string>

namespace testing_support {

class MediaFrameTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        clipPath_ = (media_.path() / "intro.mp4").string();
        WriteTestClip(clipPath_, TwoPhaseClip());
        go_ = engine::GameObject::Create("Image Frame");
        go_->AddComponent<engine::RectTransform>();
        raw_ = go_->AddComponent<engine::RawImage>();
        decoder_ = go_->AddComponent<engine::VideoPlayer>();
        vplayer_ = go_->AddComponent<game::VPlayer>();
        go_->AddComponent<game::RawImageFitter>();
        frame_ = go_->AddComponent<game::ImageFrame>();
        loader_ = engine::GameObject::Create("Loader", go_->transform());
        frame_->loader = loader_;
        frame_->textureDefault = defaultTexture_;
        frame_->textureDefault->SetName("default");
    }
    // Steps frames until the task completes (a few frames of loading and preparing at most).
    template <class T>
    void Finish(const engine::Task<T>& task, int maxFrames = 30) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) StepFrames(1);
        ASSERT_TRUE(task.IsCompleted());
    }
    // Steps frames until the frame has read the pictures asked for (on a worker thread), then one more.
    void ReadPictures() {
        ASSERT_TRUE(engine::Runtime::PumpUntil([this] { return !frame_->IsReadingPicture(); }, 5.0));
        StepFrames(1);
    }
    // The top colour of what the raw image shows (texture rows run bottom-up).
    engine::Color ShownTop() const {
        auto* tex = dynamic_cast<engine::Texture2D*>(raw_->texture());
        return tex ? tex->GetPixel(tex->width() / 2, tex->height() - 3) : engine::Color(0, 0, 0, 0);
    }

    TempDir media_{"media"};
    std::string clipPath_;
    std::shared_ptr<engine::Texture2D> defaultTexture_ = std::make_shared<engine::Texture2D>(2, 2);
    engine::GameObject* go_ = nullptr;
    engine::GameObject* loader_ = nullptr;
    engine::RawImage* raw_ = nullptr;
    engine::VideoPlayer* decoder_ = nullptr;
    game::VPlayer* vplayer_ = nullptr;
    game::ImageFrame* frame_ = nullptr;
};

inline bool IsRed(const engine::Color& c) {
    return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f;
}
inline bool IsBlue(const engine::Color& c) {
    return c.b > 0.8f && c.r < 0.2f && c.g < 0.2f;
}

}  // namespace testing_support
