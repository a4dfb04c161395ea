#pragma once
// The floating score number shown where points were made: a pooled
// "ScoreEffect" object with up to six digit images (element 0 the rightmost),
// drawn in the digit font of the scored piece's colour, rising as it fades.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class ScoreEffect : public engine::Component {
public:
    using Font = std::array<std::string, 10>;  // digit sprites 0 to 9

    static constexpr float TweenTimeValue = 1.2f;  // life and rise time in seconds
    float TweenPosYValue = 60;                     // rise in local units
    std::vector<engine::Ref<engine::Image>> ImageScoresDigit;
    std::vector<engine::Ref<engine::LayoutElement>> LayoutElementScoreDigit;
    std::string m_strBuilder;
    Font SpriteImageFontBlue{};
    Font SpriteImageFontGreen{};
    Font SpriteImageFontOrange{};
    Font SpriteImageFontPurple{};
    Font SpriteImageFontRed{};
    Font SpriteImageFontYellow{};

    // Spawns one number at the world position; nothing without the pooled
    // template.
    static void SetScoreEffect(int score, engine::Vector3 position, int colorId);
    // Fills the digits and starts the rise.
    void StartScoreEffect(int score, int colorId);
    // 1 orange, 2 yellow, 3 green, 4 blue, 5 purple, anything else red.
    const Font& FontFor(int colorId) const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace game
