/*
 * Checks, buys and runs the shuffle, which needs no target cell. A press goes through
 * CheckEnableBoosterForShuffle, which starts the routine with a booster in stock or goes on to
 * OnPressBuyItem without one. UseShuffle then waits for the board to settle, runs the reshuffle
 * and spends or keeps the booster by its outcome. From the routine's first line to its last,
 * usingBooster refuses further presses outside the tutorial.
 */
#include "pieces/BoosterShuffle.h"

#include "data/PlayerDataManager.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "pieces/SoundSFX.h"
#include "play/GameMain.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "screens/PopupManager.h"

namespace game {
namespace {

constexpr float kQuietSeconds = 0.1f;

// An empty reference is skipped, so callers need not check whether the button has the part.
void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.Get()) o->SetActive(on);
}

}  // namespace

void BoosterShuffle::Caching() {
    Booster::Caching();
    if (engine::Transform* t = transform().Find("item_free")) freeObj = engine::Ref<engine::GameObject>(&t->gameObject());
    // The price is looked up and hidden only until it has been found. A later call leaves it as
    // ForceStart or the count update has set it.
    if (!priceObj) {
        if (engine::Transform* t = transform().Find("Button_buy_bg")) {
            priceObj = engine::Ref<engine::GameObject>(&t->gameObject());
            t->gameObject().SetActive(false);
        }
        if (engine::Transform* t = transform().Find("PriceSetForPreBooster")) t->gameObject().SetActive(false);
    }
}

void BoosterShuffle::ForceStart() {
    boosterType = BoosterType::Shuffle;
    Booster::ForceStart();
    // Shown only until the next UpdateTextBoosterCount, which hides it again.
    SetShown(freeObj, true);
    if (engine::GameObject* price = priceObj.Get()) {
        price->SetActive(true);
        if (engine::Transform* t = price->transform().Find("Text"))
            if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->text = "x " + std::to_string(itemPrice);
    }
}

void BoosterShuffle::UpdateTextBoosterCount() {
    Booster::UpdateTextBoosterCount();
    SetShown(freeObj, false);
    const bool some = Count() > 0;
    // Price and count exclude each other: at 0 the button shows "x 3" with the default price, from
    // 1 on it shows the number.
    SetShown(priceObj, !some);
    SetShown(buttonNumberObj, some);
    SetShown(buttonBuy, false);
}

void BoosterShuffle::UseBooster(bool isTutorial) {
    if (CheckEnableBoosterForShuffle(isTutorial)) Booster::UseBooster(isTutorial);
}

bool BoosterShuffle::CheckEnableBoosterForShuffle(bool isTutorial) {
    // A tutorial press skips all these checks, including the one on usingBooster.
    if (!isTutorial) {
        const GameMain* gm = GameMain::main.Get();
        // A board that cannot be shuffled now (a candy rolling among others)
        // refuses the shuffle before anything is bought or spent.
        if (!gm || !gm->CanINextTurn() || !gm->isPlaying || !gm->CanIWait() || gm->isGameResult ||
            gm->isConnectedMarzipath || usingBooster || !gm->CanIShuffle() || gm->rolling > 0)
            return false;
    }
    if (Count() > 0) {
        StartAiming();
        return true;
    }
    // The network is always verified in this game: no connection-lost window.
    OnPressBuyItem();
    // False although a purchase may just have started the shuffle: Run has already called
    // StartAiming, so UseBooster must not go on to the base call as well.
    return false;
}

void BoosterShuffle::OnPressBuyItem() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    // With the default price of 3, a player with 2 coins gets the coin shop and nothing is bought;
    // 3 coins are enough.
    if (player->Coin() < itemPrice) {
        PopupManager::Instance()->OpenPopupShopCoin();
        return;
    }
    Run();
    player->DecreaseCoin(itemPrice);
}

void BoosterShuffle::Run() {
    // The bought booster goes into the stock first, so the routine spends it like any other, and a
    // shuffle that fails leaves it with the player.
    PlayerDataManager::Instance()->IncreaseBoosterData(BoosterType::Shuffle, itemCount,
                                                       ItemEarnedBy::Purchased_with_Coins);
    SoundSFX::Play(SFXIndex::Shuffle);
    StartAiming();
}

engine::Routine BoosterShuffle::UseShuffle() {
    usingBooster = true;
    UpdateTextBoosterCount();
    ShowChosen(true);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->TurnOnOnlyOneBoosterUI(uiIndex);
        g->textGuide.clear();
        g->SetIconOff();
        g->SetBackGroundOff();
    }
    SetShown(priceObj, false);
    // The predicate fetches the controller anew on each call, so it stays valid if the game goes
    // away during the wait; no controller counts as not ready.
    co_await Utils::WaitFor([] { const GameMain* gm = GameMain::main.Get(); return gm && gm->CanIWait(); },
                            kQuietSeconds);
    GameMain* gm = GameMain::main.Get();
    bool shuffled = false;
    if (gm && !gm->isGameResult) {
        gm->isPlaying = true;
        SoundSFX::Play(SFXIndex::Shuffle);
        // Remembered for the comparison after the shuffle: 12 before and 13 after means it ran, 12
        // and 12 that it did not.
        const int passes = gm->eventCount;
        resolving_ = true;
        co_await gm->ShuffleBooster();
        resolving_ = false;
        // Fetched again, since the game may have ended during the shuffle; without a controller
        // the booster is not spent.
        gm = GameMain::main.Get();
        // Each reshuffle pass is a board event: none means it did not run.
        shuffled = gm && gm->eventCount != passes;
    }
    if (shuffled) {
        CompleteUseBooster();
    } else {
        CancelBooster();
    }
    ShowChosen(false);
    if (InGameUIBoosterUsingGuide* g = guide.Get()) {
        g->SetIconOn();
        g->SetBackGroundOn();
    }
    // Comes after the booster was spent or kept, so the button shows the final count and the price
    // hidden above returns if the stock is now empty.
    UpdateTextBoosterCount();
    ReleasePressed();
    onSelect = false;
    // Cleared last, so no new press gets in before the guide and the button are restored.
    usingBooster = false;
}

}  // namespace game
