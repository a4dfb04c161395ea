/*
 * Carries a booster from the press of its button to the end of its turn, leaving the effect on the
 * target to the subclass. ChooseBoardBooster checks and marks the choice, then starts
 * AimAndResolve, which awaits Aim, calls BeginResolving, applies its effect and closes with
 * CompleteUseBooster and EndBoardTurn. onSelect means a cell is awaited and resolving_ that a use
 * is running; clearing onSelect is how a cancel reaches the aiming loop. BeginResolving halts
 * play, so a routine that passes it must go on to EndBoardTurn. ForceStart comes before all this,
 * as it finds the children and hooks up the level-end cancel.
 */
#include "pieces/Booster.h"

#include <algorithm>

#include "board/BoardManager.h"
#include "board/ControlAssistant.h"
#include "board/Slot.h"
#include "pieces/Chip.h"
#include "pieces/SoundSFX.h"
#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/Utils.h"
#include "level/MapData.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "services/AppEventManager.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;
constexpr float kSelectFailSeconds = 0.5f;

// The network is always verified in this game: no booster check ever opens
// the connection-lost window.
bool NetVerified() { return true; }

// A missing child or component gives an empty Ref, not an error; code that uses the result has to
// test Get() first.
template <class T>
engine::Ref<T> ChildComponent(const engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? engine::Ref<T>(t->gameObject().GetComponent<T>()) : engine::Ref<T>();
}

engine::Ref<engine::GameObject> ChildObject(const engine::Transform& root, std::string_view path) {
    engine::Transform* t = root.Find(path);
    return t ? engine::Ref<engine::GameObject>(&t->gameObject()) : engine::Ref<engine::GameObject>();
}

void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

// Shuffle has no pack window of its own, so it falls through to the general item store.
PopupType PackWindow(BoosterType kind) {
    switch (kind) {
        case BoosterType::Hammer: return PopupType::PopupBoosterPackHammer;
        case BoosterType::CandyPack: return PopupType::PopupBoosterPackCandyPack;
        case BoosterType::HBomb: return PopupType::PopupBoosterPackHBomb;
        case BoosterType::VBomb: return PopupType::PopupBoosterPackVBomb;
        default: return PopupType::PopupInGameItemStore;
    }
}

}  // namespace

// These names also end the saved key read in CheckEnableBooster, for example "BuyBoosterV2Hammer",
// so renaming one makes the check miss values already saved.
const char* Booster::KindName(BoosterType kind) {
    switch (kind) {
        case BoosterType::Hammer: return "Hammer";
        case BoosterType::CandyPack: return "CandyPack";
        case BoosterType::Shuffle: return "Shuffle";
        case BoosterType::HBomb: return "HBomb";
        case BoosterType::VBomb: return "VBomb";
        default: return "NONE";
    }
}

// A kind outside the table counts as 0, so it reads as out of stock instead of indexing past the
// array.
int Booster::Count() const {
    const int i = static_cast<int>(boosterType);
    if (i < 0 || i >= kBoosterKindCount) return 0;
    return PlayerDataManager::Instance()->BoosterCount[static_cast<size_t>(i)];
}

// Each child is looked up only while its Ref is empty, so a repeated call keeps what is already
// set. The guide is taken anew each time and becomes empty when there is no panel.
void Booster::Caching() {
    const engine::Transform& t = transform();
    if (!bgImage) bgImage = ChildComponent<engine::Image>(t, "bg");
    if (!buttonAdObj) buttonAdObj = ChildObject(t, "ButtonAd");
    if (!buttonBuy) buttonBuy = ChildObject(t, "Button_buy");
    if (!highLight) highLight = ChildObject(t, "Image_highlight");
    if (!frameBgObj) frameBgObj = ChildObject(t, "frame_bg");
    if (!buttonNumberObj) buttonNumberObj = ChildObject(t, "Button_number");
    if (!CenterPosition) CenterPosition = ChildObject(t, "bg");
    if (!itemImage) itemImage = ChildComponent<engine::Image>(t, "Item");
    if (!selectEffect) selectEffect = ChildObject(t, "Eff_Item_use");
    if (!selectFail) selectFail = ChildObject(t, "Eff_Itemuse_fail");
    if (!TextBoosterCount) TextBoosterCount = ChildComponent<engine::Text>(t, "Button_number/Text");
    CPanelGameUI* panel = CPanelGameUI::Instance();
    guide = panel ? panel->boosterGuide : engine::Ref<InGameUIBoosterUsingGuide>();
}

