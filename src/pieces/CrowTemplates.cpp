// The crow templates: the body of each crow on a child, so the crow can hide
// it while an effect stands in for it, and the effects crows spawn from
// "GamePlaying".
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringGamePlaying.h"
#include "pieces/Crow.h"
#include "pieces/MagicalCrow.h"

namespace game {
namespace {

using Kind = SpawnStringGamePlayingType;

void AddSprite(engine::GameObject& obj, std::string sprite, std::string layer) {
    auto* r = obj.AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = std::move(layer);
}

template <class T>
void CrowTemplate(const std::string& name, const std::string& sprite, IBlockType kind) {
    engine::Templates::Register(name, [sprite, kind](engine::GameObject& root) {
        engine::GameObject* body = root.CreateChild("ObjHide");
        AddSprite(*body, sprite, "Block");
        T* crow = root.AddComponent<T>();
        crow->blockType = kind;
        crow->ObjHide = body;
    });
}

void Effect(Kind kind, std::string sprite, std::string layer) {
    engine::Templates::Register(SpawnStringGamePlaying::Get(kind), [sprite = std::move(sprite),
                                                                   layer = std::move(layer)](engine::GameObject& root) {
        AddSprite(root, sprite, layer);
    });
}

}  // namespace

std::vector<std::string> RegisterCrowTemplates() {
    CrowTemplate<Crow>("Eff_Crow_idle", "Crow", IBlockType::Crow);
    CrowTemplate<MagicalCrow>("Eff_MC_idle", "MagicalCrow", IBlockType::MagicalCrow);
    // The removal object starts among the obstacles and is lifted above the
    // board when it leaves.
    Effect(Kind::CrowMove, "CrowMove", "GameEffect");
    Effect(Kind::CrowBeAttacked, "CrowHit", "GameEffect");
    Effect(Kind::CrowRemove, "CrowRemove", "Block");
    Effect(Kind::MagicalCrowMove, "MagicalCrowMove", "GameEffect");
    Effect(Kind::MagicalCrowBeAttacked, "MagicalCrowHit", "GameEffect");
    Effect(Kind::MagicalCrowRemove, "MagicalCrowRemove", "Block");
    Effect(Kind::MagicalCrowAttack, "MagicalCrowAttack", "GameEffect");
    Effect(Kind::MagicalCrowAttackedBlock, "MagicalCrowMagic", "GameEffect");
    return {"Eff_Crow_idle", "Eff_MC_idle"};
}

}  // namespace game
