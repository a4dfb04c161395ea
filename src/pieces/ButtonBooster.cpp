/*
 * Builds the buttons of the booster bar and links each to its booster. Make creates the button
 * with its child objects, adds a ButtonBooster to it and lets ForceStart add the booster component
 * that fits the kind. A click then goes through UseBoosterInterface to that component. The
 * children come first because boosters look them up by name on the button's own object, as
 * BoosterShuffle::Caching does.
 */
#include "pieces/ButtonBooster.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "pieces/Booster.h"
#include "pieces/BoosterCandyPack.h"
#include "pieces/BoosterLineBomb.h"
#include "pieces/BoosterMagicHammer.h"
#include "pieces/BoosterShuffle.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

const engine::Color kFace{0.3f, 0.22f, 0.45f, 1};
const engine::Color kBadge{0.95f, 0.75f, 0.15f, 1};
const engine::Color kBuy{0.25f, 0.65f, 0.3f, 1};
const engine::Color kGlow{1, 0.95f, 0.5f, 0.45f};
constexpr float kSize = 110;

// A child that only shows or hides: no picture of its own.
engine::GameObject* Part(engine::Transform& parent, const char* name) {
    engine::GameObject* obj = parent.gameObject().world().CreateObject(name, &parent);
    // Starts hidden; the booster turns the part on when it has something to show.
    obj->SetActive(false);
    return obj;
}

// The caption on the button. A kind without one here gets an empty label.
const char* ShortName(BoosterType kind) {
    switch (kind) {
        case BoosterType::Hammer: return "Hammer";
        case BoosterType::CandyPack: return "Bomb";
        case BoosterType::Shuffle: return "Shuffle";
        case BoosterType::HBomb: return "Row";
        case BoosterType::VBomb: return "Column";
        default: return "";
    }
}

}  // namespace

void ButtonBooster::ForceStart(int kind) { AddBoosterComponent(kind); }

void ButtonBooster::AddBoosterComponent(int kind) {
    engine::GameObject& obj = gameObject();
    switch (static_cast<BoosterType>(kind)) {
        case BoosterType::CandyPack: booster = engine::Ref<Booster>(obj.AddComponent<BoosterCandyPack>()); break;
        case BoosterType::Shuffle: booster = engine::Ref<Booster>(obj.AddComponent<BoosterShuffle>()); break;
        case BoosterType::HBomb: booster = engine::Ref<Booster>(obj.AddComponent<BoosterHBomb>()); break;
        case BoosterType::VBomb: booster = engine::Ref<Booster>(obj.AddComponent<BoosterVBomb>()); break;
        // The hammer has no case of its own, so any number that matches none of the cases above
        // also becomes a hammer.
        default: booster = engine::Ref<Booster>(obj.AddComponent<BoosterMagicHammer>()); break;
    }
}

void ButtonBooster::UseBoosterInterface() {
    // Always a normal press, never a tutorial one, so the booster's own checks apply.
    if (Booster* b = booster.Get()) b->UseBooster(false);
}

void ButtonBooster::SetOnSelect(bool value) {
    if (Booster* b = booster.Get()) b->onSelect = value;
}

ButtonBooster* ButtonBooster::Make(engine::Transform& parent, BoosterType kind, engine::Vector2 position) {
    const std::string name = std::string("ButtonBooster_") + Booster::KindName(kind);
    // The button needs its handler before the ButtonBooster exists. The handler therefore captures
    // a shared, still empty Ref, which is filled at the end of this method; a click finding it
    // empty does nothing.
    auto click = std::make_shared<engine::Ref<ButtonBooster>>();
    engine::Button* button = ui::MakeButton(parent, name, ShortName(kind), {0.5f, 0}, position, {kSize, kSize}, kFace,
                                            [click] {
                                                if (ButtonBooster* b = click->Get()) b->UseBoosterInterface();
                                            });
    engine::Transform& root = button->transform();
    if (engine::Transform* label = root.Find("Label"))
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->fontSize = 22;
            text->alignment = engine::TextAnchor::LowerCenter;
        }
    // The panels on the button do not take part in raycasts, so a touch on any of them still
    // reaches the button beneath.
    ui::MakePanel(root, "bg", {0.5f, 0.5f}, {0, 0}, {kSize, kSize}, kFace)->raycastTarget = false;
    ui::MakePanel(root, "Item", {0.5f, 0.5f}, {0, 12}, {56, 56}, engine::Color::White())->raycastTarget = false;
    // The names of these children are part of the contract with the boosters. Renaming
    // "item_free", for example, would leave BoosterShuffle without its free mark.
    Part(root, "ButtonAd");
    Part(root, "Image_highlight");
    Part(root, "frame_bg");
    Part(root, "item_free");
    // 16 larger than the button, 126 against 110, so the glow shows 8 beyond each edge.
    engine::Image* glow = ui::MakePanel(root, "Eff_Item_use", {0.5f, 0.5f}, {0, 0}, {kSize + 16, kSize + 16}, kGlow);
    glow->raycastTarget = false;
    glow->gameObject().SetActive(false);
    Part(root, "Eff_Itemuse_fail");
    engine::Image* buy = ui::MakePanel(root, "Button_buy", {1, 1}, {-14, -14}, {36, 36}, kBuy);
    buy->raycastTarget = false;
    ui::MakeText(buy->transform(), "Text", "+", 28, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {36, 36});
    buy->gameObject().SetActive(false);
    // Sits at the same corner as the buy mark, so only one of the two should be visible at a time.
    engine::Image* badge = ui::MakePanel(root, "Button_number", {1, 1}, {-14, -14}, {44, 36}, kBadge);
    badge->raycastTarget = false;
    ui::MakeText(badge->transform(), "Text", "0", 26, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {44, 36});
    // Only the shuffle shows a price on its button. BoosterShuffle::Caching finds this panel by
    // name and hides it; ForceStart then fills in the empty text, "x 3" by default.
    if (kind == BoosterType::Shuffle) {
        engine::Image* price = ui::MakePanel(root, "Button_buy_bg", {0.5f, 0}, {0, 14}, {80, 30}, kBuy);
        price->raycastTarget = false;
        ui::MakeText(price->transform(), "Text", "", 24, engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0},
                     {80, 30});
    }
    auto* made = button->gameObject().AddComponent<ButtonBooster>();
    *click = engine::Ref<ButtonBooster>(made);
    // Last, so that the booster component is added to a button that already has all its children.
    made->ForceStart(static_cast<int>(kind));
    return made;
}

}  // namespace game
