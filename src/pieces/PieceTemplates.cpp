/*
 * Registers, for each kind of piece and effect, a builder that fits out an empty root object with
 * its components. Names come from PieceSpawn, so a spawn by kind finds the template registered for
 * it. The Register functions are grouped by family and share a few helpers: BuildPiece for full
 * pieces with hit box and animator, AddSprite for objects that only show a picture. Builders keep
 * their own copies of sprite names and numbers, since they may run after the registering function
 * has returned. The pieces share one animator controller, made on first request.
 */
#include "pieces/PieceTemplates.h"

#include <array>
#include <string>

#include "engine/AnimationClips.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "engine/TrailRenderer.h"
#include "pieces/BombMixEffect.h"
#include "pieces/BringDownChip.h"
#include "pieces/CandyChip.h"
#include "pieces/ColorHBomb.h"
#include "pieces/ColorVBomb.h"
#include "pieces/Lightning.h"
#include "pieces/NumberChocolateChip.h"
#include "pieces/OreoCracker.h"
#include "pieces/PieceSpawn.h"
#include "pieces/RainbowBomb.h"
#include "pieces/RainbowChipMixEffect.h"
#include "pieces/SimpleBomb.h"
#include "pieces/SimpleChip.h"
#include "pieces/LargeCandyMixEffect.h"
#include "pieces/SmallCandyAfterMixEffect.h"
#include "pieces/SmallCandyMixEffect.h"
#include "foundation/SpawnStringGamePlaying.h"

