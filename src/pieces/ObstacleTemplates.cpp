#include "pieces/ObstacleTemplates.h"

#include <functional>
#include <string_view>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringEffect.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "level/IBlockType.h"
#include "pieces/BreedingTemplates.h"
#include "pieces/CandyFactory.h"
#include "pieces/ChainedObstacleTemplates.h"
#include "pieces/Crow.h"
#include "pieces/Dig.h"
#include "pieces/DigBlank.h"
#include "pieces/GreenSlimeChild.h"
#include "pieces/GreenSlimeParent.h"
#include "pieces/MagicalCrow.h"
#include "pieces/PastryBag.h"
#include "pieces/StaticObstacleTemplates.h"

namespace game {
namespace {

constexpr std::string_view kColourNames[6] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
constexpr std::string_view kColourLetters = "ROYGBP";

std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

engine::SpriteRenderer* AddSprite(engine::GameObject& obj, const std::string& sprite, int order) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = "Block";
    r->sortingOrder = order;
    return r;
}

// One obstacle template: its sprite and its component, with the kind when
// the template stands for exactly one (IBlockType::None leaves it to the build).
template <class T>
void Obstacle(const std::string& name, const std::string& sprite, IBlockType kind) {
    Names().push_back(name);
    engine::Templates::Register(name, [sprite, kind](engine::GameObject& root) {
        AddSprite(root, sprite, 0);
        root.AddComponent<T>()->blockType = kind;
    });
}

IBlockType Kind(int value) { return ToBlockType(value); }
std::string N(int n) { return std::to_string(n); }

// The dig animator: each level stands in its state until a hit, a short
// level-down follows, then the next level (the last one breaks). The plain
// and candy earth name their upper levels, which a hit skips through.
std::shared_ptr<const engine::AnimatorController> DigAnimator(const std::string& family, int hp) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddTrigger("SetLevelDown").AddTrigger("SetLevelDownComplete").AddTrigger("SetSkip");
    auto& base = c->AddLayer("Base");
    auto levelState = [&family](int lv) {
        if (family == "normal") return "Obstacle_D_normal_lv" + N(lv);
        if (family == "Candy") return "Obstacle_D_normal_lv" + N(lv) + "_Candy";
        return "Level" + N(lv);
    };
    for (int lv = 3; lv >= 1; --lv) {
        base.AddState(levelState(lv), 1.f, true);
        base.AddState("LevelDown" + N(lv), 0.25f);
    }
    base.AddState("Broken", 1.f);
    base.defaultState = levelState(hp);
    for (int lv = 3; lv >= 1; --lv) {
        // Either trigger takes the level down, so a hit during a level-down is not lost.
        base.AddTransition(levelState(lv), "LevelDown" + N(lv)).Trigger("SetSkip");
        base.AddTransition(levelState(lv), "LevelDown" + N(lv)).Trigger("SetLevelDown");
        base.AddTransition("LevelDown" + N(lv), lv > 1 ? levelState(lv - 1) : "Broken")
            .Trigger("SetLevelDownComplete")
            .AtEnd();
    }
    return c;
}

void DigTemplate(const std::string& name, const std::string& sprite, IBlockType kind, const std::string& family,
                 int hp) {
    Names().push_back(name);
    auto animator = DigAnimator(family, hp);
    engine::Templates::Register(name, [sprite, kind, hp, animator](engine::GameObject& root) {
        AddSprite(root, sprite, 0);
        root.AddComponent<engine::Animator>()->SetController(animator);
        Dig* dig = root.AddComponent<Dig>();
        dig->blockType = kind;
        dig->level = hp;
    });
}

// The goal objects a broken dig block shows and throws; their art is on a child.
void DigCollectTemplate(SpawnStringGamePlayingType kind, const std::string& sprite) {
    const std::string& name = SpawnStringGamePlaying::Get(kind);
    engine::Templates::Register(name, [sprite](engine::GameObject& root) {
        auto* r = root.CreateChild("Sprite")->AddComponent<engine::SpriteRenderer>();
        r->sprite = sprite;
        r->sortingLayerName = "GameEffect";
    });
}

