/*
 * Runs the window shown before a level and builds its look. BuildStartLevel lays out the cards,
 * buttons and check marks and stores references to them in the window's fields, which the window's
 * methods then switch and fade. The booster choice passes through Context::numberBooster: a
 * rewarded video writes 1 there, and RefreshBoosters reads it back when the window is enabled.
 * OpenFor opens the window first and sets the level after. Play and close both branch on the
 * current scene and act only while the window is on the manager's stack.
 */
#include "screens/PopupStartLevel.h"

#include <string>

#include "data/Context.h"
#include "engine/Log.h"
#include "level/MapData.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "screens/PopupBuild.h"
#include "screens/PopupManager.h"
#include "screens/PopupTemplates.h"
#include "screens/SceneControlManager.h"
#include "screens/SceneGame.h"
#include "services/AdNetworkManager.h"

namespace game {

using namespace popupbuild;

namespace {

// False as well when there is no scene manager, so callers then take the lobby path.
bool InGameScene() {
    return SceneControlManager::HasInstance() && SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
}

bool ValidBooster(int index) { return index >= 0 && index < PopupStartLevel::kBoosterCount; }

void SetAlpha(const engine::Ref<engine::Image>& ref, float alpha) {
    if (engine::Image* image = ref.Get()) image->color.a = alpha;
}

}  // namespace

// Open hands back the window already on top if it is of this kind, so a second call just relabels
// it for the new level. The cast gives null both for a failed open and for a window of another
// type.
PopupStartLevel* PopupStartLevel::OpenFor(int level) {
    if (!PopupManager::HasInstance()) return nullptr;
    auto* popup = dynamic_cast<PopupStartLevel*>(PopupManager::Instance()->Open(PopupType::PopupStartLevel, true));
    if (popup) popup->SetupPopup(level);
    return popup;
}

std::string PopupStartLevel::BoosterReason(int index) { return "using_start_booster_" + std::to_string(index + 1); }

void PopupStartLevel::SetupPopup(int level) {
    currentLevel = level;
    if (engine::Text* text = textLevel.Get()) text->text = "Level " + std::to_string(level);
}

void PopupStartLevel::OnEnable() {
    Popup::OnEnable();
    RefreshBoosters();
}

// A stored 0 shows the video button and a stored 1 the check mark; with any other value both stay
// hidden.
void PopupStartLevel::RefreshBoosters() {
    for (int i = 0; i < kBoosterCount; ++i) {
        const bool unlocked = Context::numberBooster[i] == 1;
        if (engine::Button* button = buttonUseBooster[i].Get())
            button->gameObject().SetActive(Context::numberBooster[i] == 0);
        if (engine::GameObject* check = iconCheckBooster[i].Get()) check->SetActive(unlocked);
    }
}

void PopupStartLevel::OnClickBooster(int index) {
    if (!ValidBooster(index)) return;
    // Set before the video is asked for, because CallbackVideoCompleted reads it to know which
    // booster to unlock.
    currentBooster = index;
    // The answer may come after the window has gone: the video was watched,
    // so the booster is still the player's for the next level.
    AdNetworkManager::Instance()->ShowRewardAVIAd(
        [self = engine::Ref<PopupStartLevel>(this), index](bool rewarded) {
            // A live window stores the unlock and updates its look together. Once it is gone, only
            // the store is written, with the captured index.
            if (PopupStartLevel* p = self.Get()) p->CallbackVideoCompleted(rewarded);
            else if (rewarded) Context::numberBooster[index] = 1;
        },
        BoosterReason(index));
}

void PopupStartLevel::CallbackVideoCompleted(bool rewarded) {
    // A video that was not rewarded leaves the button in place, so the player can ask again.
    if (!rewarded || !ValidBooster(currentBooster)) return;
    const int i = currentBooster;
    Context::numberBooster[i] = 1;
    if (engine::Button* button = buttonUseBooster[i].Get()) button->gameObject().SetActive(false);
    if (engine::GameObject* check = iconCheckBooster[i].Get()) check->SetActive(true);
    // The picture of an unlocked booster fades to 0.3; the first booster's small second picture
    // goes down to 0.1.
    SetAlpha(iconPanelBooster[i], 0.3f);
    if (i == 0) SetAlpha(iconBooster1, 0.1f);
}

void PopupStartLevel::Play() {
    // A press that arrives after the window has left the stack does nothing, so one window cannot
    // start a level twice once it is closed.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    // In the game scene currentLevel is not used.
    if (InGameScene()) {
        // After a win: the level controller goes on to the level after its own.
        if (GameMain* gm = GameMain::main.Get()) gm->OnEventWinPopupNext();
        else engine::Log::Warning("FennickGame PopupStartLevel Play: the game scene has no level controller");
        return;
    }
    // Checked before the sound and the scene request, so a missing level leaves the player where
    // they are.
    if (!MapData::HasLevel(currentLevel)) {
        engine::Log::Warning("FennickGame PopupStartLevel Play: no level " + std::to_string(currentLevel) +
                             " ships; the window stays");
        return;
    }
    SoundSFX::Play(SFXIndex::ButtonClick);
    // The scene change closes every window, this one among them.
    SceneGame::RequestLevel(currentLevel);
}

void PopupStartLevel::OnEventClose() {
    // Must be asked before the base close: a repeated close of a window no longer on the stack
    // would otherwise send the player to the lobby again.
    if (!PopupManager::HasInstance() || !PopupManager::Instance()->IsOpened(*this)) return;
    Popup::OnEventClose();
    if (!InGameScene()) return;
    if (GameMain* gm = GameMain::main.Get()) gm->GotoGameToLobby(true);
}

namespace {

// What sets one booster card apart from the next; the table below is indexed by booster number, as
// Context::numberBooster is.
struct BoosterLook {
    const char* picture;
    const char* captionKey;
    engine::Color card;
};

// Extra moves, two bombs, a pair of line bombs (one picture with both lines).
const BoosterLook kLooks[PopupStartLevel::kBoosterCount] = {
    {"DigGiftMoves", "popup_booster_moves", {0.26f, 0.42f, 0.3f, 1}},
    {"SimpleBomb_Red", "popup_booster_bombs", {0.42f, 0.26f, 0.3f, 1}},
    {"CrossBomb_Blue", "popup_booster_lines", {0.24f, 0.32f, 0.48f, 1}},
};

constexpr float kCardWidth = 170;
constexpr float kCardHeight = 200;
// Centre to centre: 185 leaves a gap of 15 between cards 170 wide, and the three together span 2 *
// 185 + 170 = 540.
constexpr float kCardPitch = 185;
// Centres below the panel's top edge: the title, then the cards, then their buttons.
constexpr float kCardY = -235;
// -235 - 100 - 40 = -375. The card ends at -335 and the button, 64 high, starts at -343, which
// leaves 8 between them.
constexpr float kBoosterButtonY = kCardY - kCardHeight / 2 - 40;

}  // namespace

void BuildStartLevel(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupStartLevel>(root, {kBoxWidth, BoxHeight(2) + 50});
    popup->textLevel = Title(*box, "TextLevel", "");
    // The button handlers hold this reference instead of the raw pointer, so a call after the
    // window is destroyed finds null and does nothing.
    const engine::Ref<PopupStartLevel> self(popup);
    for (int i = 0; i < PopupStartLevel::kBoosterCount; ++i) {
        const BoosterLook& look = kLooks[i];
        // Booster 0 stands at -185, 1 at 0 and 2 at 185, which keeps the row centred.
        const float x = kCardPitch * static_cast<float>(i - 1);
        const std::string n = std::to_string(i);
        engine::Image* card = ui::MakePanel(*box, "Booster" + n, {0.5f, 1}, {x, kCardY}, {kCardWidth, kCardHeight},
                                            look.card);
        // Cards, pictures and check marks are decoration and take no taps.
        card->raycastTarget = false;
        engine::Image* picture = ui::MakePanel(card->transform(), "IconBooster" + n, {0.5f, 1}, {0, -70}, {110, 110},
                                               engine::Color::White(), look.picture);
        picture->raycastTarget = false;
        popup->iconPanelBooster[i] = picture;
        if (i == 0) {
            engine::Image* piece = ui::MakePanel(card->transform(), "IconBooster0Piece", {0.5f, 1}, {45, -110},
                                                 {54, 54}, engine::Color::White(), "PlusMoveChip_Green");
            piece->raycastTarget = false;
            popup->iconBooster1 = piece;
        }
        engine::Text* caption =
            ui::MakeText(card->transform(), "TextBooster" + n, PopupTemplates::Text(look.captionKey), 28,
                         engine::TextAnchor::MiddleCenter, {0.5f, 0}, {0, 28}, {kCardWidth, 44});
        caption->resizeTextForBestFit = true;
        caption->resizeTextMinSize = 18;
        caption->resizeTextMaxSize = 28;

        engine::Button* button =
            ui::MakeButton(*box, "ButtonBooster" + n, PopupTemplates::Text("popup_booster_video"), {0.5f, 1},
                           {x, kBoosterButtonY}, {kCardWidth, 64}, kOther, [self, i] {
                               if (PopupStartLevel* p = self.Get()) p->OnClickBooster(i);
                           });
        // The caption shrinks from the button's normal font size down to 20 to fit a longer
        // translation.
        if (engine::Text* label = LabelOf(button)) {
            label->resizeTextForBestFit = true;
            label->resizeTextMinSize = 20;
            label->resizeTextMaxSize = label->fontSize;
        }
        popup->buttonUseBooster[i] = button;
        popup->DefaultTweeningButtons.emplace_back(&button->gameObject());

        // Same place and size as the video button: RefreshBoosters shows one or the other, so the
        // two must move together.
        engine::Image* check = ui::MakePanel(*box, "CheckBooster" + n, {0.5f, 1}, {x, kBoosterButtonY},
                                             {kCardWidth, 64}, kMain);
        check->raycastTarget = false;
        ui::MakeText(check->transform(), "TextCheck", PopupTemplates::Text("popup_booster_ready"), 30,
                     engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {kCardWidth, 64});
        // Hidden until RefreshBoosters or a rewarded video turns it on.
        check->gameObject().SetActive(false);
        popup->iconCheckBooster[i] = &check->gameObject();
    }
    // Play is not a member of Popup, so its plan carries no handler and gets a listener below.
    // OnEventClose is virtual, so the base pointer still reaches this window's own override.
    std::vector<engine::Button*> buttons = Buttons(*popup, *box,
                                                   {{"ButtonPlay", "popup_play", nullptr},
                                                    {"ButtonClose", "popup_close", &Popup::OnEventClose}});
    // The front button is ButtonPlay, the first plan in the list; reordering the plans would put
    // the listener on the wrong button.
    buttons.front()->onClick.AddListener([self] {
        if (PopupStartLevel* p = self.Get()) p->Play();
    });
}

}  // namespace game
