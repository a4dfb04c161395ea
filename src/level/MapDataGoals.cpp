// The level record's two text fields: the collect goals ("collect_data")
// and the goal-mode parameters ("map_mode").
#include <algorithm>
#include <optional>

#include "level/LevelText.h"
#include "level/MapData.h"

namespace game {
namespace {

using LT = LevelText;

constexpr std::string_view kReadWhere = "MapData.MapData";
constexpr std::string_view kWriteWhere = "MapData.GetParamJsonFormat";
constexpr int kMaxKeepShow = 81;

// The value after a part's leading word and its one separator character;
// nullopt (logged) when the part stops before it.
std::optional<int> PartValue(std::string_view part, size_t wordLength) {
    // Only the length is tested, and the separator may be any character. "Direction:" has 10
    // characters, 9 + 1, and so has no value; "Direction:2" has one.
    if (part.size() <= wordLength + 1) {
        LT::Reject(kReadWhere, "map_mode part " + LT::Quote(part) + " has no value, ignored");
        return std::nullopt;
    }
    return LT::ReadInt(part.substr(wordLength + 1), kReadWhere);
}

// Weights missing from the part keep their values: on the default 33/33/34, "Prob:50/50" sets the
// first two and leaves the third at 34.
template <size_t N>
void ReadWeights(std::string_view part, size_t wordLength, std::array<int, N>& weights) {
    if (part.size() <= wordLength + 1) {
        LT::Reject(kReadWhere, "map_mode part " + LT::Quote(part) + " has no weights, ignored");
        return;
    }
    const auto values = LT::Split(part.substr(wordLength + 1), '/');
    if (values.size() > N)
        LT::Reject(kReadWhere, "map_mode part " + LT::Quote(part) + " holds more than " + std::to_string(N) +
                                   " weights, the rest are ignored");
    for (size_t i = 0; i < values.size() && i < N; ++i)
        weights[i] = LT::ClampWeight(LT::ReadInt(values[i], kReadWhere), kReadWhere);
}

// Writes all N weights, zeros included, because the reader assigns them by position.
template <size_t N>
std::string JoinWeights(const std::array<int, N>& weights) {
    std::string text;
    for (size_t i = 0; i < N; ++i) text += (i > 0 ? "/" : "") + std::to_string(LT::ClampWeight(weights[i], kWriteWhere));
    return text;
}

// The reader and the writer both ask this, so the parameters written for a goal are accepted again
// under the same goal.
bool BringsDown(GoalTarget goal) { return goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker; }

}  // namespace

void MapData::ReadCollectData(std::string_view text) {
    const auto entries = LT::Split(text, ',');
    // The position in the text picks the slot, and an empty or rejected entry still uses its slot
    // up: "N1:5,,J:3" fills slots 0 and 2.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        if (entry.empty()) continue;  // a trailing comma
        if (i >= collectBlocks.size()) {
            LT::Reject(kReadWhere, "collect goal " + LT::Quote(entry) + " is past the 4 goal slots, ignored");
            continue;
        }
        const auto parts = LT::Split(entry, ':');
        if (parts.size() != 2 || parts[0].empty()) {
            LT::Reject(kReadWhere, "collect goal " + LT::Quote(entry) + " is not token:count, the slot stays empty");
            continue;
        }
        if (MapDataCollectBlock::GetCollectBlockTypeFromString(parts[0]) == CollectBlockType::Null) {
            LT::Reject(kReadWhere, "collect goal " + LT::Quote(entry) + " names no goal kind, the slot stays empty");
            continue;
        }
        int count = LT::ReadInt(parts[1], kReadWhere);
        if (count < 0) {
            LT::Reject(kReadWhere, "collect goal " + LT::Quote(entry) + " has a negative count, read as 0");
            count = 0;
        }
        // The token is kept as text because its kind is less exact: "O2.1" and "O2.2" are both
        // Crunky but have to be written back as they were.
        collectBlocks[i] = MapDataCollectBlock{std::string(parts[0]), count};
    }
}