namespace game {
namespace {

using engine::GameObject;
using BlockKind = SpawnStringBlockType;
using EffectKind = SpawnStringEffectType;

// The index is the colour id, in the order of the enum's colour runs; the word ends a sprite name.
constexpr std::array<std::string_view, 6> kColourNames = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
// The index is at once the step from the hat kind, the ending of the sprite name and the value
// cast to BringDownSpriteType, so the three orders must agree.
constexpr std::array<std::string_view, 3> kBringDownNames = {"Hat", "Bag", "Shoes"};
// Sorting layer of the pieces themselves.
constexpr std::string_view kPieceLayer = "Chip";
// Sorting layer of effects, and also of those objects from the blocks pool that only show a
// picture, such as the make and roll objects.
constexpr std::string_view kEffectLayer = "GameEffect";

// Plain arithmetic without a range check, unlike KindInRun: callers here keep i within 0..5 for
// colours and 0..2 for bring-down objects.
BlockKind Step(BlockKind first, int i) { return static_cast<BlockKind>(static_cast<int>(first) + i); }
EffectKind Step(EffectKind first, int i) { return static_cast<EffectKind>(static_cast<int>(first) + i); }

// Gives back the renderer so that a builder can go on to change its size or sorting order.
engine::SpriteRenderer* AddSprite(GameObject& obj, std::string sprite, std::string_view layer) {
    auto* renderer = obj.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingLayerName = std::string(layer);
    return renderer;
}

// A piece: its sprite, a hit box a little inside the cell, the shared
// animator and the piece component with its colour and weight class.
template <class T>
T* BuildPiece(GameObject& root, std::string sprite, int id, int powerId) {
    // The sprite was taken by value, so moving it here leaves the builder's own copy intact for
    // the next object.
    AddSprite(root, std::move(sprite), kPieceLayer);
    root.AddComponent<engine::BoxCollider2D>()->size = {60, 60};
    // The same controller object goes to every piece, so a change to its states changes them all.
    root.AddComponent<engine::Animator>()->SetController(PieceAnimatorController());
    T* chip = root.AddComponent<T>();
    // The id is the colour 0..5, or -1 for a piece without one, which keeps it out of
    // ChooseTargets' count by colour.
    chip->id = id;
    // The values passed in here are 0 for plain pieces and combination effects, 1 for bombs, 2 for
    // line bombs of either direction and 3 for the rainbow.
    chip->powerId = powerId;
    return chip;
}

// T must be a component with `id` and `powerId`. A piece that needs another field set registers
// its own builder around BuildPiece instead, as the extra-move and bring-down pieces do.
template <class T>
void RegisterPiece(BlockKind kind, std::string sprite, int id, int powerId) {
    engine::Templates::Register(PieceSpawn::BlockName(kind), [sprite, id, powerId](GameObject& root) {
        BuildPiece<T>(root, sprite, id, powerId);
    });
}

// For objects that are spawned from the blocks pool but are not pieces: they get no hit box, no
// animator and no piece component.
void RegisterSpriteBlock(BlockKind kind, std::string sprite) {
    engine::Templates::Register(PieceSpawn::BlockName(kind),
                                [sprite](GameObject& root) { AddSprite(root, sprite, kEffectLayer); });
}

// Same build as RegisterSpriteBlock, but named through EffectName, as the object is spawned from
// the effects pool.
void RegisterSpriteEffect(EffectKind kind, std::string sprite) {
    engine::Templates::Register(PieceSpawn::EffectName(kind),
                                [sprite](GameObject& root) { AddSprite(root, sprite, kEffectLayer); });
}

// Joins name and colour with an underscore: "Chip" with colour 3 gives "Chip_Green". The colour is
// used as an index unchecked, so it must be 0..5.
std::string Coloured(std::string_view what, int colour) {
    return std::string(what) + "_" + std::string(kColourNames[static_cast<size_t>(colour)]);
}

// Each pass registers everything that exists in one colour. For c = 4 the plain piece is the kind
// four past red, with sprite "Chip_Blue" and id 4, so kind, picture and match colour stay in step.
void RegisterColouredPieces() {
    for (int c = 0; c < 6; ++c) {
        RegisterPiece<SimpleChip>(Step(BlockKind::SimpleBlockRed, c), Coloured("Chip", c), c, 0);
        RegisterPiece<SimpleBomb>(Step(BlockKind::BombRed, c), Coloured("SimpleBomb", c), c, 1);
        RegisterPiece<ColorHBomb>(Step(BlockKind::HBombRed, c), Coloured("HBomb", c), c, 2);
        RegisterPiece<ColorVBomb>(Step(BlockKind::VBombRed, c), Coloured("VBomb", c), c, 2);
        std::string plus = Coloured("PlusMoveChip", c);
        // An extra-move piece is an ordinary SimpleChip of its colour and matches like one; the
        // flag set on the built component is what sets it apart.
        engine::Templates::Register(PieceSpawn::BlockName(Step(BlockKind::PlusMoveChipRed, c)),
                                    [plus, c](GameObject& root) {
                                        BuildPiece<SimpleChip>(root, plus, c, 0)->increaseMoveCount = true;
                                    });
        RegisterSpriteBlock(Step(BlockKind::BombMakeRed, c), Coloured("BombMake", c));
        RegisterSpriteBlock(Step(BlockKind::HBombMakeRed, c), Coloured("HBombMake", c));
        RegisterSpriteBlock(Step(BlockKind::VBombMakeRed, c), Coloured("VBombMake", c));
    }
}

// Pieces that exist once, without a colour run. They get id -1, so no colour id ever equals
// theirs.
void RegisterSinglePieces() {
    RegisterPiece<RainbowBomb>(BlockKind::RainbowBomb, "RainbowBomb", -1, 3);
    RegisterPiece<CandyChip>(BlockKind::SmallCandy, "Candy", -1, 0);
    RegisterPiece<OreoCracker>(BlockKind::OreoCracker, "OreoCracker", -1, 0);
    RegisterSpriteBlock(BlockKind::RainbowBombMake, "RainbowBombMake");
    RegisterSpriteBlock(BlockKind::SmallCandyMake, "CandyMake");
    for (int k = 0; k < 3; ++k) {
        std::string sprite = "BringDown_" + std::string(kBringDownNames[static_cast<size_t>(k)]);
        // Registered under the kind k steps past the hat, with the same k stored as the piece's
        // spriteType.
        engine::Templates::Register(PieceSpawn::BlockName(Step(BlockKind::BringDownObjectHat, k)),
                                    [sprite, k](GameObject& root) {
                                        BuildPiece<BringDownChip>(root, sprite, -1, 0)->spriteType =
                                            static_cast<BringDownChip::BringDownSpriteType>(k);
                                    });
    }
    engine::Templates::Register(PieceSpawn::BlockName(BlockKind::NumberChocolate), [](GameObject& root) {
        auto* chip = BuildPiece<NumberChocolateChip>(root, "NumberChocolate_Blue_1", -1, 0);
        // Fills a flat table of 6 colours by 9 numbers. The index is c * 9 + n - 1: blue (4) with
        // number 1 lands at 36 and purple (5) with 9 at 53, so the table needs 54 places. The
        // starting sprite "NumberChocolate_Blue_1" is entry 36.
        for (int c = 0; c < 6; ++c)
            for (int n = 1; n <= 9; ++n)
                chip->activeBlockSprites[static_cast<size_t>(c * 9 + n - 1)] =
                    Coloured("NumberChocolate", c) + "_" + std::to_string(n);
    });
}

// The rolling candies, their roll and make objects, the follow-up bomb, and
// their crush, make and decoration effects.
void RegisterCandyRolls() {
    // A combination in progress is itself built as a piece, with hit box, animator and id -1,
    // rather than as a bare picture.
    RegisterPiece<SmallCandyMixEffect>(BlockKind::SmallCandyMixEffect, "CandyRolling", -1, 0);
    RegisterPiece<LargeCandyMixEffect>(BlockKind::LargeCandyMixEffect, "LargeCandyRolling", -1, 0);
    RegisterPiece<SmallCandyHVBombMixEffect>(BlockKind::SmallCandyHVBombMixEffect, "CandyRollingHV", -1, 0);
    RegisterPiece<SmallCandySimpleBombMixEffect>(BlockKind::SmallCandySimpleBombMixEffect, "CandyRollingBomb", -1,
                                                 0);
    RegisterPiece<SmallCandyRainbowBombMixEffect>(BlockKind::SmallCandyRainbowBombMixEffect, "CandyRollingRainbow",
                                                  -1, 0);
    // The two follow-ups differ in kind: this one is a real SimpleBomb with a bomb's powerId,
    // while the next reuses the line-bomb combination class.
    RegisterPiece<SimpleBomb>(BlockKind::CandyAfterMixEffectBomb, "CandyAfterBomb", -1, 1);
    RegisterPiece<HVBombMixEffect>(BlockKind::CandyAfterMixEffectHVBomb, "CandyAfterHVBomb", -1, 0);
    // Shows the same sprite as the SmallCandyMixEffect piece but is a picture only.
    RegisterSpriteBlock(BlockKind::SmallCandyRolling, "CandyRolling");
    // The large candy rolls as a band three cells wide.
    engine::Templates::Register(PieceSpawn::BlockName(BlockKind::LargeCandyRolling), [](GameObject& root) {
        AddSprite(root, "LargeCandyRolling", kEffectLayer)->size = engine::SpriteRenderer::kDefaultSize * 3.f;
    });
    RegisterSpriteBlock(BlockKind::LargeCandyMake, "LargeCandyMake");
    RegisterSpriteEffect(EffectKind::CandyCrush, "CandyCrush");
    RegisterSpriteEffect(EffectKind::LargeCandyCrush, "LargeCandyCrush");
    // Each pass steps the four runs together, so all of them must hold their six colours in the
    // same order.
    for (int c = 0; c < 6; ++c) {
        RegisterSpriteEffect(Step(EffectKind::SmallCandyHVMixMakeRed, c), Coloured("CandyHVMake", c));
        RegisterSpriteEffect(Step(EffectKind::SmallCandyHVMixLineRed, c), Coloured("CandyHVLine", c));
        RegisterSpriteEffect(Step(EffectKind::SmallCandyBombMixMakeRed, c), Coloured("CandyBombMake", c));
        RegisterSpriteEffect(Step(EffectKind::SmallCandyBombMixLineRed, c), Coloured("CandyBombLine", c));
    }
    // The decoration has no kind in the enums; its class holds the template name as a constant.
    engine::Templates::Register(SmallCandyRainbowBombMixEffect::kDecorationTemplate, [](GameObject& root) {
        AddSprite(root, "CandyRainbowDecoration", kEffectLayer);
    });
    // This name comes from a third table. Register replaces what is there, so the Has test keeps a
    // ball template that is already registered, and the empty test avoids registering under no
    // name.
    const std::string& ball = SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect);
    if (!ball.empty() && !engine::Templates::Has(ball))
        engine::Templates::Register(ball, [](GameObject& root) { AddSprite(root, "PocketCollect", kEffectLayer); });
}

// The bomb and rainbow combinations play their own effects, each with the
// crush objects it shows.
void RegisterBombAndRainbowMixEffects() {
    // These get powerId 0 although they are made from bombs.
    RegisterPiece<SimpleSimpleMixEffect>(BlockKind::SimpleSimpleMixEffect, "SimpleSimpleMixEffect", -1, 0);
    RegisterPiece<HVBombMixEffect>(BlockKind::HVBombMixEffect, "HVBombMixEffect", -1, 0);
    RegisterPiece<SimpleHBombMixEffect>(BlockKind::SimpleHBombMixEffect, "SimpleHBombMixEffect", -1, 0);
    RegisterPiece<SimpleVBombMixEffect>(BlockKind::SimpleVBombMixEffect, "SimpleVBombMixEffect", -1, 0);
    RegisterSpriteEffect(EffectKind::BombBombMixCrush, "BombBombMix");
    RegisterSpriteEffect(EffectKind::HBombBombMixCrush, "HBombBombMix");
    RegisterSpriteEffect(EffectKind::VBombBombMixCrush, "VBombBombMix");
    RegisterSpriteEffect(EffectKind::HVBombMixCrush, "HVBombMix");
    RegisterPiece<RainbowChipMixEffect>(BlockKind::RainbowChipMixEffect, "RainbowChipMixEffect", -1, 0);
    RegisterPiece<RainbowRainbowMixEffect>(BlockKind::RainbowRainbowMixEffect, "RainbowRainbowMixEffect", -1, 0);
    // The three kinds share one class and differ in targetBomb alone, which decides what plain
    // pieces are turned into. The two line-bomb entries behave alike there: either one yields a
    // random mix of both directions.
    const std::pair<BlockKind, Powerup> rainbowBombs[] = {
        {BlockKind::RainbowSimpleMixEffect, Powerup::SimpleBomb},
        {BlockKind::RainbowHBombMixEffect, Powerup::ColorHBomb},
        {BlockKind::RainbowVBombMixEffect, Powerup::ColorVBomb},
    };
    for (auto [kind, bomb] : rainbowBombs) {
        // The block name doubles as the sprite name here. It is copied into the builder, because
        // the loop's string is gone when the pass ends.
        std::string sprite = PieceSpawn::BlockName(kind);
        engine::Templates::Register(sprite, [sprite, bomb](GameObject& root) {
            BuildPiece<RainbowBombMixEffect>(root, sprite, -1, 0)->targetBomb = bomb;
        });
    }
    RegisterSpriteBlock(BlockKind::RainbowBombUse, "RainbowUse");
    RegisterSpriteBlock(BlockKind::RainbowRainbowMixMake, "RainbowRainbowMixMake");
    RegisterSpriteEffect(EffectKind::RainbowThrow, "RainbowThrow");
    RegisterSpriteEffect(EffectKind::RainbowRainbowMixRemove, "RainbowRainbowMixRemove");
}

// Crush effects in each colour, then the aura, the bring-down effects and the trail, which need
// more than a sprite or have no colour.
void RegisterEffects() {
    for (int c = 0; c < 6; ++c) {
        RegisterSpriteEffect(Step(EffectKind::SimpleChipCrushRed, c), Coloured("ChipCrush", c));
        RegisterSpriteEffect(Step(EffectKind::BombCrushRed, c), Coloured("BombCrush", c));
        RegisterSpriteEffect(Step(EffectKind::HBombCrushRed, c), Coloured("HBombCrush", c));
        RegisterSpriteEffect(Step(EffectKind::VBombCrushRed, c), Coloured("VBombCrush", c));
        RegisterSpriteEffect(Step(EffectKind::SmallCandyBombMixRemoveRed, c), Coloured("CandyBombRemove", c));
        RegisterSpriteEffect(Step(EffectKind::SmallCandyHVMixRemoveRed, c), Coloured("CandyHVRemove", c));
    }
    engine::Templates::Register(PieceSpawn::EffectName(EffectKind::ChameleonChipIdle), [](GameObject& root) {
        // An aura behind its piece, the piece's colour in sight; sized so that at
        // the scale the piece gives it, it covers the piece's cell and no more.
        auto* aura = AddSprite(root, "ChameleonIdle", kPieceLayer);
        // Dividing by the scale cancels it out: at a scale of 2 the sprite is made half size and
        // appears at the default size again.
        aura->size = engine::SpriteRenderer::kDefaultSize / SimpleChip::kChameleonIdleScale;
        // The aura shares the pieces' layer, so only the lower order puts it behind.
        aura->sortingOrder = -1;
        root.AddComponent<engine::ClipPlayer>()->AddClip("Idle", 1.f, engine::WrapMode::Loop);
        // Must be the name of the clip added just above.
        root.GetComponent<engine::ClipPlayer>()->clip = "Idle";
    });
    RegisterSpriteEffect(EffectKind::ChameleonChipAction, "ChameleonAction");
    RegisterSpriteEffect(EffectKind::BringDownEffectLight, "BringDownLight");
    for (int k = 0; k < 3; ++k) {
        std::string sprite = "BringDownSwallow_" + std::string(kBringDownNames[static_cast<size_t>(k)]);
        // The renderer sits on a child named "Sprite", so the root has no SpriteRenderer of its
        // own to look up.
        engine::Templates::Register(PieceSpawn::EffectName(Step(EffectKind::BringDownEffectSwallowHat, k)),
                                    [sprite](GameObject& root) {
                                        AddSprite(*root.CreateChild("Sprite"), sprite, kEffectLayer);
                                    });
    }
    // Has no sprite at all: it shows only while something moves it.
    engine::Templates::Register(PieceSpawn::EffectName(EffectKind::BringDownEffectTrail), [](GameObject& root) {
        auto* trail = root.AddComponent<engine::TrailRenderer>();
        trail->time = 0.3f;
        trail->sortingLayerName = std::string(kEffectLayer);
    });
}

void RegisterLightning() {
    engine::Templates::Register(Lightning::kTemplateName, [](GameObject& root) {
        auto* line = root.AddComponent<engine::LineRenderer>();
        line->startWidth = line->endWidth = 6;
        root.AddComponent<engine::ClipPlayer>()->AddClip(Lightning::kFadeOutClip, 0.2f, engine::WrapMode::Once);
        // The fade-out would otherwise begin as soon as the bolt appears; it has to wait until it
        // is started.
        root.GetComponent<engine::ClipPlayer>()->playAutomatically = false;
        auto* bolt = root.AddComponent<Lightning>();
        // The layer is handed to the Lightning component rather than to the line.
        bolt->sortingLayer = std::string(kEffectLayer);
    });
}

}  // namespace

