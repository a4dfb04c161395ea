#pragma once
// A game scene for level play: the board fixture's scene, with the level
// record's goals and moves set by the test, started through the level start
// and driven by scripted swaps or the bot.
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "board/BoardFixture.h"
#include "engine/Log.h"
#include "play/HeadlessRun.h"
#include "screens/PopupManager.h"
#include "screens/SceneControlManager.h"

namespace playtest {

using namespace game;

class LevelPlayFixture : public boardtest::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        HeadlessRun::RegisterEffectStandIns();
        SceneControlManager::Instance()->CurrentSceneType = SceneType::Game;
    }

    // The level: board rows (top first), moves and goals ("N1", 3 ...).
    void Level(const std::vector<std::string>& rows, int moves,
               const std::vector<std::pair<std::string, int>>& goals,
               const std::string& colourWeights = "25,25,25,25,0,0") {
        Record(rows, {}, colourWeights);
        level->moveCount = moves;
        level->gid = 7;
        level->scorePoint = {100, 200, 100000};
        for (size_t i = 0; i < goals.size() && i < level->collectBlocks.size(); ++i)
            level->collectBlocks[i] = MapDataCollectBlock{goals[i].first, goals[i].second};
    }

    // A road level: the road's rows under an island of pieces that keeps
    // moves on the board, with a friend goal when friends are asked for; the
    // rows are returned, the first sub-board's record holds the gates.
    std::vector<std::string> RoadLevel(const std::vector<std::string>& roadRows, int friends) {
        std::vector<std::string> rows(3, "R R R R R R R");
        rows.push_back(".");
        rows.insert(rows.end(), roadRows.begin(), roadRows.end());
        std::vector<std::pair<std::string, int>> goals{{"N1", 50}};
        if (friends > 0) goals.push_back({"O5", friends});
        Level(rows, 20, goals);
        level->target = GoalTarget::Marzipath;
        return rows;
    }

    HeadlessRun::Result PlayScripted(std::vector<HeadlessRun::Swap> swaps, int64_t maxFrames = 20000) {
        std::deque<HeadlessRun::Swap> queue(swaps.begin(), swaps.end());
        HeadlessRun::SwapSource input = [queue]() mutable -> std::optional<HeadlessRun::Swap> {
            if (queue.empty()) return std::nullopt;
            HeadlessRun::Swap s = queue.front();
            queue.pop_front();
            return s;
        };
        return HeadlessRun::PlayLevel(*world, level, input, maxFrames);
    }
    HeadlessRun::Result PlayBot(int64_t maxFrames = 60000) {
        return HeadlessRun::PlayLevel(*world, level, {}, maxFrames);
    }

    // Starts the level and answers its start windows as the bot does.
    void StartAndClose() {
        gm->StartProto(level);
        ASSERT_EQ(Popups().TopKind(), PopupType::PopupGameMessageStart);
        HeadlessRun::AnswerWindows();
        ASSERT_FALSE(Popups().IsOpen());
    }
    // Runs frames until the next swap would be accepted.
    bool StepUntilPlayable(int maxFrames = 2000) {
        return StepUntil(
            [this] {
                return gm->isPlaying && !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() && !gm->isGameResult &&
                       !animator->Swaping() && !Popups().IsOpen();
            },
            maxFrames);
    }
    void SwapNow(int x, int y, Side side) {
        Chip* a = ChipAt(x, y);
        Slot* to = board->GetNearSlot(x, y, side);
        ASSERT_TRUE(a && to && to->GetChip());
        animator->SwapTwoItem(a, to->GetChip(), side);
    }

    static PopupManager& Popups() { return *PopupManager::Instance(); }
};

}  // namespace playtest
