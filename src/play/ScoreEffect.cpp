/*
 * Shows a score as a pooled row of digit images that rises and then goes back to the pool. The
 * static entry spawns and places the object, then hands over to its component, which fills the
 * digits and starts the tween. Objects are reused, so scale and digits are set anew at each
 * showing.
 */
#include "play/ScoreEffect.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Pools.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "foundation/GamePools.h"
#include "play/GameMain.h"

namespace game {
namespace {

constexpr const char* kTemplate = "ScoreEffect";
constexpr int kBigScore = 2000;
constexpr float kBigScale = 1.4f;

}  // namespace

void ScoreEffect::SetScoreEffect(int score, engine::Vector3 position, int colorId) {
    if (!GamePools::IsEnablePoolGameEffect() || !engine::Templates::Has(kTemplate)) return;
    engine::Pool* pool = GamePools::PoolGameEffect();
    engine::GameObject* obj = pool->Spawn(kTemplate);
    if (!obj) return;
    engine::Transform& t = obj->transform();
    if (GameMain* gm = GameMain::main.Get())
        if (engine::Camera* camera = gm->GameEffectCamera.Get()) t.SetParent(&camera->transform(), false);
    // Set after parenting, so the world position holds under whichever parent the object got.
    t.SetPosition(position);
    const float scale = score >= kBigScore ? kBigScale : 1.0f;
    t.SetLocalScale({scale, scale, scale});
    pool->Despawn(obj, TweenTimeValue);
    if (ScoreEffect* effect = obj->GetComponent<ScoreEffect>()) effect->StartScoreEffect(score, colorId);
}

const ScoreEffect::Font& ScoreEffect::FontFor(int colorId) const {
    switch (colorId) {
        case 1: return SpriteImageFontOrange;
        case 2: return SpriteImageFontYellow;
        case 3: return SpriteImageFontGreen;
        case 4: return SpriteImageFontBlue;
        case 5: return SpriteImageFontPurple;
        default: return SpriteImageFontRed;
    }
}

void ScoreEffect::StartScoreEffect(int score, int colorId) {
    // A reused object may still show its last number: without this, 60 after 1250 would keep two
    // old digits.
    for (auto& image : ImageScoresDigit)
        if (engine::Image* i = image.Get()) i->gameObject().SetActive(false);
    m_strBuilder = std::to_string(score);
    const Font& font = FontFor(colorId);
    const size_t shown = std::min(ImageScoresDigit.size(), size_t{6});
    // k counts from the ones digit: 1250 puts 0, 5, 2 and 1 into elements 0 to 3, and the rest
    // stay hidden.
    for (size_t k = 0; k < shown && k < m_strBuilder.size(); ++k) {
        const char c = m_strBuilder[m_strBuilder.size() - 1 - k];
        engine::Image* image = ImageScoresDigit[k].Get();
        if (!image || c < '0' || c > '9') continue;
        image->sprite = font[static_cast<size_t>(c - '0')];
        image->gameObject().SetActive(true);
        if (k < LayoutElementScoreDigit.size())
            if (engine::LayoutElement* layout = LayoutElementScoreDigit[k].Get()) {
                const engine::Vector2 size = engine::SpriteSizes::Get(image->sprite);
                layout->preferredWidth = size.x;
                layout->preferredHeight = size.y;
            }
    }
    // The target is the current local y plus the rise, so the object must already be placed.
    engine::tween::LocalMoveY(transform(), transform().localPosition().y + TweenPosYValue, TweenTimeValue)
        .SetEase(engine::Ease::OutBack);
}

}  // namespace game