std::string Booster::GetItemSprite() const {
    // The item pictures share the server items' sprite names.
    switch (boosterType) {
        case BoosterType::CandyPack: return "Item_8";
        case BoosterType::Shuffle: return "Item_16";
        case BoosterType::HBomb: return "Item_17";
        case BoosterType::VBomb: return "Item_18";
        default: return "Item_7";
    }
}

void Booster::SetImage() {
    if (engine::Image* item = itemImage.Get()) {
        item->sprite = GetItemSprite();
        item->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    }
    // Only the picture is switched off. The "bg" object itself stays as it is, and CenterPosition
    // refers to it.
    if (engine::Image* bg = bgImage.Get()) bg->SetEnabled(false);
}

// boosterType has to be set before this runs, because SetImage picks the sprite from it.
void Booster::ForceStart() {
    Caching();
    SetImage();
    SetShown(buttonAdObj, false);
    SetShown(buttonBuy, false);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->RegistBoosterButton(gameObject().GetComponent<engine::Button>());
        g->gameObject().SetActive(false);
    }
    SetShown(selectEffect, false);
    SetShown(selectFail, false);
    // The listener id doubles as the mark that one is registered: 0 means none, so a second
    // ForceStart adds no duplicate and OnDestroy knows which one to remove.
    if (!cancelListener_)
        cancelListener_ = UIManager::eventCancelBooster.Add([self = engine::Ref<Booster>(this)] {
            Booster* b = self.Get();
            if (!b) return;
            // Level end gives up every booster, a free one from a video too.
            b->isUsingAdItem = false;
            // The flag has to be cleared before this call, since BoosterLineBomb::CancelBooster
            // returns at once while it is set.
            b->CancelBooster();
        });
    SetShown(highLight, false);
    SetShown(frameBgObj, false);
}

void Booster::OnDestroy() {
    if (cancelListener_) UIManager::eventCancelBooster.Remove(cancelListener_);
    cancelListener_ = 0;
    // BeginResolving turned isPlaying off. A button destroyed in the middle of a use gives it back
    // here, or the level could stay halted.
    if (GameMain* gm = GameMain::main.Get(); gm && resolving_) gm->isPlaying = true;
}

// The back key gives up the booster that is chosen. The first booster's
// cancel clears the panel's flag, so each also looks at its own choice.
void Booster::OnUpdate() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    const CPanelGameUI* panel = CPanelGameUI::Instance();
    if (onSelect || (panel && panel->isPlayingBoosterItem)) CancelBooster();
}

bool Booster::PlayAllowsBooster(bool isTutorial) {
    if (isTutorial) return true;
    const GameMain* gm = GameMain::main.Get();
    return gm && gm->isPlaying && gm->CanIWait() && !gm->isGameResult && gm->currentTurn == VSTurn::Player &&
           !gm->isConnectedMarzipath;
}

bool Booster::CheckEnableBoosterForPreBooster(bool isTutorial) {
    if (!PlayAllowsBooster(isTutorial)) return false;
    if (Count() > 0) return true;
    if (!NetVerified()) PopupManager::Instance()->Open(PopupType::PopupConnectionLost, true);
    return false;
}

// A forced use skips the play-state checks but still needs a count above 0. At 0 the saved value
// picks the window: nonzero opens the store, while 0 or unset opens the kind's own pack window.
bool Booster::CheckEnableBooster(bool isTutorial) {
    if (!PlayAllowsBooster(isTutorial)) return false;
    if (Count() > 0) return true;
    PopupManager* popups = PopupManager::Instance();
    if (!NetVerified()) {
        popups->Open(PopupType::PopupConnectionLost, true);
    } else if (boosterType == BoosterType::Shuffle ||
               engine::Prefs::GetInt(std::string("BuyBoosterV2") + KindName(boosterType), 0) != 0) {
        popups->Open(PopupType::PopupInGameItemStore, true);
    } else {
        popups->Open(PackWindow(boosterType), true);
    }
    return false;
}

void Booster::ShowChosen(bool on) {
    SetShown(selectEffect, on);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) g->gameObject().SetActive(on);
}

void Booster::ReleasePressed() {
    if (ControlAssistant* input = ControlAssistant::main.Get()) input->ReleasePressedChip();
}

void Booster::BeginUse(bool isTutorial, const std::string& guideText) {
    // The qualified name calls the base version on purpose: a virtual call would land in the
    // subclass override, which calls ChooseBoardBooster and so would come back here without end.
    Booster::UseBooster(isTutorial);
    ShowChosen(true);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->TurnOnOnlyOneBoosterUI(uiIndex);
        g->textGuide = guideText;
        g->SetIconImage(boosterType);
    }
}

