// The like counter of an illustration or of a chapter picture: a button that counts up with a press
// animation, a floating "+1" and the click sound, the count shown with the locale's digit grouping and
// saved with the player's record of the picture (where there is none, nothing is kept).
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace game {

enum class LikeType : std::int32_t { Illustration = 0, LevelChar = 1 };

class LikeView : public engine::ComponentBase<LikeView> {
  public:
    engine::Ref<engine::Button> btnLike;
    engine::Ref<engine::Text> txtLikeCount;
    engine::Ref<engine::Transform> popTextRoot;
    engine::Ref<engine::Text> popTextTemplate;
    float clickScale = 0.85f;
    float btnAnimDuration = 0.12f;
    float popUpDuration = 0.8f;
    glm::vec2 popOffset{0, 80};
    std::string RoleId;
    std::string Id;
    int SubLevel = 0;
    int CharIndex = 0;
    game::LikeType LikeType = game::LikeType::Illustration;

    void SetRoleIllustrationLikeCountInfo(const std::string& roleId, const std::string& id,
                                          game::LikeType likeType);
    void SetRoleLevelCharLikeCountInfo(const std::string& roleId, int subLevel, int charIndex,
                                       game::LikeType likeType);
    void OnClickLikeBtn();
    void SetLikeCount(std::int64_t count);
    [[nodiscard]] std::int64_t GetCurrentLike() const { return _likeCount; }
    void ClearLike();

    // "{0:N0}" in the current locale.
    [[nodiscard]] static std::string FormatCount(std::int64_t count);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void RefreshCountText();
    void PlayButtonAnim();
    void SpawnPopText();
    void Save();

    std::int64_t _likeCount = 0;
};

}  // namespace game