// A jam bottle of one colour: it throws pieces of that colour.
void CandyFactoryTemplate(int colour) {
    const std::string name = std::string("Eff_jam_") + kColourLetters[static_cast<size_t>(colour)];
    const std::string sprite = "CandyFactory_" + std::string(kColourNames[static_cast<size_t>(colour)]);
    Names().push_back(name);
    engine::Templates::Register(name, [sprite, colour](engine::GameObject& root) {
        AddSprite(root, sprite, 0);
        auto* factory = root.AddComponent<CandyFactory>();
        factory->blockType = Kind(3 + colour);
        factory->SpewCandyID = colour;
    });
}

void RegisterDigTemplates() {
    for (int hp = 1; hp <= 3; ++hp) {
        DigTemplate("Obstacle_D_normal_lv" + N(hp), "Dig_HP" + N(hp), Kind(20 + hp), "normal", hp);
        DigTemplate("Obstacle_D_normal_Candy_lv" + N(hp), "DigCandy_HP" + N(hp), Kind(23 + hp), "Candy", hp);
        for (int bomb = 1; bomb <= 3; ++bomb)
            DigTemplate("Obstacle_D_Question_b" + N(bomb) + "_lv" + N(hp), "DigBomb" + N(bomb) + "_HP" + N(hp),
                        Kind(23 + 3 * bomb + hp), "Question", hp);
        // Treasure kinds are set by the build (the component's kind is the cell's).
        for (int grade = 1; grade <= 3; ++grade)
            DigTemplate("Obstacle_D_normal_Treasure_G" + N(grade) + "_lv" + N(hp),
                        "DigTreasureG" + N(grade) + "_HP" + N(hp), IBlockType::None, "Treasure", hp);
    }
    // The blank's art is on a child: the board's test layer takes that renderer.
    Names().push_back("Obstacle_D_Blank");
    engine::Templates::Register("Obstacle_D_Blank", [](engine::GameObject& root) {
        root.AddComponent<DigBlank>()->blockType = IBlockType::DiggingBlank;
        AddSprite(*root.CreateChild("Blank"), "DigBlank", 0);
    });
    DigCollectTemplate(SpawnStringGamePlayingType::EffectDiggingCollect, "DigCollectCandy");
    DigCollectTemplate(SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1, "DigCollectTreasureG1");
    DigCollectTemplate(SpawnStringGamePlayingType::EffectDiggingCollectTreasureG2, "DigCollectTreasureG2");
    DigCollectTemplate(SpawnStringGamePlayingType::EffectDiggingCollectTreasureG3, "DigCollectTreasureG3");
    // The gift's flight to the panel.
    const std::string& gift = SpawnStringEffect::Get(SpawnStringEffectType::SuccessBuyMove);
    engine::Templates::Register(gift, [](engine::GameObject& root) {
        AddSprite(root, "DigGiftMoves", 0)->sortingLayerName = "GameEffect";
    });
}

}  // namespace

void RegisterObstacleTemplates() {
    Names().clear();
    for (int c = 0; c < 6; ++c) {
        CandyFactoryTemplate(c);
    }
    for (std::string& name : RegisterCrowTemplates()) Names().push_back(std::move(name));
    Obstacle<PastryBag>("Obstacle_pastrybag_idle", "PastryBag", IBlockType::PastryBag);
    Obstacle<GreenSlimeParent>("Obstacle_Slime_body_idle", "GreenSlime", IBlockType::GreenSlime);
    Obstacle<GreenSlimeChild>("Obstacle_Slime_idle", "GreenSlimeChild", IBlockType::GreenSlimeChild);
    RegisterDigTemplates();
    for (std::string& name : RegisterStaticObstacleTemplates()) Names().push_back(std::move(name));
    for (std::string& name : RegisterChainedObstacleTemplates()) Names().push_back(std::move(name));
    Names().push_back("Obstacle_pastrybag_tray");
    engine::Templates::Register("Obstacle_pastrybag_tray",
                                [](engine::GameObject& root) { AddSprite(root, "PastryBagTray", -1); });
    RegisterBreedingEffectTemplates();
}

std::vector<std::string> ObstacleContentItemNames() { return Names(); }

}  // namespace game
