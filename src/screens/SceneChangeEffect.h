#pragma once
// How a scene change is covered: not at all, or by a fade through a colour.

namespace game {

enum class SceneChangeEffect {
    None = -1,
    Color = 0,
};

}  // namespace game
