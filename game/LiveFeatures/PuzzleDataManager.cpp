/*
 * Changes are made to one in-memory record, which is then written out whole. The first access
 * loads it or builds a new one, and the methods edit it through the reference from puzzleData().
 * Spending, placing and level changes put the old values back when the write fails, so false means
 * nothing changed. The plain list setters keep their edit in memory and report the failure.
 */
#include "game/LiveFeatures/PuzzleDataManager.h"

#include "game/Store/RewardedAdGrants.h"

#include "engine/core/Random.h"
#include "engine/log/Debug.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <string>

namespace game {

namespace {

// Both index lists stay empty here, so the caller has to fill them before the board can be played.
PuzzleData Fresh() {
    PuzzleData data;
    data.currentLevel = 1;
    data.levels.push_back({1, 1, false, false});
    data.currentPuzzleNum = 0;
    return data;
}

std::vector<int> AllTiles() {
    std::vector<int> tiles(PuzzleDataManager::kPieces);
    std::iota(tiles.begin(), tiles.end(), 0);
    return tiles;
}

}  // namespace

PuzzleData& PuzzleDataManager::puzzleData() {
    return record_.Get([] {
        std::string problem;
        std::optional<PuzzleData> stored = SaveRecords::Load<PuzzleData>(kSaveKey, &problem);
        if (!problem.empty()) engine::Debug::LogError("[PuzzleDataManager] PuzzleData unusable: " + problem);
        if (stored && !stored->levels.empty()) return std::move(*stored);
        PuzzleData fresh = Fresh();
        fresh.upIndex = AllTiles();
        fresh.buttomIndex = ShuffledTray();
        // Save() would call puzzleData() again from inside this loader, so the write goes straight
        // to SaveRecords. For a protected key the write is skipped and the new record lives in
        // memory.
        if (!SaveRecords::IsProtected(StorageType::SaveStore, kSaveKey))
            (void)SaveRecords::Save(kSaveKey, fresh);
        return fresh;
    });
}

void PuzzleDataManager::Init() {
    (void)puzzleData();
}

void PuzzleDataManager::InitData() {
    PuzzleData& data = puzzleData();
    data = Fresh();
    InitUpData();
    InitBottomData();
}

std::vector<int> PuzzleDataManager::ShuffledTray() {
    std::vector<int> all = AllTiles();
    // Position i swaps with itself or a later one, so no number is lost or doubled. Range has to
    // exclude its upper bound, because all[9] does not exist. If i = 0 draws 4, the list starts 4,
    // 1, 2, 3, 0.
    for (int i = 0; i < kPieces; ++i) std::swap(all[i], all[engine::Random::Range(i, kPieces)]);
    all.resize(kTraySlots);
    return all;
}

bool PuzzleDataManager::InitUpData() {
    puzzleData().upIndex = AllTiles();
    return Save();
}

bool PuzzleDataManager::InitBottomData() {
    puzzleData().buttomIndex = ShuffledTray();
    return Save();
}

bool PuzzleDataManager::RemoveUpItem(int value) {
    std::vector<int>& up = puzzleData().upIndex;
    std::erase(up, value);
    return Save();
}

bool PuzzleDataManager::UpBottomData(std::vector<int> ints) {
    puzzleData().buttomIndex = std::move(ints);
    return Save();
}

bool PuzzleDataManager::UpcurrentPuzzleNum(int value) {
    PuzzleData& data = puzzleData();
    if (data.currentPuzzleNum + value < 0) return false;
    data.currentPuzzleNum += value;
    if (Save()) return true;
    data.currentPuzzleNum -= value;
    return false;
}

void PuzzleDataManager::RegisterAdvertGrant() {
    RewardedAdGrants::RegisterKind(kAdvertGrantKind, [](const std::string& data, std::string&) {
        int fragments = 0;
        const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), fragments);
        // The whole text must be one positive number: "5" passes, while "5x" stops before its end
        // and "0", "-5", an empty text or an overflowing number are refused.
        if (error != std::errc() || end != data.data() + data.size() || fragments <= 0) {
            engine::Debug::LogError("[PuzzleDataManager] The advert's fragments cannot be read: " + data);
            return RewardedAdGrants::Paid::Nothing;
        }
        return UpcurrentPuzzleNum(fragments) ? RewardedAdGrants::Paid::Paid : RewardedAdGrants::Paid::NotSaved;
    });
}

void PuzzleDataManager::SetDoneLevel() {
    PuzzleData& data = puzzleData();
    for (PuzzleData::LevelData& level : data.levels)
        if (level.levelID == data.currentLevel) level.IsDone = true;
}

bool PuzzleDataManager::UpdatecurrentLevel() {
    PuzzleData& data = puzzleData();
    const PuzzleData before = data;
    // The done mark goes by currentLevel, so it must come before the increment: at level 4, entry
    // 4 is marked and entry {5, 5} is appended.
    SetDoneLevel();
    ++data.currentLevel;
    data.levels.push_back({data.currentLevel, data.currentLevel, false, false});
    if (Save()) return true;
    data = before;
    return false;
}

bool PuzzleDataManager::PlacePiece(int number, std::vector<int> tray) {
    PuzzleData& data = puzzleData();
    if (data.currentPuzzleNum <= 0) return false;
    if (std::find(data.upIndex.begin(), data.upIndex.end(), number) == data.upIndex.end()) return false;
    const PuzzleData before = data;
    --data.currentPuzzleNum;
    std::erase(data.upIndex, number);
    data.buttomIndex = std::move(tray);
    if (Save()) return true;
    data = before;
    return false;
}

// Every tile is put back whatever was left, so the caller must first know that this number is the
// last one covering the picture.
bool PuzzleDataManager::CompletePicture(int number) {
    PuzzleData& data = puzzleData();
    if (data.currentPuzzleNum <= 0) return false;
    if (std::find(data.upIndex.begin(), data.upIndex.end(), number) == data.upIndex.end()) return false;
    const PuzzleData before = data;
    --data.currentPuzzleNum;
    SetDoneLevel();
    ++data.currentLevel;
    data.levels.push_back({data.currentLevel, data.currentLevel, false, false});
    data.upIndex = AllTiles();
    data.buttomIndex = ShuffledTray();
    if (Save()) return true;
    data = before;
    return false;
}

bool PuzzleDataManager::Save() {
    if (SaveRecords::Save(kSaveKey, puzzleData())) return true;
    engine::Debug::LogError("[PuzzleDataManager] PuzzleData was not saved");
    return false;
}

void PuzzleDataManager::Reset() {
    record_.Reset();
}

}  // namespace game
