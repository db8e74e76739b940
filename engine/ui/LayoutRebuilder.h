// Runs layout over a tree: per axis, layout inputs bottom-up (children before parents), then the
// controllers top-down (parents set children's sizes before the children lay out their own children).
// Horizontal first, so that heights (wrapped text) can depend on widths.
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    // Rectangles synced with their parents and every layout controller below `root` applied.
    static void UpdateTree(RectTransform* root);
    // Lays out the subtree of `rect` now (as the game calls after filling a list).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Layout runs every canvas update; this only exists for callers written against a dirty-marking API.
    static void MarkLayoutForRebuild(RectTransform*) {}
};

}  // namespace engine