// The target has to be set before this call, since it decides which parts are accepted. Fields
// without a part in the text keep their values.
void MapData::ReadMapMode(std::string_view text) {
    for (std::string_view part : LT::Split(text, ','))
        if (!part.empty()) ApplyMapModePart(part);  // the writer ends "ReducingMoveCount:n" with a comma
}

void MapData::ApplyMapModePart(std::string_view part) {
    // This part is accepted under every goal. The number passed along with each part is the length
    // of its leading word, here 17.
    if (LT::StartsWith(part, "ReducingMoveCount")) {
        if (const auto v = PartValue(part, 17)) {
            reducingMoveCount = std::max(0, *v);
            if (*v < 0) LT::Reject(kReadWhere, "ReducingMoveCount " + std::to_string(*v) + " read as 0");
        }
    } else if (BringsDown(target) && LT::StartsWith(part, "KeepShow")) {
        if (const auto v = PartValue(part, 8)) {
            // "KeepShow:100" is stored as 81 and logged.
            keepShowBringDownObjectCount = std::clamp(*v, 0, kMaxKeepShow);
            if (keepShowBringDownObjectCount != *v) LT::Reject(kReadWhere, "KeepShow " + std::to_string(*v) + " clamped");
        }
    } else if (BringsDown(target) && LT::StartsWith(part, "Prob")) {
        // "ThrowProb" cannot end up here, as the test looks at the start of the part.
        ReadWeights(part, 4, dropBringDownProb);
    } else if (target == GoalTarget::RescueVS && LT::StartsWith(part, "ThrowProb")) {
        ReadWeights(part, 9, bossThrowObsProbs);
    } else if (target == GoalTarget::Digging && LT::StartsWith(part, "Direction")) {
        const auto v = PartValue(part, 9);
        // A missing value has already been logged by PartValue, so only a value out of range is
        // logged here. Keeping the old direction matters because the dig grids are sized and
        // filled for 1..4 alone.
        if (v && *v >= 1 && *v <= 4)
            diggingScrollDirection = *v;
        else if (v)
            LT::Reject(kReadWhere, "dig direction " + std::to_string(*v) + " is not 1..4, keeping " +
                                       std::to_string(diggingScrollDirection));
    } else {
        // Reached by unknown words and also by known ones under the wrong goal, such as
        // "Direction:2" on a Score level.
        LT::Reject(kReadWhere, "map_mode part " + LT::Quote(part) + " does not apply to goal " +
                                   std::to_string(static_cast<int>(target)) + ", ignored");
    }
}

std::string MapData::GetCollectJsonFormat() const {
    std::string text;
    for (const auto& goal : collectBlocks) {
        const std::string entry = goal.GetJsonFormat();
        // Empty slots leave no gap in the text, so goals in slots 0 and 2 come back in slots 0 and
        // 1 when it is read again.
        if (entry.empty()) continue;
        if (!text.empty()) text += ",";
        text += entry;
    }
    return text;
}

std::string MapData::GetParamJsonFormat() const {
    std::string text;
    // The comma is written even when nothing follows: a Score level with a value of 3 gives
    // "ReducingMoveCount:3,", a digging level "ReducingMoveCount:3,Direction:2". A value of 0 is
    // left out.
    if (reducingMoveCount > 0) text += "ReducingMoveCount:" + std::to_string(reducingMoveCount) + ",";
    if (BringsDown(target))
        text += "KeepShow:" + std::to_string(keepShowBringDownObjectCount) + ",Prob:" + JoinWeights(dropBringDownProb);
    else if (target == GoalTarget::RescueVS)
        text += "ThrowProb:" + JoinWeights(bossThrowObsProbs);
    else if (target == GoalTarget::Digging)
        text += "Direction:" + std::to_string(diggingScrollDirection);
    return text;
}

int MapData::GetRescueGingerManCount() const {
    // The first slot with the token decides; counts of later slots with the same token are not
    // added.
    for (const auto& goal : collectBlocks)
        if (goal.blockType == "RB") return goal.count;
    return 0;
}

int MapData::GetBringDownCount() const {
    // Compares the stored token like the count above, and a level without such a goal gives 0.
    for (const auto& goal : collectBlocks)
        if (goal.blockType == "N0D") return goal.count;
    return 0;
}

}  // namespace game
