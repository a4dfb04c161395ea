/*
 * Turns the top popup window into a panel of text and buttons and carries each press back to the
 * popup stack. OnUpdate compares the top window's serial with the one last drawn and calls Rebuild
 * when they differ; Rebuild asks ContentFor what the window kind says and offers, then lays it out
 * under the canvas made in OnCreate. A press goes through Answer, and a later update picks up the
 * changed top. Texts and button states are read once per rebuild, so they do not follow changes
 * while a window stays up.
 */
#include "screens/PopupView.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "screens/GoalText.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

using Answer = PopupView::Choice::Answer;

constexpr int kPopupCanvasOrder = 100;  // above every screen of the game
const engine::Color kShade{0, 0, 0, 0.55f};
const engine::Color kPanel{0.16f, 0.12f, 0.24f, 0.97f};
const engine::Color kMain{0.22f, 0.62f, 0.3f, 1};
const engine::Color kOther{0.45f, 0.4f, 0.55f, 1};

int LevelNumber() { return MapData::main ? MapData::main->gid : 0; }

// "Collect 20 red pieces", one line a goal; the counts still open once play has begun.
std::string GoalLines(bool remaining) {
    if (!MapData::main) return "";
    const GameMain* gm = GameMain::main.Get();
    std::string lines;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        const CollectBlockType type = goal.GetCollectBlockType();
        if (type == CollectBlockType::Null || goal.count <= 0) continue;
        int count = goal.count;
        // Live counts replace the goal's own only when play exists and the type is below Max,
        // which bounds the array index; otherwise the level's full count stands.
        if (remaining && gm && type < CollectBlockType::Max)
            count = gm->countOfEachTargetCount[static_cast<size_t>(type)];
        // A goal already met drops out: with 0 red and 3 blue left, only the blue line remains.
        if (remaining && count <= 0) continue;
        // Each line ends with a newline, so callers can append straight after it: ContentFor adds
        // "in 25 moves" or the coin balance.
        lines += (remaining ? std::to_string(count) + " " : "Collect " + std::to_string(count) + " ") +
                 GoalText::Name(type) + "\n";
    }
    return lines;
}

// Filled stars are '*' and empty ones '-', three characters in all: 2 gives "**-", and 5 is
// clamped to "***".
std::string Stars(int count) {
    count = std::clamp(count, 0, 3);
    return std::string(static_cast<size_t>(count), '*') + std::string(static_cast<size_t>(3 - count), '-');
}

}  // namespace

PopupView::Content PopupView::ContentFor(PopupType kind) {
    const GameMain* gm = GameMain::main.Get();
    const std::string level = "Level " + std::to_string(LevelNumber());
    switch (kind) {
        case PopupType::PopupGameMessageStart:
            return {level,
                    GoalLines(false) + "in " + std::to_string(MapData::main ? MapData::main->moveCount : 0) + " moves",
                    {{"ButtonPlay", "Play", Answer::Close}}};
        // A cleared level shows at least one star: a StarPoint of 0, or no GameMain, still gives
        // "*--".
        case PopupType::PopupGameStart:
            return {level + " cleared!",
                    "Score " + std::to_string(gm ? gm->Score() : 0) + "\n" + Stars(gm ? std::max(1, gm->StarPoint) : 1),
                    {{"ButtonNext", "Next level", Answer::Ok}, {"ButtonClose", "Close", Answer::Close}}};
        case PopupType::PopupGameOver:
        case PopupType::PopupGameOverCollectInfo: {
            Content content{"Out of moves", "Still to collect:\n" + GoalLines(true), {}};
            // The optional is tested, not the number, so a price of 0 still offers the button,
            // while a missing shop row leaves only "Give up".
            if (const std::optional<int> price = ContinuePrice()) {
                const int coins = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance()->Coin() : 0;
                content.message += "You have " + std::to_string(coins) + " coins";
                content.choices.push_back({"ButtonContinue",
                                           "+" + std::to_string(kContinueMoves) + " moves: " + std::to_string(*price) +
                                               " coins",
                                           Answer::ContinueForCoins, coins >= *price});
            }
            content.choices.push_back({"ButtonClose", "Give up", Answer::Close});
            return content;
        }
        // ButtonClose answers Dismiss here, so keeping on playing does not go through CloseTop,
        // unlike the button of the same name in the other windows.
        case PopupType::PopupGameQuit:
            return {"Do you really want to quit?", "The moves of this try are lost.",
                    {{"ButtonOK", "Quit", Answer::Ok},
                     {"ButtonRetry", "Retry", Answer::Retry},
                     {"ButtonClose", "Keep playing", Answer::Dismiss}}};
        case PopupType::PopupCommonYesNo:
            return {"Rating", "show your love by giving us 5 stars!",
                    {{"ButtonOK", "Yes", Answer::Ok}, {"ButtonClose", "No", Answer::Close}}};
        case PopupType::PopupLiteTutorial:
            return {"How to play", "Swap two neighbouring pieces to line up three of a colour.",
                    {{"ButtonClose", "OK", Answer::Close}}};
        // The shops are not built yet: each window says what it would sell and closes.
        case PopupType::PopupShopCoin:
        case PopupType::PopupCoinDoubleShop:
            return {"Coin shop", "Coins are sold here.", {{"ButtonClose", "Close", Answer::Close}}};
        case PopupType::PopupInGameItemStore:
            return {"Booster store", "More boosters are sold here.", {{"ButtonClose", "Close", Answer::Close}}};
        case PopupType::PopupConnectionLost:
            return {"No connection", "Check your connection and try again.",
                    {{"ButtonClose", "OK", Answer::Close}}};
        case PopupType::PopupBoosterPackHammer:
        case PopupType::PopupBoosterPackCandyPack:
        case PopupType::PopupBoosterPackHBomb:
        case PopupType::PopupBoosterPackVBomb:
            return {"Booster pack", "A pack of this booster is sold here.", {{"ButtonClose", "Close", Answer::Close}}};
        case PopupType::None: break;
    }
    return {"", "", {{"ButtonClose", "OK", Answer::Close}}};
}

