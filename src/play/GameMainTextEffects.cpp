// The floating texts over the board (five moves left, shuffle, the bonus
// festival): pooled objects spawned by kind from the effect pool.
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Templates.h"
#include "foundation/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

void GameMain::RegisterTextEffectTemplates() {
    for (SpawnStringEffectType kind : {SpawnStringEffectType::TextEffect5Move, SpawnStringEffectType::TextEffectShuffle,
                                       SpawnStringEffectType::TextEffectSweetParty}) {
        const std::string& name = SpawnStringEffect::Get(kind);
        if (name.empty() || engine::Templates::Has(name)) continue;
        engine::Templates::Register(name, [name](engine::GameObject& root) {
            root.AddComponent<engine::SpriteRenderer>()->sprite = name;
        });
    }
}

}  // namespace game
