// The dialogue records of the role dialogues, delivered as content with the label "DialogueRole": the
// scenes a role plays to the player at the moments of a business event, each a list of sentence
// groups typed one per tap. Picture and music fields hold content keys. JSON keys are the member
// names, enumerations integers.
#pragma once

#include "game/Roles/RoleDialogueScene.h"

#include "engine/json/JsonRecord.h"

#include <string>
#include <vector>

namespace game {

// One step of a scene: the localisation key of its text, and the pictures from this step on (empty
// keeps the current one).
struct RoleSentences {
    std::string sentences;
    std::string RoleIllustration;
    std::string Background;
};
ENGINE_JSON_RECORD(RoleSentences, sentences, RoleIllustration, Background)

struct SceneDialogueItem {
    std::string SceneDesc;
    bool IsOnce = false;
    RoleDialogueScene sceneType = RoleDialogueScene::BizEventStart;
    std::string RoleIllustration;
    std::string Background;
    std::string Avatar;
    std::string BGM;  // an audio clip key; empty keeps the music playing
    std::vector<RoleSentences> sentenceGroups;
    // The day group a BizEventDayComplete scene follows (from 0); -1 for the other occasions.
    int Order = -1;
};
ENGINE_JSON_RECORD(SceneDialogueItem, SceneDesc, IsOnce, sceneType, RoleIllustration, Background, Avatar, BGM,
                   sentenceGroups, Order)

struct DialogueSO {
    std::string Id;
    std::string Name;  // shown as it stands
    std::string Description;
    std::string Avatar;
    std::vector<SceneDialogueItem> SceneDialogues;
};
ENGINE_JSON_RECORD(DialogueSO, Id, Name, Description, Avatar, SceneDialogues)

// A role's dialogue skin (a template of the dialogue screen); a content type the game does not load.
struct RoleDialogueSkinSO {
    std::string RoleSkinId;
    std::string RoleSkinName;
    std::string RoleSkinDesc;
    std::string RoleSkinTemplate;  // a template key
};
ENGINE_JSON_RECORD(RoleDialogueSkinSO, RoleSkinId, RoleSkinName, RoleSkinDesc, RoleSkinTemplate)

}  // namespace game