void Booster::ChooseBoardBooster(bool isTutorial, const std::string& guideText, SFXIndex buttonSound) {
    if (!CheckEnableBooster(isTutorial)) return;
    BeginUse(isTutorial, guideText);
    // onSelect is still true here only if an earlier choice is waiting for its cell, so this press
    // is the second one. CancelBooster then also undoes what BeginUse has just switched on.
    if (onSelect) {
        CancelBooster();
        return;
    }
    SoundSFX::Play(buttonSound);
    StartAiming();
}

// Both objects are checked before any state changes, so a false result leaves nothing to undo. On
// success onSelect drops, but IsBusy stays true through resolving_.
bool Booster::BeginResolving() {
    GameMain* gm = GameMain::main.Get();
    if (!gm || !BoardManager::main.Get()) return false;
    resolving_ = true;
    onSelect = false;
    gm->isPlaying = false;
    return true;
}

void Booster::UseBooster(bool isTutorial) {
    mIsTutorial = isTutorial;
    // The higher frame rate lasts while the booster is chosen or resolving; CancelBooster and
    // CompleteUseBooster bring it down again.
    engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->isPlayingBoosterItem = true;
    // Without this, a forced use of a booster already chosen would look like a second press to
    // ChooseBoardBooster and cancel it.
    if (isTutorial) onSelect = false;
}

void Booster::StartAiming() {
    // A cancel only clears onSelect, so the old routine may not have noticed it yet when the
    // button is pressed again. Left running, it would take a cell alongside the new one.
    if (aiming_.IsRunning()) StopRoutine(aiming_);
    // A target set before the press is dropped here, so AimAt has to be called after the booster
    // is chosen.
    scriptedTarget_.reset();
    aiming_ = StartRoutine(AimAndResolve());
}

// Does not stop the aiming routine itself: Aim sees onSelect cleared on its next pass and ends
// with no target. A use already past BeginResolving runs on.
void Booster::CancelBooster() {
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) {
        panel->isPlayingBoosterItem = false;
        panel->UpdateTextBoosterCount();
    }
    ReleasePressed();
    onSelect = false;
    ShowChosen(false);
}

void Booster::UpdateTextBoosterCount() {
    const int count = Count();
    SetShown(buttonBuy, count == 0);
    if (engine::Text* text = TextBoosterCount.Get()) text->text = std::to_string(count);
}

bool Booster::AcceptsTarget(Slot*) const { return true; }

engine::GameObject* Booster::MakeEffectCopy(const char* name) {
    if (engine::Templates::Has(name)) return engine::Templates::Instantiate(world(), name);
    return world().CreateObject(name);
}

// The returned piece is the one to hand to PutBack later; an empty Ref means nothing was kept. A
// negative id is given as colour 0, so -1 becomes 0 while 3 stays 3.
engine::Ref<Chip> Booster::ClearCellForBomb(int x, int y, int* colour) {
    *colour = 0;
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    if (!cell) return {};
    if (cell->GetBlock()) {
        board->BlockCrush(x, y, false, -1, -1);
        // The cell is fetched again because the hit may have changed what it holds.
        cell = board->GetSlot(x, y);
            return engine::Ref<Chip>(cell ? cell->GetChip() : nullptr);
    }
    Chip* chip = cell->GetChip();
    if (!chip) return {};
    *colour = std::max(0, chip->id);
    if (chip->chipType == ChipType::BringDown) return engine::Ref<Chip>(chip);
    chip->DestroyChip(-1, Side::Null, false);
    return {};
}

void Booster::PutBack(int x, int y, const engine::Ref<Chip>& aside) {
    BoardManager* board = BoardManager::main.Get();
    Slot* cell = board ? board->GetSlot(x, y) : nullptr;
    Chip* chip = aside.Get();
    // A piece that was destroyed while it was set aside is not put back on the board.
    if (!cell || !chip || chip->destroing) return;
    cell->SetChip(chip);
}

void Booster::EndBoardTurn() {
    if (GameMain* gm = GameMain::main.Get()) {
        gm->isPlaying = true;
        gm->TurnEndAfterUsingBooster();
    }
}

