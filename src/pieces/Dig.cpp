/*
 * Takes a dig block from a hit to its removal. BlockCrush takes one level per board event, and the
 * hit that leaves zero hides the sprites and starts CrushRoutine. That routine first sets off a
 * blast or the gift of moves, then shows and throws a held goal, and last clears the cell. What
 * happens is chosen by ranges of blockType, so the order of the enum values matters here. Blasts
 * go back into the board through SlotCrush, one cell at a time.
 */
#include "pieces/Dig.h"

#include <cstdlib>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "foundation/GamePools.h"
#include "foundation/SpawnStringEffectType.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "level/MapData.h"
#include "pieces/PieceServices.h"
#include "pieces/PieceSpawn.h"
#include "pieces/SoundSFX.h"
#include "play/ScoreManager.h"

namespace game {
namespace {

// Both ends count. Callers pass the HP1 and HP3 kinds of one content, so a kind inserted between
// those two in the enum would be taken for the same content.
bool Between(IBlockType kind, IBlockType first, IBlockType last) {
    return ToInt(kind) >= ToInt(first) && ToInt(kind) <= ToInt(last);
}

// The goal object shown when a goal block breaks, by what it holds.
SpawnStringGamePlayingType CollectEffectOf(CollectBlockType goal) {
    // DiggingCandy has no case of its own and takes the default.
    switch (goal) {
        case CollectBlockType::DiggingTreasure_G1: return SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1;
        case CollectBlockType::DiggingTreasure_G2: return SpawnStringGamePlayingType::EffectDiggingCollectTreasureG2;
        case CollectBlockType::DiggingTreasure_G3: return SpawnStringGamePlayingType::EffectDiggingCollectTreasureG3;
        default: return SpawnStringGamePlayingType::EffectDiggingCollect;
    }
}

// Every sprite below the object (not its own) draws on `layer`.
void SetSpriteChildLayer(engine::GameObject& obj, int layer) {
    for (engine::SpriteRenderer* sprite : obj.GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (&sprite->gameObject() != &obj) sprite->gameObject().SetLayer(layer);
}

}  // namespace

void Dig::Initialize() {
    HoldCell();
    // Creation is stored like a hit, so the event that makes the block does not also cost it a
    // level.
    eventCountBorn = CurrentEventCount();
    changeAnimator = GetComponent<engine::Animator>();
}

// A hit lowers level but leaves blockType alone, so a block that began as HP3 still has its HP3
// kind when it breaks. That is why whole HP1 to HP3 ranges are tested.
std::optional<CollectBlockType> Dig::GoalOf(IBlockType kind) {
    if (Between(kind, IBlockType::Digging_HP1_Collect, IBlockType::Digging_HP3_Collect))
        return CollectBlockType::DiggingCandy;
    if (Between(kind, IBlockType::Digging_HP1_Treasure_G1, IBlockType::Digging_HP3_Treasure_G1))
        return CollectBlockType::DiggingTreasure_G1;
    if (Between(kind, IBlockType::Digging_HP1_Treasure_G2, IBlockType::Digging_HP3_Treasure_G2))
        return CollectBlockType::DiggingTreasure_G2;
    if (Between(kind, IBlockType::Digging_HP1_Treasure_G3, IBlockType::Digging_HP3_Treasure_G3))
        return CollectBlockType::DiggingTreasure_G3;
    return std::nullopt;
}

void Dig::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
    if (!TakeHitThisEvent(eventCountBorn)) return;
    --level;
    // The level is already lowered here: the first hit on a three-level block asks for the sound
    // of 2.
    PlayCrushSound(blockType, level);
    PlayLevelDown();
    ShowLevel();
    // A hit that still counts after the last level takes level to -1. PlayCrushSound and ShowLevel
    // do nothing for that value, and this test keeps a second CrushRoutine from starting.
    if (level != 0 || destroying) return;
    destroying = true;
    // Broken earth shows no more; what it held takes its place.
    for (engine::SpriteRenderer* sprite : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->SetEnabled(false);
    StartRoutine(CrushRoutine());
}

void Dig::PlayCrushSound(IBlockType kind, int levelLeft) {
    switch (levelLeft) {
        case 0: SoundSFX::PlayCap(SFXIndex::DigLastBlock); return;
        case 1: SoundSFX::PlayCap(SFXIndex::DigBlock); return;
        case 2:
            SoundSFX::PlayCap(kind == IBlockType::Digging_HP3_Bomb2 ? SFXIndex::Dig5Move : SFXIndex::DigBlock);
            return;
        default: return;
    }
}

// The upper levels of the plain and candy earth skip straight to the next
// level; every other state plays the level-down.
void Dig::PlayLevelDown() {
    if (!changeAnimator) return;
    // The state is read before a trigger is set, because the choice depends on the level shown up
    // to now. A state name missing from the list gets the ordinary level-down.
    const engine::AnimatorStateInfo state = changeAnimator->GetCurrentState(0);
    const bool skip = state.IsName("Obstacle_D_normal_lv3_Candy") || state.IsName("Obstacle_D_normal_lv2_Candy") ||
                      state.IsName("Obstacle_D_normal_lv3") || state.IsName("Obstacle_D_normal_lv2");
    changeAnimator->SetTrigger(skip ? "SetSkip" : "SetLevelDown");
    changeAnimator->SetTrigger("SetLevelDownComplete");
}

// The art names its level last ("Dig_HP3"): it follows the levels left.
void Dig::ShowLevel() {
    // Only one character is replaced below, so the level must be a single digit. At 0 the sprite
    // keeps its name, as BlockCrush is about to hide it.
    if (level < 1 || level > 9) return;
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    std::string& name = sprite->sprite;
    const size_t at = name.rfind("_HP");
    // The digit must end the name: in "Dig_HP3" the mark is at 3, and 3 + 4 equals the length 7. A
    // name with anything after the digit stays as it is.
    if (at == std::string::npos || at + 4 != name.size()) return;
    name.back() = static_cast<char>('0' + level);
}

engine::Routine Dig::CrushRoutine() {
    Slot* cell = slot.Get();
    const int x = cell ? cell->x : 0;
    const int y = cell ? cell->y : 0;
    const bool paint = cell && cell->IsPaintedJelly;
    // Without a cell there is no blast and no gift, but a held goal is still collected. The blasts
    // must run before RemoveFromCell, since SlotClushDig measures its sides from slot.
    if (cell) {
        if (Between(blockType, IBlockType::Digging_HP1_Bomb1, IBlockType::Digging_HP3_Bomb1))
            SquareBlast(x, y, paint);
        else if (Between(blockType, IBlockType::Digging_HP1_Bomb2, IBlockType::Digging_HP3_Bomb2))
            GiveMoves(x, y);
        else if (Between(blockType, IBlockType::Digging_HP1_Bomb3, IBlockType::Digging_HP3_Bomb3))
            ColumnBlast(x, y, paint);
    }
    // A block with a goal keeps its cell for the 0.5 seconds of kCollectWait; the others go on to
    // the removal at once.
    if (const auto goal = GoalOf(blockType)) co_await CollectRoutine(*goal);
    RemoveFromCell(kDestroyDelay);
}

// The goal object shows at the block for a moment, then flies to its icon
// with a trail; it counts when it arrives.
engine::Routine Dig::CollectRoutine(CollectBlockType goal) {
    // Held by a reference because the object may be gone after the wait; it is looked up again
    // then.
    const engine::Ref<engine::GameObject> collect(
        GamePools::Spawn(GamePools::kGamePlaying, SpawnStringGamePlaying::Get(CollectEffectOf(goal))));
    if (engine::GameObject* c = collect.Get()) {
        c->transform().SetPosition(transform().position());
        c->transform().SetLocalScale({1, 1, 1});
        SetSpriteChildLayer(*c, gameObject().layer());
    }
    co_await engine::WaitSeconds(kCollectWait);
    engine::GameObject* c = collect.Get();
    if (c) {
        if (engine::GameObject* trail = PieceSpawn::Effect(SpawnStringEffectType::BringDownEffectTrail)) {
            // The trail is parented and centred first, so that the flight time is measured from
            // the goal object's place. The trail is then despawned after that same time.
            trail->transform().SetParent(&c->transform());
            trail->transform().SetLocalPosition({0, 0, 0});
            // All three treasures fly to the candy's icon's side of the panel.
            const float flight = GameMain::CalculateThrowingTime(
                trail->transform().position(), pieces::GoalIconPosition(CollectBlockType::DiggingCandy));
            PieceSpawn::DespawnEffect(trail, flight);
            SetSpriteChildLayer(*c, trail->layer());
        }
    }
    if (GameMain* gm = pieces::Controller()) {
        // The throw is made even when no goal object could be spawned, with a null item and no
        // pool, so the controller still hears of the goal.
        gm->PrevThrowCollectItem(goal);
        gm->ThrowCollectItem(c, goal, 0, c ? GamePools::PoolGamePlaying() : nullptr);
    }
}

void Dig::SquareBlast(int x, int y, bool paint) {
    if (engine::GameObject* bomb = PieceSpawn::Effect(SpawnStringEffectType::BombCrushRed)) {
        bomb->transform().SetPosition(transform().position());
        PieceSpawn::DespawnEffect(bomb, kSquareEffectTime);
    }
    if (engine::GameObject* remove = PieceSpawn::Effect(SpawnStringEffectType::SmallCandyBombMixRemoveRed)) {
        remove->transform().SetPosition(transform().position());
        PieceSpawn::DespawnEffect(remove, kSquareEffectTime);
    }
    // Nine cells of the square and four tips make a diamond of 13. From (4, 4) that is columns and
    // rows 3 to 5, plus (6, 4), (2, 4), (4, 6) and (4, 2).
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) SlotClushDig(x + dx, y + dy, 0, paint);
    SlotClushDig(x + 2, y, 0, paint);
    SlotClushDig(x - 2, y, 0, paint);
    SlotClushDig(x, y + 2, 0, paint);
    SlotClushDig(x, y - 2, 0, paint);
    // The block's own cell already had its turn at offset (0, 0). This further crush carries the
    // square's score type and passes no jelly paint.
    if (BoardManager* board = pieces::Board())
        board->SlotCrush(x, y, false, ScoreType::CrushItem3x3, false, 0, -1, Side::Null, false, -1);
}

void Dig::SlotClushDig(int x, int y, int id, bool isPaintJelly) {
    // The limits are the largest map size, while ColumnBlast uses the height of the current board.
    if (x < 0 || x >= MapData::MaxWidth || y < 0 || y >= MapData::MaxHeight) return;
    BoardManager* board = pieces::Board();
    if (!board) return;
    // The blast spreads from this block: the side is that of the cell's
    // offset to it, wherever on the board the block stands.
    const Slot* centre = slot.Get();
    const Side side = centre ? FindRollingDirection(x - centre->x, y - centre->y) : Side::Null;
    board->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, side, isPaintJelly, -1);
}

