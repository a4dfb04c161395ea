#include "board/BoardTemplates.h"

#include "board/BoardOutlineType.h"

#include "board/DropWall.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "board/Wall.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "foundation/SpawnStringGamePlaying.h"

namespace game {
namespace {

constexpr float kPitch = 68;

engine::SpriteRenderer* AddSprite(engine::GameObject& obj, const char* sprite, const char* layer, int order = 0) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// A cell: its background, the hit box under the finger, and the three
// components every cell has. Gravity is on.
void BuildCell(engine::GameObject& root, const char* background) {
    AddSprite(root, background, "Board");
    root.AddComponent<engine::BoxCollider2D>()->size = {kPitch, kPitch};
    root.AddComponent<Slot>()->gravity = true;
    root.AddComponent<SlotForChip>();
    root.AddComponent<SlotGravity>();
}

// A sprite-only marker or layer.
void BuildSprite(engine::GameObject& root, const char* sprite, const char* layer, int order) {
    AddSprite(root, sprite, layer, order);
}

// A frame piece: its art sits on a child at the corner point the piece
// belongs to (the piece itself stands inset by its offset), behind the cells,
// so only the band outside the cells shows.
void FramePieceTemplates() {
    struct Piece {
        const char* sprite;
        engine::Vector2 size;
        engine::Vector2 inset;  // from the corner point to where the piece stands
    };
    constexpr engine::Vector2 kCorner{16, 16}, kRound{20, 20}, kH{72, 16}, kV{16, 72};
    const Piece pieces[18] = {
        {"BoardFrame", kCorner, {19, -19}},      {"BoardFrameRound", kRound, {14, -14}},  // LT, RoundLT
        {"BoardFrame", kCorner, {-19, -19}},     {"BoardFrameRound", kRound, {-14, -14}},  // RT, RoundRT
        {"BoardFrame", kCorner, {19, 19}},       {"BoardFrameRound", kRound, {14, 14}},  // LB, RoundLB
        {"BoardFrame", kCorner, {-19, 19}},      {"BoardFrameRound", kRound, {-14, 14}},  // RB, RoundRB
        {"BoardFrame", kH, {0, 0}},              {"BoardFrame", kH, {0, 0}},  // HT, HB
        {"BoardFrame", kV, {0, 0}},              {"BoardFrame", kV, {0, 0}},  // VL, VR
        {"BoardFrame", kCorner, {-19, 19}},      {"BoardFrame", kCorner, {19, 19}},  // LT_RB, RT_LB
        {"BoardFrameEdge", kCorner, {14, -14}},  {"BoardFrameEdge", kCorner, {-14, -14}},  // LT_Edge, RT_Edge
        {"BoardFrameEdge", kCorner, {14, 14}},   {"BoardFrameEdge", kCorner, {-14, 14}},  // LB_Edge, RB_Edge
    };
    for (size_t i = 0; i < 18; ++i) {
        const Piece p = pieces[i];
        engine::Templates::Register(BoardOutlineTemplateNames()[i], [p](engine::GameObject& root) {
            engine::GameObject* art = root.CreateChild("Sprite");
            art->transform().SetLocalPosition({-p.inset.x, -p.inset.y, 0});
            AddSprite(*art, p.sprite, "Background", 5)->size = p.size;
        });
    }
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names{"SlotEmpty", "SlotEmptyRail",    "Wall",
                                                "DropWall",  "BringDownEndInfo", "BringDownStartInfo",
                                                "CowBell",   "MilkLayer",        "JellyLayer"};
    return names;
}

}  // namespace

void RegisterBoardTemplates() {
    engine::Templates::Register("SlotEmpty", [](engine::GameObject& root) { BuildCell(root, "SlotBackground_0"); });
    engine::Templates::Register("SlotEmptyRail", [](engine::GameObject& root) { BuildCell(root, "SlotRail"); });
    engine::Templates::Register("Wall", [](engine::GameObject& root) {
        AddSprite(root, "Wall", "Block", 10);
        root.AddComponent<Wall>();
    });
    engine::Templates::Register("DropWall", [](engine::GameObject& root) {
        AddSprite(root, "DropWall", "Block", 10);
        root.AddComponent<DropWall>();
    });
    engine::Templates::Register("BringDownEndInfo",
                                [](engine::GameObject& root) { BuildSprite(root, "BringDownExitArrow", "Board", 5); });
    engine::Templates::Register("BringDownStartInfo",
                                [](engine::GameObject& root) { BuildSprite(root, "BringDownEntryArrow", "Board", 5); });
    engine::Templates::Register("CowBell", [](engine::GameObject& root) { BuildSprite(root, "CowBell", "Block", 5); });
    // The milk layer's first child is its fill effect, hidden until the milk arrives.
    engine::Templates::Register("MilkLayer", [](engine::GameObject& root) {
        BuildSprite(root, "MilkTile", "Board", 1);
        BuildSprite(*root.CreateChild("MilkFill"), "MilkFill", "Board", 2);
    });
    engine::Templates::Register("JellyLayer",
                                [](engine::GameObject& root) { BuildSprite(root, "JellyTile", "Board", 1); });
    FramePieceTemplates();
    // A section's edge mark, the tutorial outline's edge (both upright bars
    // along a cell's side) and the hand that shows the tutorial swap (it
    // starts lifted and presses down to 1).
    engine::Templates::Register(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::MovableBoardEffect),
                                [](engine::GameObject& root) { BuildSprite(root, "BoardSectionEdge", "Board", 3); });
    engine::Templates::Register("TutorialOutlineEffect",
                                [](engine::GameObject& root) { BuildSprite(root, "TutorialOutline", "Effect", 5); });
    engine::Templates::Register("TutorialGuideCursor", [](engine::GameObject& root) {
        BuildSprite(root, "TutorialHand", "Effect", 20);
        root.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    });
    engine::Templates::Register("DragLine", [](engine::GameObject& root) { BuildSprite(root, "DragLine", "Effect", 4); });
}

std::vector<std::string> BoardContentItemNames() { return Names(); }

}  // namespace game