// The controller is const and held by shared_ptr, so pieces can share it without one altering it
// for the others. The static keeps it alive even when no piece exists.
std::shared_ptr<const engine::AnimatorController> PieceAnimatorController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddTrigger("setBounce").AddTrigger("setClick").AddBool("isHint").AddTrigger("SetIdle").AddTrigger("StopIdle");
        auto& base = c->AddLayer("Base");
        // The number is the state's length in seconds and `true` makes it loop. A looping state
        // lasts until a transition leaves it, so Idle, Hint and IdleMotion each need a way out
        // below.
        base.AddState("Idle", 1.f, true);
        base.AddState("Bounce", 0.3f);
        base.AddState("Click", 0.5f);
        base.AddState("Hint", 0.6f, true);
        base.AddState("IdleMotion", 1.f, true);
        const char* any = engine::AnimatorController::kAnyState;
        // Starting from any state lets a bounce or click break into a hint or an idle motion
        // instead of waiting for it.
        base.AddTransition(any, "Bounce").Trigger("setBounce");
        base.AddTransition(any, "Click").Trigger("setClick");
        base.AddTransition(any, "IdleMotion").Trigger("SetIdle");
        // Bounce and Click do not loop and go back by themselves, so no trigger is needed to end
        // them.
        base.AddTransition("Bounce", "Idle").AtEnd();
        base.AddTransition("Click", "Idle").AtEnd();
        // IdleMotion loops, so whoever sends "SetIdle" must also send "StopIdle", unless a bounce
        // or click cuts it short.
        base.AddTransition("IdleMotion", "Idle").Trigger("StopIdle");
        // A hint starts only from Idle. Being a flag and not a trigger, isHint set during a bounce
        // still holds when the bounce ends, and the hint begins then.
        base.AddTransition("Idle", "Hint").When("isHint");
        base.AddTransition("Hint", "Idle").When("isHint", false);
        return c;
    }();
    return controller;
}

// An id outside 0..5, such as the -1 of a colourless piece, gives an empty view instead of reading
// past the table.
std::string_view PieceColourName(int colour) {
    return colour >= 0 && colour < 6 ? kColourNames[static_cast<size_t>(colour)] : std::string_view{};
}

// A new family of pieces needs its Register function called here; PieceSpawn alone supplies a name
// but no object to build.
void RegisterPieceTemplates() {
    RegisterColouredPieces();
    RegisterSinglePieces();
    RegisterCandyRolls();
    RegisterBombAndRainbowMixEffects();
    RegisterEffects();
    RegisterLightning();
}

}  // namespace game
