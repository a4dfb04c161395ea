/*
 * Builds the object trees of the level result, game-over and quit windows in code, and registers
 * the templates of the star effects and the goal row. Each builder sets up the window component,
 * creates texts, images and buttons below the root, and stores references to them in the
 * component's fields for the window's own methods to use. The helpers at the top lead button
 * presses back into that component. Siblings draw in the order they are created, and parts that
 * must wait for their moment are switched off before the builder returns.
 */
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "play/InGameUICollectBlock.h"
#include "screens/PopupBuild.h"
#include "screens/PopupGameOver.h"
#include "screens/PopupGameQuit.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupTemplates.h"

namespace game {

using engine::Color;
using namespace popupbuild;

namespace {

constexpr const char* kStarSprite = "UI/StarFull";
// Side of the outer stars. The middle star and both star effects are sized from it, so a change
// here resizes them all together.
constexpr float kStarSize = 120;
constexpr float kButtonHeight = 90;
constexpr float kButtonWidth = 460;

// With a null event the button is created without a handler, and the caller must add its own
// listener, as MakeOwnButton does. A virtual slot such as &Popup::OnEventOK still reaches the
// window's override, because a call through a member pointer is dispatched virtually.
engine::Button* MakeBoundButton(Popup& popup, engine::Transform& parent, const char* name, const char* labelKey,
                                engine::Vector2 anchor, engine::Vector2 position, bool main,
                                void (Popup::*event)()) {
    engine::Button* button = ui::MakeButton(parent, name, PopupTemplates::Text(labelKey), anchor, position,
                                            {kButtonWidth, kButtonHeight}, main ? kMain : kOther, nullptr);
    if (event) Popup::Bind(*button, popup, event);
    return button;
}

// A button bound to a window's own handler (one the base has no slot for).
template <class P>
engine::Button* MakeOwnButton(P& popup, engine::Transform& parent, const char* name, const char* labelKey,
                              engine::Vector2 anchor, engine::Vector2 position, bool main, void (P::*handler)()) {
    engine::Button* button = MakeBoundButton(popup, parent, name, labelKey, anchor, position, main, nullptr);
    // The listener holds a Ref instead of the raw pointer, so a press that comes after the window
    // is gone finds null and does nothing.
    button->onClick.AddListener([window = engine::Ref<P>(&popup), handler] {
        if (P* p = window.Get()) (p->*handler)();
    });
    return button;
}

// Fills its parent, so children can use the same anchors and offsets as if they sat in the parent
// directly, while one SetActive on the group shows or hides them together.
engine::GameObject* Group(engine::Transform& parent, const std::string& name) {
    engine::GameObject* group = parent.gameObject().world().CreateObject(name, &parent);
    ui::Stretch(*group);
    return group;
}

// A button whose label leaves room on its right for a value (a price, a count).
void LeaveRoomForAValue(engine::Button& button, float room) {
    engine::Text* label = LabelOf(&button);
    if (!label) return;
    if (auto* rect = label->gameObject().GetComponent<engine::RectTransform>()) rect->SetOffsetMax({-room, 0});
    // Best fit may shrink a long label down to 24 but never enlarges it, since the upper limit is
    // the label's own font size.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 24;
    label->resizeTextMaxSize = label->fontSize;
}

// A window's body, the part that slides: a band across the screen of the
// given height, with its background behind the content. The background's
// side offsets follow the screen's orientation: past the edges on a tall
// screen, inset on a wide one.
std::pair<engine::RectTransform*, engine::RectTransform*> MakeBody(engine::GameObject& root, float height) {
    // Zero width with the x anchors at 0 and 1 makes the band exactly as wide as the root, so the
    // root must be stretched first. The first rectangle returned is the band that moves; the
    // second is its background, under which the callers put their content so that it moves along.
    engine::GameObject* body = root.world().CreateObject("MainView", &root.transform());
    engine::RectTransform* view = ui::Place(*body, {0.5f, 0.5f}, {0, 0}, {0, height});
    view->anchorMin.x = 0;
    view->anchorMax.x = 1;
    engine::Image* bg = ui::MakePanel(body->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {0, 0}, kPanel);
    return {view, ui::Stretch(bg->gameObject())};
}

}  // namespace

// --- The result window -------------------------------------------------------

void BuildGameStart(engine::GameObject& root) {
    // The 4 matches the four buttons stacked in groupNext below; adding one there means raising it
    // here too.
    auto [popup, box] = MakeWindow<PopupGameStart>(root, {kBoxWidth, BoxHeight(4) + 40});
    popup->MainView = &box->gameObject();
    popup->TextLevel = Title(*box, "TextLevel", "");
    popup->TextGoal = ui::MakeText(*box, "TextGoal", "", 34, engine::TextAnchor::MiddleCenter, {0.5f, 1},
                                   {0, -240}, {540, 160});
    popup->TextScore = ui::MakeText(*box, "TextScore", "", 48, engine::TextAnchor::MiddleCenter, {0.5f, 1},
                                    {0, -370}, {540, 70});
    popup->TextScore->fontStyle = engine::FontStyle::Bold;

    engine::GameObject* stars = root.world().CreateObject("starRoot", box);
    ui::Place(*stars, {0.5f, 1}, {0, -230}, {480, 150});
    popup->starRoot = stars;
    for (int i = 0; i < 3; ++i) {
        // The middle star stands a little higher and larger.
        const float size = i == 1 ? kStarSize + 20 : kStarSize;
        // Left to right the stars stand at x -150, 0 and 150, with sides 120, 140 and 120.
        // ObjsStar keeps this order, so its index is the star's place in the row.
        engine::Image* star = ui::MakePanel(stars->transform(), "Star" + std::to_string(i), {0.5f, 0.5f},
                                            {150.f * static_cast<float>(i - 1), i == 1 ? 10.f : -5.f}, {size, size},
                                            Color::White(), kStarSprite);
        star->raycastTarget = false;
        star->gameObject().SetActive(false);
        popup->ObjsStar.emplace_back(&star->gameObject());
    }
    popup->targetRoot = root.world().CreateObject("targetRoot", box);

    engine::GameObject* next = Group(*box, "groupNext");
    popup->groupNext = next;
    engine::Transform& group = next->transform();
    // The stack is laid from the top down: Next sits three pitches above 80, and each later button
    // lowers y by one pitch before using it, which brings Close to exactly 80. Reordering the
    // calls therefore reorders the buttons.
    float y = 80 + 3 * kButtonPitch;
    MakeBoundButton(*popup, group, "ButtonNext", "popup_next_level", {0.5f, 0}, {0, y}, true, &Popup::OnEventOK);
    MakeOwnButton(*popup, group, "ButtonNextByAd", "popup_next_by_ad", {0.5f, 0}, {0, y -= kButtonPitch}, false,
                  &PopupGameStart::OnPressNextByAD);
    MakeOwnButton(*popup, group, "ButtonReplay", "popup_replay", {0.5f, 0}, {0, y -= kButtonPitch}, false,
                  &PopupGameStart::Replay);
    MakeBoundButton(*popup, group, "ButtonClose", "popup_close", {0.5f, 0}, {0, y -= kButtonPitch}, false,
                    &Popup::OnEventClose);
    // Both the result buttons and Play start hidden, since the two modes share one tree and the
    // window switches on what its mode needs.
    next->SetActive(false);

    engine::Button* play = MakeBoundButton(*popup, *box, "ButtonPlay", "popup_play", {0.5f, 0}, {0, 80}, true, nullptr);
    // OnEventButtonGamePlay takes a bool, and a default argument does not change the type of a
    // member pointer, so it does not fit MakeOwnButton and gets its own listener.
    play->onClick.AddListener([window = engine::Ref<PopupGameStart>(popup)] {
        if (PopupGameStart* p = window.Get()) p->OnEventButtonGamePlay(false);
    });
    play->gameObject().SetActive(false);
    popup->buttonPlay = &play->gameObject();
}

// Each effect is checked separately, so calling this again registers just the ones that are
// absent.
void PopupGameStart::RegisterStarEffects() {
    if (!engine::Templates::Has(kGetStarEffect))
        engine::Templates::Register(kGetStarEffect, [](engine::GameObject& root) {
            // A flash that grows out of the star and fades as it lands.
            ui::Place(root, {0.5f, 0.5f}, {0, 0}, {kStarSize, kStarSize});
            auto* image = root.AddComponent<engine::Image>();
            image->sprite = kStarSprite;
            image->raycastTarget = false;
            image->color = Color{1, 1, 0.85f, 1};
            root.transform().SetLocalScale({0.2f, 0.2f, 1});
            // The flash grows from 24 to 180 units, and OutBack carries it a little past that
            // before it settles. InQuad holds the fade back: at half time alpha has covered a
            // quarter of the way from 1 to 0.2 and is still 0.8. It ends at 0.2, not 0, so it
            // stays faintly visible until its object is hidden or removed.
            engine::tween::Scale(root.transform(), 1.5f, kGetStarTime).SetEase(engine::Ease::OutBack);
            engine::tween::Fade(image, 0.2f, kGetStarTime).SetEase(engine::Ease::InQuad);
        });
    if (!engine::Templates::Has(kStarIdleEffect))
        engine::Templates::Register(kStarIdleEffect, [](engine::GameObject& root) {
            // A soft glow that breathes behind the star.
            ui::Place(root, {0.5f, 0.5f}, {0, 0}, {kStarSize + 40, kStarSize + 40});
            auto* image = root.AddComponent<engine::Image>();
            image->sprite = kStarSprite;
            image->raycastTarget = false;
            image->color = Color{1, 0.9f, 0.4f, 0.35f};
            root.transform().SetAsFirstSibling();
            // One breath takes 1.6 s, 0.8 s out to 184 units and 0.8 s back to 160. The loop has
            // no end of its own and lasts as long as the effect does.
            engine::tween::Scale(root.transform(), 1.15f, 0.8f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo);
        });
}

// --- The game-over window ----------------------------------------------------

void PopupGameOver::RegisterGoalRow() {
    if (engine::Templates::Has(kGoalRowTemplate)) return;
    engine::Templates::Register(kGoalRowTemplate, [](engine::GameObject& root) {
        // The height equals the 130 of the strip BuildGameOver passes to GoalRow; change the two
        // together.
        ui::Place(root, {0.5f, 0.5f}, {0, 0}, {110, 130});
        auto* row = root.AddComponent<CollectBlockByGameOver>();
        engine::Image* icon =
            ui::MakePanel(root.transform(), "Image", {0.5f, 1}, {0, -45}, {56, 56}, Color::White());
        icon->raycastTarget = false;
        row->ImageTarget = icon;
        engine::Text* count =
            ui::MakeText(root.transform(), "Count", "", 28, engine::TextAnchor::MiddleCenter, {0.5f, 0}, {0, 18}, {110, 36});
        count->supportRichText = true;
        row->TextTargetCount = count;
        engine::Image* check =
            ui::MakePanel(root.transform(), "Check", {1, 0}, {-14, 40}, {34, 34}, Color::White(), "UI/Check");
        check->raycastTarget = false;
        check->gameObject().SetActive(false);
        row->ObjCheck = &check->gameObject();
    });
}

void BuildGameOver(engine::GameObject& root) {
    // MakeBody's band takes its width from the root, so the root has to fill the screen before the
    // body is built.
    ui::Stretch(root);
    auto* popup = root.AddComponent<PopupGameOver>();
    popup->ShowOpenCloseTweenEffect = false;  // it slides instead
    auto [view, bg] = MakeBody(root, BoxHeight(2));
    popup->ObjectMainView = view;
    popup->BGRectTransform = bg;
    engine::Transform& box = bg->transform();
    Title(box, "TextTitle", PopupTemplates::Text("popup_out_of_moves"));
    ui::MakeText(box, "TextMessage", PopupTemplates::Text("popup_still_to_collect"), 34,
                 engine::TextAnchor::UpperCenter, {0.5f, 1}, {0, -170}, {540, 50});
    popup->TargetList = GoalRow(box, -280, {540, 130}, 12);

    engine::GameObject* buttons = Group(box, "ObjNormalButton");
    popup->ObjNormalButton = buttons;
    engine::Button* coins = MakeBoundButton(*popup, buttons->transform(), "ButtonContinue", "popup_continue_moves",
                                            {0.5f, 0}, {0, 80 + kButtonPitch}, true, &Popup::OnEventOK);
    popup->ButtonContinue = &coins->gameObject();
    // With centred pivots the price spans 150 to 50 units from the button's right edge and the
    // coin 46 to 10, so 150 keeps the label clear of both.
    LeaveRoomForAValue(*coins, 150);
    popup->TextCostValue = ui::MakeText(coins->transform(), "TextCostValue", "", 32, engine::TextAnchor::MiddleRight,
                                        {1, 0.5f}, {-100, 0}, {100, 60});
    engine::Image* coin = ui::MakePanel(coins->transform(), "IconCoin", {1, 0.5f}, {-28, 0}, {36, 36},
                                        Color{1, 0.82f, 0.2f, 1});
    coin->raycastTarget = false;
    engine::Button* ad = MakeOwnButton(*popup, buttons->transform(), "ButtonAd", "popup_continue_by_video",
                                       {0.5f, 0}, {0, 80}, false, &PopupGameOver::OnClickAd);
    popup->buttonAd = &ad->gameObject();
    // The remaining count reaches 125 units in from the right edge (70 plus half of 110), just
    // inside these 130.
    LeaveRoomForAValue(*ad, 130);
    popup->textAdRemaining = ui::MakeText(ad->transform(), "TextAdRemaining", "", 32, engine::TextAnchor::MiddleCenter,
                                          {1, 0.5f}, {-70, 0}, {110, 60});
    popup->DefaultTweeningButtons = {&coins->gameObject(), &ad->gameObject()};

    engine::Button* close = ui::MakeButton(box, "ButtonClose", "X", {1, 1}, {-80, -14}, {70, 70}, kOther, nullptr);
    Popup::Bind(*close, *popup, &Popup::OnEventClose);
    // Anchored by its upper right corner, where the layout places it.
    close->GetComponent<engine::RectTransform>()->pivot = {1, 1};
    popup->PosButtonCancel = close->GetComponent<engine::RectTransform>();
    popup->CloseTweeningButtons.emplace_back(&close->gameObject());
}

// --- The quit window ---------------------------------------------------------

void BuildGameQuit(engine::GameObject& root) {
    ui::Stretch(root);
    auto* popup = root.AddComponent<PopupGameQuit>();
    popup->ShowOpenCloseTweenEffect = false;  // it slides instead
    // The dimming lies under the body and lets presses through to the blocker.
    engine::Image* dim = ui::MakePanel(root.transform(), "ImageBackBlocking", {0.5f, 0.5f}, {0, 0}, {0, 0},
                                       Color{0, 0, 0, 0});
    ui::Stretch(dim->gameObject());
    dim->raycastTarget = false;
    // Starts at alpha 0, so nothing darkens until the colour is changed through this reference.
    popup->ImageBackBlocking = dim;
    // Must come after the dimming panel: the later sibling draws on top.
    auto [view, bg] = MakeBody(root, BoxHeight(3));
    popup->ObjectMainView = view;
    popup->BGRectTransform = bg;
    engine::Transform& box = bg->transform();
    popup->TextTitle = Title(box, "TextTitle", PopupTemplates::Text("popup_quit_title"));
    Message(box, PopupTemplates::Text("popup_quit_message"));
    popup->ObjTextPos = root.world().CreateObject("ObjTextPos", &box);
    float y = 80 + 2 * kButtonPitch;
    engine::Button* quit = MakeBoundButton(*popup, box, "ButtonOK", "popup_quit", {0.5f, 0}, {0, y}, true,
                                           &Popup::OnEventOK);
    engine::Button* retry = MakeOwnButton(*popup, box, "ButtonRetry", "popup_retry", {0.5f, 0},
                                          {0, y -= kButtonPitch}, false, &PopupGameQuit::OnPressButtonRetry);
    // Keep playing runs OnEventClose, the same path PopupManager::OnBackKey takes, so the button
    // and the back key end alike.
    engine::Button* goOn = MakeBoundButton(*popup, box, "ButtonClose", "popup_keep_playing", {0.5f, 0},
                                           {0, y -= kButtonPitch}, false, &Popup::OnEventClose);
    popup->ObjQuitButton = &quit->gameObject();
    popup->ObjRetryButton = &retry->gameObject();
    popup->DefaultTweeningButtons = {&quit->gameObject(), &retry->gameObject(), &goOn->gameObject()};
}

}  // namespace game
