#include "board/BoardTemplates.h"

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
    // The milk layer's first child is its fill effect, hidden until the milk arrives.
    engine::Templates::Register("MilkLayer", [](engine::GameObject& root) {
        BuildSprite(root, "MilkTile", "Board", 1);
        BuildSprite(*root.CreateChild("MilkFill"), "MilkFill", "Board", 2);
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
}

std::vector<std::string> BoardContentItemNames() { return Names(); }

}  // namespace game
