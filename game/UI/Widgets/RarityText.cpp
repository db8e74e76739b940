/*
 * Each frame compares the label's text with the last rarity stored and, when they differ, stores
 * the new text and recolours the label.
 */
#include "game/UI/Widgets/RarityText.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Text.h"

namespace game {

void RarityText::Awake() {
    if (!textComponent) textComponent = gameObject()->GetComponent<engine::Text>();
}

void RarityText::Update() {
    engine::Text* label = textComponent.get();
    if (!label || label->text() == rarity) return;
    engine::Debug::Log("[RarityText] rarity changed from " + rarity + " to " + label->text());
    // Stored before Apply, which picks the colours from it; it also makes the next frame's
    // comparison equal.
    rarity = label->text();
    Apply();
}

void RarityText::Apply() {
    engine::Text* label = textComponent.get();
    if (!label) return;
    label->SetText(rarity);
    engine::Debug::Log("[RarityText] GetColor32ForRarity called with rarity: " + rarity);
    const bool sr = rarity == "SR";
    const bool ssr = rarity == "SSR";
    // The match is exact: a text other than "SR" or "SSR" takes the R colours.
    label->SetColor(ssr ? ColorSSR : sr ? ColorSR : ColorR);
    label->SetOutlineColor(ssr ? ColorOutlineSSR : sr ? ColorOutlineSR : ColorOutlineR);
}

}  // namespace game
