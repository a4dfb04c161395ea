#include "board/BoardTemplates.h"

#include "board/BoardOutlineType.h"

#include "board/DropWall.h"
#include "board/Slot.h"
#include "board/SlotForChip.h"
#include "board/SlotGravity.h"
#include "board/Wall.h"
#include "engine/Animator.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "foundation/SpawnStringGamePlaying.h"

#include <memory>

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
// components every cell has. Gravity is on. The cell is linked to its parts
// as they are added (its creation step looks up only the missing ones): a
// board build makes every cell at once.
void BuildCell(engine::GameObject& root, const char* background) {
    engine::SpriteRenderer* sprite = AddSprite(root, background, "Board");
    root.AddComponent<engine::BoxCollider2D>()->size = {kPitch, kPitch};
    Slot* slot = root.AddComponent<Slot>();
    slot->gravity = true;
    slot->SlotSpriteRenderer = sprite;
    slot->slotForChip = root.AddComponent<SlotForChip>();
    slot->slotGravity = root.AddComponent<SlotGravity>();
}

// A sprite-only marker or layer.
void BuildSprite(engine::GameObject& root, const char* sprite, const char* layer, int order) {
    AddSprite(root, sprite, layer, order);
}

// A freed figure jumps before it flies: "Rotation" for one lying turned
// (wider than high), "NoRotation" for an upright one.
std::shared_ptr<const engine::AnimatorController> RescueFigureController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        auto& base = c->AddLayer("Base");
        base.AddState("Idle", 1.f, true);
        for (const char* name : {"Rotation", "NoRotation"}) {
            c->AddTrigger(name);
            base.AddState(name, 1.f);
            base.AddTransition(engine::AnimatorController::kAnyState, name).Trigger(name);
        }
        return c;
    }();
    return controller;
}

// A rescue figure's picture, drawn upright over `columns` cells by twice as
// many rows, under the tiles that cover it; the board turns it for a wide figure.
void BuildRescueFigure(engine::GameObject& root, const std::string& sprite, int columns) {
    auto* r = AddSprite(root, sprite.c_str(), "Board", 2);
    r->size = {kPitch * static_cast<float>(columns), kPitch * static_cast<float>(2 * columns)};
    root.AddComponent<engine::Animator>()->SetController(RescueFigureController());
}

constexpr int kFigureColumns[] = {1, 2, 3, 4};

std::string FigureSuffix(int columns) { return std::to_string(2 * columns) + std::to_string(columns); }