// The caller reads the result from *out after awaiting this; shared ownership keeps it valid for
// both routines. onSelect is still true when a cell was taken, and BeginResolving clears it.
engine::Routine Booster::Aim(std::shared_ptr<std::optional<BoardPosition>> out) {
    onSelect = true;
    co_await Utils::WaitFor([] { const GameMain* gm = GameMain::main.Get(); return gm && gm->CanIWait(); },
                            kQuietSeconds);
    for (;;) {
        // The one exit that leaves *out empty. Every kind of cancel ends up here, so the caller
        // needs only that single test.
        if (!onSelect) {
            ReleasePressed();
            co_return;
        }
        const GameMain* gm = GameMain::main.Get();
        BoardManager* board = BoardManager::main.Get();
        // A board gone busy, or a level already decided, gives the choice up
        // and takes no touch in this frame: nothing resolves, nothing is spent.
        if (!gm || !board || !gm->CanIWait() || gm->isGameResult) {
            CancelBooster();
            co_await engine::NextFrame();
            continue;
        }
        Slot* target = nullptr;
        // A scripted target is used up by one pass, even if it names no cell, and goes before real
        // input in that frame. A mouse counts when pressed, a touch when it ends.
        if (scriptedTarget_) {
            target = board->GetSlot(scriptedTarget_->x, scriptedTarget_->y);
            scriptedTarget_.reset();
        } else if (engine::Input::GetMouseButtonDown(0) ||
                   (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended)) {
            if (const ControlAssistant* input = ControlAssistant::main.Get()) target = input->GetSlotFromTouch();
        }
        if (!target) {
            co_await engine::NextFrame();
            continue;
        }
        if (!AcceptsTarget(target)) {
            // Started as a separate routine, so the half second of the effect does not hold up
            // aiming.
            StartRoutine(EffectSelectFail(target->transform().position()));
            ReleasePressed();
            co_await engine::NextFrame();
            continue;
        }
        *out = BoardPosition{target->x, target->y};
        co_return;
    }
}

engine::Routine Booster::EffectSelectFail(engine::Vector3 at) {
    const engine::GameObject* templ = selectFail.Get();
    if (!templ) co_return;
    engine::GameObject* copy = world().CreateObject(templ->name());
    copy->transform().SetPosition({at.x, at.y, 0});
    const engine::Ref<engine::GameObject> ref(copy);
    co_await engine::WaitSeconds(kSelectFailSeconds);
    // The copy may have gone during the wait, so it is reached through the Ref and not the raw
    // pointer.
    if (engine::GameObject* o = ref.Get()) world().Destroy(o);
}

// Spends exactly one booster, so a use must call it once. The count goes from 3 to 2 and never
// below 0. CompleteUseItem comes last because it reads Count() again for its event, after the new
// count has been handed over.
void Booster::CompleteUseBooster() {
    GameMain* gm = GameMain::main.Get();
    if (gm) gm->IsGettingItem = true;
    engine::Time::SetTargetFrameRate(GlobalSetting::LOW_FPS);
    const size_t kind = static_cast<size_t>(boosterType);
    // As an unsigned value a negative kind becomes huge, so this one comparison rejects both ends
    // of the range.
    if (gm && kind < gm->boosterUseCount.size()) ++gm->boosterUseCount[kind];
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->isPlayingBoosterItem = false;
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int count = std::max(0, Count() - 1);
    player->UpdateBoosterData(boosterType, count);
    SetShown(buttonBuy, count == 0 && boosterType != BoosterType::Shuffle);
    if (engine::Text* text = TextBoosterCount.Get()) text->text = std::to_string(count);
    if (gm) gm->EventCounter();
    CompleteUseItem();
}

void Booster::CompleteUseItem() {
    // Cleared ahead of the early returns, so the free-use mark does not outlive this use even when
    // no event can be sent.
    isUsingAdItem = false;
    const PlayerDataManager* player = PlayerDataManager::Instance();
    const ServerDataTable* tables = ServerDataTable::HasInstance() ? ServerDataTable::Instance() : nullptr;
    if (!tables) return;
    auto list = player->dicBoosterItemList.find(static_cast<int>(ServerDataTable::GetBoosterItemIndex(boosterType)));
    if (list == player->dicBoosterItemList.end() || list->second.empty()) return;
    // The first item listed for the kind supplies the price. With no list or no shop row, the use
    // is simply not reported.
    const PacketDataSpecItemData* row = tables->m_dicTableItemShop.Find(list->second.front());
    if (!row) return;
    const GameMain* gm = GameMain::main.Get();
    const int levelId = MapData::main ? MapData::main->gid : 0;
    const int levelMoves = MapData::main ? MapData::main->moveCount : 0;
    const int movesLeft = gm ? gm->MoveCount() : 0;
    AppEventManager* events = AppEventManager::Instance();
    // A use is either bought or granted for free: one event, never both.
    if (mIsTutorial)
        events->SendAppEventFreeInGameItemUsed(levelId, Count(), boosterType, levelMoves, movesLeft);
    else
        events->SendAppEventInGameItemUsed(levelId, row->normal_price, Count(), boosterType, levelMoves, movesLeft);
}

}  // namespace game
