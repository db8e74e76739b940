// Runs layout over a tree: per axis, layout inputs bottom-up (children before parents), then the
// controllers top-down (parents set children's sizes before the children lay out their own children).
// Horizontal first, so that heights (wrapped text) can depend on widths.
// A canvas runs it only when something the layout reads changed: a rectangle, a graphic's content, a
// layout component's setting (each marks the layout dirty) or the hierarchy (activation, components,
// parents, sibling order).
#pragma once

#include <cstdint>

namespace engine {

class RectTransform;

class LayoutRebuilder {
  public:
    // Rectangles synced with their parents and every layout controller below `root` applied.
    static void UpdateTree(RectTransform* root);
    // Lays out the subtree of `rect` now (as the game calls after filling a list).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Runs UpdateTree unless nothing the layout reads changed since `seen` (the caller's revision of its
    // last run), and brings `seen` up to date.
    static void UpdateTreeIfChanged(RectTransform* root, std::uint64_t& seen);
    // What a layout input's setter calls.
    static void MarkLayoutDirty() { ++revision_; }
    static void MarkLayoutForRebuild(RectTransform*) { MarkLayoutDirty(); }
    // Changes with every layout input and every change of the hierarchy.
    static std::uint64_t revision();

  private:
    static inline std::uint64_t revision_ = 1;
};

}  // namespace engine