// A frame piece: its art sits at the corner point the piece belongs to (the
// piece itself stands inset by its offset), behind the cells, so only the
// band outside the cells shows: a dot on the point and an arm along each
// edge that leaves it, half a cell long, meeting the next point's arm.
void FramePieceTemplates() {
    enum Arm { R = 1, L = 2, U = 4, D = 8 };
    struct Piece {
        const char* dot;
        const char* arm;
        engine::Vector2 inset;  // from the corner point to where the piece stands
        int arms;
    };
    const Piece pieces[18] = {
        {"BoardFrame", "BoardFrame", {19, -19}, R | D},            // LT
        {"BoardFrameRound", "BoardFrame", {14, -14}, R | D},       // RoundLT
        {"BoardFrame", "BoardFrame", {-19, -19}, L | D},           // RT
        {"BoardFrameRound", "BoardFrame", {-14, -14}, L | D},      // RoundRT
        {"BoardFrame", "BoardFrame", {19, 19}, R | U},             // LB
        {"BoardFrameRound", "BoardFrame", {14, 14}, R | U},        // RoundLB
        {"BoardFrame", "BoardFrame", {-19, 19}, L | U},            // RB
        {"BoardFrameRound", "BoardFrame", {-14, 14}, L | U},       // RoundRB
        {"BoardFrame", "BoardFrame", {0, 0}, L | R},               // HT
        {"BoardFrame", "BoardFrame", {0, 0}, L | R},               // HB
        {"BoardFrame", "BoardFrame", {0, 0}, U | D},               // VL
        {"BoardFrame", "BoardFrame", {0, 0}, U | D},               // VR
        {"BoardFrame", "BoardFrame", {-19, 19}, L | R | U | D},    // LT_RB
        {"BoardFrame", "BoardFrame", {19, 19}, L | R | U | D},     // RT_LB
        {"BoardFrameEdge", "BoardFrameEdge", {14, -14}, R | D},    // LT_Edge
        {"BoardFrameEdge", "BoardFrameEdge", {-14, -14}, L | D},   // RT_Edge
        {"BoardFrameEdge", "BoardFrameEdge", {14, 14}, R | U},     // LB_Edge
        {"BoardFrameEdge", "BoardFrameEdge", {-14, 14}, L | U},    // RB_Edge
    };
    constexpr float kBand = 16, kArm = 38, kArmAt = 18;
    for (size_t i = 0; i < 18; ++i) {
        const Piece p = pieces[i];
        engine::Templates::Register(BoardOutlineTemplateNames()[i], [p](engine::GameObject& root) {
            const engine::Vector3 point{-p.inset.x, -p.inset.y, 0};
            engine::GameObject* dot = root.CreateChild("Sprite");
            dot->transform().SetLocalPosition(point);
            AddSprite(*dot, p.dot, "Background", 6)->size = {kBand, kBand};
            const struct {
                int arm;
                engine::Vector3 dir;
            } arms[] = {{R, {1, 0, 0}}, {L, {-1, 0, 0}}, {U, {0, 1, 0}}, {D, {0, -1, 0}}};
            for (const auto& a : arms) {
                if (!(p.arms & a.arm)) continue;
                engine::GameObject* arm = root.CreateChild("Arm");
                arm->transform().SetLocalPosition(point + a.dir * kArmAt);
                const bool across = a.dir.x != 0;
                AddSprite(*arm, p.arm, "Background", 5)->size = across ? engine::Vector2{kArm, kBand}
                                                                        : engine::Vector2{kBand, kArm};
            }
        });
    }
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"SlotEmpty", "SlotEmptyRail",    "Wall",
                                      "DropWall",  "BringDownEndInfo", "BringDownStartInfo",
                                      "CowBell",   "MilkLayer",        "JellyLayer",
                                      "MarzipathGate", "Eff_straw_arrow2", "Eff_MZmode_fillmilk"};
        for (int columns : kFigureColumns) list.push_back("Eff_Saveginger_" + FigureSuffix(columns));
        return list;
    }();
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
    // The milk layer's first child is its fill effect. Both stay hidden until
    // the milk arrives, so the copy starts hidden: every cell of a milk board
    // gets one, and none is switched on only to be switched off again.
    engine::Templates::Register("MilkLayer", [](engine::GameObject& root) {
        AddSprite(root, "MilkTile", "Board", 1)->SetEnabled(false);
        engine::GameObject* fill = root.CreateChild("MilkFill");
        BuildSprite(*fill, "MilkFill", "Board", 2);
        fill->SetActive(false);
    });
    engine::Templates::Register("JellyLayer",
                                [](engine::GameObject& root) { BuildSprite(root, "JellyTile", "Board", 1); });
    // The road: its gates, the exit's arrow, milk pouring through a gate and
    // the flow of milk from one cell into the next (straight and diagonal).
    engine::Templates::Register("MarzipathGate",
                                [](engine::GameObject& root) { BuildSprite(root, "MarzipathGate", "Block", 6); });
    engine::Templates::Register("Eff_straw_arrow2",
                                [](engine::GameObject& root) { BuildSprite(root, "MarzipathGateArrow", "Block", 7); });
    engine::Templates::Register("Eff_MZmode_fillmilk",
                                [](engine::GameObject& root) { BuildSprite(root, "MarzipathGateMilk", "Block", 7); });
    engine::Templates::Register("Eff_fillmilk", [](engine::GameObject& root) { BuildSprite(root, "MilkFlow", "Board", 3); });
    engine::Templates::Register("Eff_fillmilk_diagonal",
                                [](engine::GameObject& root) { BuildSprite(root, "MilkFlowDiagonal", "Board", 3); });
    for (int columns : kFigureColumns)
        engine::Templates::Register("Eff_Saveginger_" + FigureSuffix(columns), [columns](engine::GameObject& root) {
            BuildRescueFigure(root, "RescueFigure_" + FigureSuffix(columns), columns);
        });
    FramePieceTemplates();
    // A section's edge mark, the tutorial outline's edge (both upright bars
    // along a cell's side) and the hand that shows the tutorial swap (it
    // starts lifted and presses down to 1).
    engine::Templates::Register(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::MovableBoardEffect),
                                [](engine::GameObject& root) { BuildSprite(root, "BoardSectionEdge", "Board", 3); });
    engine::Templates::Register("TutorialOutlineEffect",
                                [](engine::GameObject& root) { BuildSprite(root, "TutorialOutline", "Effect", 5); });
    // The hand hangs below and right of the point it shows, clear of the
    // middles of the cells it passes over.
    engine::Templates::Register("TutorialGuideCursor", [](engine::GameObject& root) {
        engine::GameObject* hand = root.CreateChild("Hand");
        hand->transform().SetLocalPosition({22, -32, 0});
        AddSprite(*hand, "TutorialHand", "Effect", 20)->size = {32, 32};
        root.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    });
    engine::Templates::Register("DragLine", [](engine::GameObject& root) { BuildSprite(root, "DragLine", "Effect", 4); });
}

std::vector<std::string> BoardContentItemNames() { return Names(); }

}  // namespace game