std::optional<int> PopupView::ContinuePrice() {
    const ServerDataTable* tables = ServerDataTable::HasInstance() ? ServerDataTable::Instance() : nullptr;
    const PacketDataSpecItemData* row = tables ? tables->m_dicTableItemShop.Find(kContinueItem) : nullptr;
    if (!row) return std::nullopt;
    return row->normal_price;
}

// Five more moves for coins: the price is taken, the window closes without
// making the loss final, and the moves fly to the panel, where they resume play.
static void ContinueForCoins(PopupManager& popups) {
    PlayerDataManager* player = PlayerDataManager::HasInstance() ? PlayerDataManager::Instance() : nullptr;
    GameMain* gm = GameMain::main.Get();
    const std::optional<int> price = PopupView::ContinuePrice();
    // Everything is checked again before a coin is taken, because the button's state dates from
    // the last rebuild and the balance or price may have changed since. The limit is inclusive: 10
    // coins buy a price of 10.
    if (!player || !gm || !price || player->Coin() < *price) return;
    player->DecreaseCoin(*price);
    popups.Dismiss();
    if (UIManager::HasInstance()) UIManager::Instance()->HideCoinCurrentMenuLayer();
    gm->ThrowPurchasedMoves(PopupView::kContinueMoves);
}

// Acts on whichever window is on top at the moment of the press, and does nothing when no window
// is open.
void PopupView::Answer(Choice::Answer answer) {
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->IsOpen()) return;
    switch (answer) {
        case Answer::Ok: popups->PressOk(); break;
        case Answer::Close: popups->CloseTop(); break;
        case Answer::Dismiss: popups->Dismiss(); break;
        case Answer::ContinueForCoins: ContinueForCoins(*popups); break;
        // GameMain is looked up after the window is dismissed and may be absent; then the press
        // only dismisses the window.
        case Answer::Retry:
            popups->Dismiss();
            if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
            break;
    }
}

void PopupView::OnCreate() { canvas_ = ui::MakeCanvas(world(), "PopupCanvas", kPopupCanvasOrder, &transform()); }

void PopupView::OnUpdate() {
    const PopupWindow* top = PopupManager::HasInstance() ? PopupManager::Instance()->Top() : nullptr;
    const uint64_t serial = top ? top->serial : 0;
    if (serial != shownSerial_) Rebuild();
}

void PopupView::Rebuild() {
    if (engine::GameObject* old = panel_.Get()) {
        old->SetActive(false);
        world().Destroy(old);
    }
    panel_.Reset();
    const PopupWindow* top = PopupManager::Instance()->Top();
    // Recorded before the early return, so an emptied stack is remembered as 0 and the next update
    // does not rebuild again.
    shownSerial_ = top ? top->serial : 0;
    engine::Canvas* canvas = canvas_.Get();
    if (!top || !canvas) return;

    const Content content = ContentFor(top->kind);
    // The shade takes every press meant for what lies under the window.
    engine::Image* shade = ui::MakePanel(canvas->transform(), "Popup", {0.5f, 0.5f}, {0, 0}, {0, 0}, kShade);
    ui::Stretch(shade->gameObject());
    // The shade is kept as the root: box, texts and buttons all sit under it, so the next Rebuild
    // removes the whole window with one Destroy.
    panel_ = &shade->gameObject();
    engine::Transform& root = shade->transform();
    // The box grows by one button step per choice: one button gives 530, three give 750.
    const float height = 420 + 110 * static_cast<float>(content.choices.size());
    engine::Transform& box = ui::MakePanel(root, "Panel", {0.5f, 0.5f}, {0, 0}, {600, height}, kPanel)->transform();
    // A long title shrinks to fit its two lines rather than lose its end.
    engine::Text* title =
        ui::MakeText(box, "Title", content.title, 52, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -80}, {560, 120});
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 30;
    title->resizeTextMaxSize = 52;
    ui::MakeText(box, "Message", content.message, 34, engine::TextAnchor::UpperCenter, {0.5f, 1}, {0, -280},
                 {540, 240});
    float y = 80;
    // Walked backwards from the bottom edge up: with three choices the last sits at 80, the second
    // at 190 and the first at 300. Steps of 110 for buttons 90 high leave 20 between them.
    for (auto it = content.choices.rbegin(); it != content.choices.rend(); ++it, y += 110) {
        const Choice::Answer answer = it->answer;
        // The element at rend() - 1 is the first choice, which takes the main colour. The lambda
        // copies only the answer, and Answer is static, so a press does not depend on this view.
        engine::Button* button = ui::MakeButton(box, it->name, it->label, {0.5f, 0}, {0, y}, {460, 90},
                                                it == content.choices.rend() - 1 ? kMain : kOther,
                                                [answer] { Answer(answer); });
        button->interactable = it->enabled;
    }
}

}  // namespace game