Side Dig::FindRollingDirection(int x, int y) {
    const Side horizontal = x > 0 ? Side::Right : x < 0 ? Side::Left : Side::Null;
    const Side vertical = y > 0 ? Side::Top : y < 0 ? Side::Bottom : Side::Null;
    // Offset (2, 0) gives Right. Offset (1, -1) is a tie and gives Right or Bottom.
    if (std::abs(x) < std::abs(y)) return vertical;
    if (std::abs(x) > std::abs(y)) return horizontal;
    // The lengths are equal here, so x being 0 means that y is 0 too.
    if (x == 0) return Side::Null;
    return engine::Random::Global().Range(0, 2) == 0 ? horizontal : vertical;
}

void Dig::ColumnBlast(int x, int y, bool paint) {
    if (engine::GameObject* bomb = PieceSpawn::Effect(SpawnStringEffectType::VBombCrushRed)) {
        bomb->transform().SetPosition(transform().position());
        PieceSpawn::DespawnEffect(bomb, kColumnEffectTime);
    }
    BoardManager* board = pieces::Board();
    MapBoardData* data = pieces::BoardData();
    if (!board || !data) return;
    const int h = data->height;
    // Works outwards from the block, one row above and one below at each step. With height 9 and y
    // = 2, the lower side ends at k = 2 and the upper one at k = 6, so each other row is hit once.
    // The block's own row comes last, after the loop.
    for (int k = 1; k < h; ++k) {
        if (y + k >= 0 && y + k < h)
            board->SlotCrush(x, y + k, false, ScoreType::ChipCrushByItemBlock, true, 0, 0, Side::Top, paint, -1);
        if (y - k >= 0 && y - k < h)
            board->SlotCrush(x, y - k, false, ScoreType::ChipCrushByItemBlock, true, 0, 0, Side::Bottom, paint, -1);
    }
    board->SlotCrush(x, y, false, ScoreType::CrushItem4x1, false, 0, -1, Side::Null, false, -1);
}

// Five moves fly from the block to the panel and are granted when they land.
void Dig::GiveMoves(int x, int y) {
    GameMain* gm = pieces::Controller();
    if (!gm) return;
    BoardManager* board = pieces::Board();
    const engine::Vector3 from = board ? board->GetSlotPosition(x, y) : transform().position();
    // With a panel the moves are left to its flying effect. Without one they are added at once,
    // unless the result is already in.
    if (CPanelGameUI* panel = CPanelGameUI::Instance())
        panel->ThrowPurchasedItemEffectForDigging(SpawnStringEffectType::SuccessBuyMove, kGiftMoves, from);
    else if (!gm->isGameResult)
        gm->IncreaseMoveCount(kGiftMoves);
    gm->IsGettingItem = true;
}

}  // namespace game
