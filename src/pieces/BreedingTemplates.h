#pragma once
// The pooled effects of the breeding obstacles (jam runs, pastry-bag shots
// and stuns, slime breeding, stuns and pops), each a sprite on the effect
// layer under the name its kind spawns by.
namespace game {

void RegisterBreedingEffectTemplates();

}  // namespace game
