#pragma once
// Combinations on small boards: specials placed into settled boards, the
// swap's hand-off to the combination, and a record of when each piece of
// the board went.
#include <map>
#include <utility>

#include "PieceFixture.h"
#include "pieces/BombMixEffect.h"

namespace piecetest {

class MixFixture : public PieceFixture {
protected:
    using CellKey = std::pair<int, int>;
    static constexpr float kDt = 0.01f;

    void SetUp() override {
        PieceFixture::SetUp();
        game::BombMixEffect::Initialize();
    }

    // Turns the cell's piece into a special of kind p (its colour kept).
    Chip* Make(int x, int y, game::Powerup p) { return board->AddPowerup(x, y, p, -1); }

    // What the swap does: both pieces leave without explosion and the
    // combination plays in `to`'s cell.
    void Combine(int fromX, int fromY, int toX, int toY, int targetId, int subId) {
        Chip* a = At(fromX, fromY);
        Chip* b = At(toX, toY);
        ASSERT_TRUE(a && b);
        const game::ChipType ta = a->chipType, tb = b->chipType;
        a->HideChip(true);
        b->HideChip(true);
        game::BombMixEffect::Mix(ta, tb, Cell(toX, toY)->slotForChip.Get(), Cell(fromX, fromY)->slotForChip.Get(),
                                 targetId, subId, game::Side::Right);
    }

    // Remembers every piece now on the board; Record then notes the time
    // (seconds since Watch) at which each of them began to go.
    void Watch() {
        watched.clear();
        crushedAt.clear();
        elapsed = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* c = At(x, y); c && !dynamic_cast<game::BombMixEffect*>(c))
                    watched[{x, y}] = engine::Ref<Chip>(c);
    }
    void Record() {
        for (auto& [cell, ref] : watched) {
            Chip* c = ref.Get();
            if (!crushedAt.contains(cell) && (!c || c->destroing || !c->gameObject().activeInHierarchy()))
                crushedAt[cell] = elapsed;
        }
    }
    // Steps in small frames for `seconds`, recording after each.
    void Run(float seconds) {
        Record();
        for (float t = 0; t < seconds - kDt / 2; t += kDt) {
            world->Step(kDt);
            elapsed += kDt;
            Record();
        }
    }
    // Steps until the board is quiet, recording.
    bool RunQuiet(float maxSeconds = 10) {
        for (float t = 0; t < maxSeconds; t += kDt) {
            if (Quiet()) return true;
            Run(kDt);
        }
        return Quiet();
    }

    std::map<CellKey, engine::Ref<Chip>> watched;
    std::map<CellKey, float> crushedAt;
    float elapsed = 0;
};

// n plain pieces of changing colours that never make a line of three.
inline std::string PlainRow(int n, int shift = 0) {
    static const char* colours[] = {"N0", "N1", "N2", "N3", "N4", "N5"};
    std::string row;
    for (int x = 0; x < n; ++x) row += std::string(x ? " " : "") + colours[(x + shift) % 6];
    return row;
}
inline std::vector<std::string> PlainBoard(int width, int height) {
    std::vector<std::string> rows;
    for (int r = 0; r < height; ++r) rows.push_back(PlainRow(width, (r % 2) * 2 + (r / 2) % 2 * 3));
    return rows;
}

}  // namespace piecetest
