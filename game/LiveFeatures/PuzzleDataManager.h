// The jigsaw puzzle's state, kept in memory and saved whole under "PuzzleData" after every change.
// A placement and a finished picture are each one change with one save, so a stop never leaves the
// tiles, the tray, the fragments and the level apart. Main thread only.
#pragma once

#include "game/Core/LocalKeyData.h"
#include "game/Core/SaveRecords.h"
#include "game/LiveFeatures/PuzzleData.h"

#include <vector>

namespace game {

class PuzzleDataManager {
  public:
    PuzzleDataManager() = delete;

    // Covered by the claim journals: an advert's fragments are paid inside a grant's claim.
    static constexpr const char* kSaveKey = LocalUserSGFKey::PuzzleData_SGFkey;
    // The rewarded advert's grant of fragments (its data: how many).
    static constexpr const char* kAdvertGrantKind = "PuzzleFragments";
    static constexpr int kPieces = 9;
    static constexpr int kTraySlots = 3;

    // The record in memory (read by Init).
    [[nodiscard]] static PuzzleData& puzzleData();
    // Reads the record; a missing or unusable one is replaced by a new one, saved.
    static void Init();
    // Picture 1, no fragments, every tile and a new tray; saved.
    static void InitData();
    // Every tile 0 to 8 in order; saved.
    static bool InitUpData();
    // Three distinct random pieces (a shuffle of 0 to 8 from the engine's random source); saved.
    static bool InitBottomData();
    static bool RemoveUpItem(int value);
    static bool UpBottomData(std::vector<int> ints);
    // Adds fragments (negative spends); a spend below 0 is refused. False when refused or not saved.
    static bool UpcurrentPuzzleNum(int value);
    // Registers the advert grant's kind: its data's fragments added in the grant's claim.
    static void RegisterAdvertGrant();
    // Marks the current picture done, moves to the next and appends its entry; saved.
    static bool UpdatecurrentLevel();
    // Marks the current picture done, without saving.
    static void SetDoneLevel();

    // One placed piece: a fragment spent, the tile gone and the tray as given, in one save. Refused
    // (false, nothing changed) without a fragment or when the tile is not covering any more.
    static bool PlacePiece(int number, std::vector<int> tray);
    // The last piece of a picture: its fragment spent, the picture done, the next one begun with every
    // tile and a new tray, in one save. Refused like PlacePiece.
    static bool CompletePicture(int number);

    // Writes the record; false (logged) when it was not written.
    static bool Save();
    // Forgets what was read (tests).
    static void Reset();

  private:
    static std::vector<int> ShuffledTray();
    static inline CachedSaveRecord<PuzzleData> record_;
};

}  // namespace game
