/*
 * Builds windows in code and registers the builders as named templates. Register walks the Windows
 * table and the booster packs, registers a builder under each name, and last registers the list
 * that pairs each kind with its template name. The builders share a pattern: make the box, add
 * texts and buttons, and store references in the component's fields so that its own code can fill
 * them later. Captions go through PopupTemplates::Text, which looks up the language table.
 * GoalLines stands apart and turns the current map's goals into lines of text.
 */
#include "screens/PopupTemplates.h"

#include <map>
#include <utility>
#include <vector>

#include "data/ServerDataTable.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "level/MapData.h"
#include "play/GameMain.h"
#include "play/InGameUICollectBlock.h"
#include "screens/ConfirmPopup.h"
#include "screens/GoalText.h"
#include "screens/PopupBuild.h"
#include "screens/PopupCombination.h"
#include "screens/PopupCommon.h"
#include "screens/PopupGameMessage.h"
#include "screens/PopupGameOver.h"
#include "screens/PopupGameQuit.h"
#include "screens/PopupGameStart.h"
#include "screens/PopupList.h"
#include "screens/PopupLiteTutorial.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;
using namespace popupbuild;

constexpr int kConfirmCanvasOrder = 110;  // beside the popup layer, above it

// --- The windows -----------------------------------------------------------

void BuildCommon(engine::GameObject& root, PopupType kind) {
    // The plans come first because their number sets the height of the box: two buttons for
    // yes/no, one for the other kinds.
    std::vector<ButtonPlan> plans;
    if (kind == PopupType::PopupCommonYesNo)
        plans = {{"ButtonOK", "popup_yes", &Popup::OnEventOK}, {"ButtonNo", "popup_no", &Popup::OnEventNegative}};
    else
        plans = {{"ButtonOK", "popup_ok", &Popup::OnEventOK}};
    // MakeWindow returns a pair with the concrete window type. Assigning it here converts the
    // pointer to PopupCommon, so one piece of code below fills all three kinds.
    std::pair<PopupCommon*, engine::Transform*> made;
    const Vector2 size{kBoxWidth, BoxHeight(plans.size())};
    switch (kind) {
        case PopupType::PopupCommonYesNo: made = MakeWindow<PopupCommonYesNo>(root, size); break;
        case PopupType::PopupCommonInfo: made = MakeWindow<PopupCommonInfo>(root, size); break;
        // The alarm window, and also the fallback for a kind not named above.
        default: made = MakeWindow<PopupCommonAlarm>(root, size); break;
    }
    auto [popup, box] = made;
    popup->TextTitle = Title(*box, "TextTitle", "");
    popup->TextMessage = Message(*box, "");
    std::vector<engine::Button*> buttons = Buttons(*popup, *box, plans);
    // The first planned button is the confirming one, so TextButton is the label of Yes or OK, not
    // of No.
    popup->TextButton = LabelOf(buttons.front());
    // An alarm gets no X, which leaves OK as the one button in its box.
    if (kind != PopupType::PopupCommonAlarm) {
        engine::Button* close =
            ui::MakeButton(*box, "ButtonClose", "X", {1, 1}, {-50, -50}, {70, 70}, kOther, nullptr);
        Popup::Bind(*close, *popup, &Popup::OnEventClose);
        popup->CloseTweeningButtons.emplace_back(&close->gameObject());
    }
}

// A window that only says what it stands for and closes.
void BuildNotice(engine::GameObject& root, const char* titleKey, const char* messageKey, const char* buttonKey) {
    // A common info window whose texts are filled in while it is built. The keys are looked up at
    // that moment, so a later change of language does not reach a window already built.
    auto [popup, box] = MakeWindow<PopupCommonInfo>(root, {kBoxWidth, BoxHeight(1)});
    popup->TextTitle = Title(*box, "TextTitle", PopupTemplates::Text(titleKey));
    popup->TextMessage = Message(*box, PopupTemplates::Text(messageKey));
    // The one button runs the close event, not the OK event, whatever its caption says.
    popup->TextButton = LabelOf(Buttons(*popup, *box, {{"ButtonClose", buttonKey, &Popup::OnEventClose}}).front());
}

// The start message: no panel of its own, a body that slides in from below.
void BuildGameMessageStart(engine::GameObject& root) {
    // MakeWindow is not used here, so the root is stretched and the component added by hand.
    ui::Stretch(root);
    auto* popup = root.AddComponent<PopupGameMessageStart>();
    popup->ShowOpenCloseTweenEffect = false;  // it slides instead
    engine::GameObject* body = root.world().CreateObject("MainView", &root.transform());
    popup->ObjectMainView = ui::Place(*body, {0.5f, 0.5f}, {0, 0}, {640, 560});
    // The size of zero is only a placeholder: the stretch on the next line makes the background
    // follow the body.
    engine::Image* bg = ui::MakePanel(body->transform(), "BG", {0.5f, 0.5f}, {0, 0}, {0, 0}, kPanel);
    popup->BGRectTransform = ui::Stretch(bg->gameObject());
    engine::Transform& box = body->transform();
    popup->TextTitle = Title(box, "TextTitle", "");
    popup->TargetList = GoalRow(box, -200, {540, 90}, 16);
    popup->TextMessage =
        ui::MakeText(box, "TextMessage", "", 34, engine::TextAnchor::UpperCenter, {0.5f, 1}, {0, -340}, {560, 160});
    // Made without a handler and then bound to the window's close event, as in BuildCommon.
    engine::Button* close = ui::MakeButton(box, "ButtonClose", "X", {1, 1}, {-50, -50}, {70, 70}, kOther, nullptr);
    Popup::Bind(*close, *popup, &Popup::OnEventClose);
}

// An empty white image of 80 by 80 that takes no taps. The picture is not chosen here; ImageTarget
// gives the icon component the image to work on.
void BuildGoalIcon(engine::GameObject& root) {
    ui::Place(root, {0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* image = root.AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->color = Color::White();
    root.AddComponent<CollectBlockOnlyIcon>()->ImageTarget = image;
}

// All pages lie on the same spot, so the window is meant to show them one at a time through
// ObjTutorailGroups.
void BuildLiteTutorial(engine::GameObject& root) {
    auto [popup, box] = MakeWindow<PopupLiteTutorial>(root, {kBoxWidth, 760});
    popup->TextTutorialTitle = Title(*box, "TextTitle", PopupTemplates::Text("popup_tutorial_title"));
    for (int i = 0; i < PopupLiteTutorial::kPageCount; ++i) {
        engine::GameObject* page = root.world().CreateObject("TutorialPage" + std::to_string(i), &*box);
        ui::Place(*page, {0.5f, 1}, {0, -330}, {420, 300});
        // Pages count from 0 but pictures from 1: page 0 shows Tutorial1. A higher kPageCount
        // therefore needs a further picture of the next number.
        engine::Image* picture =
            ui::MakePanel(page->transform(), "Picture", {0.5f, 0.5f}, {0, 0}, {420, 300}, Color::White(),
                          "UI/Tutorial/Tutorial" + std::to_string(i + 1));
        picture->preserveAspect = true;
        // Every page starts hidden, and the list keeps them in page order.
        page->SetActive(false);
        popup->ObjTutorailGroups.emplace_back(page);
    }
    popup->TextTutorialDesc = ui::MakeText(*box, "TextTutorialDesc", "", 34, engine::TextAnchor::UpperCenter,
                                           {0.5f, 0}, {0, 230}, {540, 120});
    Buttons(*popup, *box, {{"ButtonClose", "popup_ok", &Popup::OnEventClose}});
}

// Only a frame: it carries no window component, its title is empty and its X has no handler, so
// whoever places it has to supply those.
void BuildCombinationFrame(engine::GameObject& root) {
    ui::Stretch(root);
    engine::Image* frame = ui::MakePanel(root.transform(), "Frame", {0.5f, 0.5f}, {0, 0}, {kBoxWidth + 40, 800}, kPanel);
    Title(frame->transform(), "TextTitle", "");
    ui::MakeButton(frame->transform(), "ButtonClose", "X", {1, 1}, {-50, -50}, {70, 70}, kOther, nullptr);
}

// Stands outside the popup stack: it has a canvas and scaler of its own and a ConfirmPopup
// component in place of a Popup. Its buttons are made without handlers and handed over through the
// component's fields.
void BuildConfirmBox(engine::GameObject& root) {
    engine::Canvas* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortingOrder = kConfirmCanvasOrder;
    root.AddComponent<engine::CanvasScaler>()->screenMatchMode = engine::ScreenMatchMode::Expand;
    root.AddComponent<engine::RectTransform>();
    auto* box = root.AddComponent<ConfirmPopup>();
    engine::Image* panel =
        ui::MakePanel(root.transform(), "MainPanel", {0.5f, 0.5f}, {0, 0}, {kBoxWidth, BoxHeight(2)}, kPanel);
    box->mainPanel = &panel->gameObject();
    engine::Transform& t = panel->transform();
    box->textTitle = Title(t, "TextTitle", "");
    box->textMessage = Message(t, "");
    // Both buttons are anchored to the bottom edge, so Yes, one pitch higher, stands above No. The
    // panel height is taken for two buttons to match.
    engine::Button* yes = ui::MakeButton(t, "ButtonYes", "Yes", {0.5f, 0}, {0, 80 + kButtonPitch}, {460, 90}, kMain, nullptr);
    engine::Button* no = ui::MakeButton(t, "ButtonNo", "No", {0.5f, 0}, {0, 80}, {460, 90}, kOther, nullptr);
    engine::Button* close = ui::MakeButton(t, "ButtonClose", "X", {1, 1}, {-50, -50}, {70, 70}, kOther, nullptr);
    box->buttonYes = yes;
    box->buttonNo = no;
    box->buttonClose = close;
    box->textYes = LabelOf(yes);
    box->textNo = LabelOf(no);
}

// One row of the window table: the kind it is opened by, the template name and the function that
// fills an empty root object.
struct Entry {
    PopupType kind;
    const char* name;
    std::function<void(engine::GameObject&)> build;
};

const std::vector<Entry>& Windows() {
    // Built on the first call and kept for the rest of the run. Kinds may share a builder, as the
    // two game over windows do, but each row has its own template name. Adding a window takes one
    // row here, and Register picks it up.
    static const std::vector<Entry> windows = {
        {PopupType::PopupCommonYesNo, "PopupCommonYesNo",
         [](engine::GameObject& r) { BuildCommon(r, PopupType::PopupCommonYesNo); }},
        {PopupType::PopupCommonInfo, "PopupCommonInfo",
         [](engine::GameObject& r) { BuildCommon(r, PopupType::PopupCommonInfo); }},
        {PopupType::PopupCommonAlarm, "PopupCommonAlarm",
         [](engine::GameObject& r) { BuildCommon(r, PopupType::PopupCommonAlarm); }},
        {PopupType::PopupGameStart, "PopupGameStart", BuildGameStart},
        {PopupType::PopupGameMessageStart, "PopupGameMessageStart", BuildGameMessageStart},
        {PopupType::PopupInAppPurchaseFailed, "PopupInAppPurchaseFailed",
         [](engine::GameObject& r) {
             BuildNotice(r, "popup_purchase_failed", "popup_purchase_failed_message", "popup_ok");
         }},
        {PopupType::PopupGameOver, "PopupGameOver", BuildGameOver},
        {PopupType::PopupGameOverCollectInfo, "PopupGameOverCollectInfo", BuildGameOver},
        {PopupType::PopupGameQuit, "PopupGameQuit", BuildGameQuit},
        // The shops are not built yet: each window says what it would sell and closes.
        {PopupType::PopupShopCoin, "PopupShopCoin",
         [](engine::GameObject& r) { BuildNotice(r, "popup_coin_shop", "popup_coin_shop_message", "popup_close"); }},
        {PopupType::PopupCoinDoubleShop, "PopupCoinDoubleShop",
         [](engine::GameObject& r) { BuildNotice(r, "popup_coin_shop", "popup_coin_shop_message", "popup_close"); }},
        {PopupType::PopupInGameItemStore, "PopupInGameItemStore",
         [](engine::GameObject& r) { BuildNotice(r, "popup_item_store", "popup_item_store_message", "popup_close"); }},
        {PopupType::PopupConnectionLost, "PopupConnectionLost",
         [](engine::GameObject& r) {
             BuildNotice(r, "popup_connection_lost", "popup_connection_lost_message", "popup_ok");
         }},
        {PopupType::PopupLiteTutorial, "PopupLiteTutorial", BuildLiteTutorial},
        {PopupType::PopupStartLevel, "PopupStartLevel", BuildStartLevel},
    };
    return windows;
}

// Kinds that share one notice; their template names are made from the enum value in Register, so
// they need no rows in the table.
constexpr PopupType kPacks[] = {PopupType::PopupBoosterPackCandyPack, PopupType::PopupBoosterPackHammer,
                                PopupType::PopupBoosterPackHBomb, PopupType::PopupBoosterPackVBomb};

}  // namespace

// Looks the key up on each call and caches nothing. With no table object present the key comes
// back unchanged, so a window can still be built before the tables exist.
std::string PopupTemplates::Text(std::string_view key) {
    // The language table's text; the key itself when it has none.
    const ServerDataTable* tables = ServerDataTable::HasInstance() ? ServerDataTable::Instance() : nullptr;
    return tables ? tables->GetLangLabel(key) : std::string(key);
}

// One line per goal, each ending in a line break. For a goal of 20 with 7 left, remaining gives "7
// " and the goal's name; otherwise the line is the collect word, then 20 and the name.
std::string PopupTemplates::GoalLines(bool remaining) {
    // No map loaded means no goals, and the result is empty.
    if (!MapData::main) return "";
    const GameMain* gm = GameMain::main.Get();
    std::string lines;
    for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
        const CollectBlockType type = goal.GetCollectBlockType();
        // Unused goal slots and goals with nothing to collect give no line.
        if (type == CollectBlockType::Null || goal.count <= 0) continue;
        int count = goal.count;
        // The type is used as an array index, hence the bound check. Without a level controller,
        // or for a type past the array, the map's full count stands in.
        if (remaining && gm && type < CollectBlockType::Max)
            count = gm->countOfEachTargetCount[static_cast<size_t>(type)];
        // A goal already reached drops out of the remaining list but stays in the full one.
        if (remaining && count <= 0) continue;
        lines += (remaining ? std::to_string(count) + " " : Text("popup_collect") + " " + std::to_string(count) + " ") +
                 GoalText::Name(type) + "\n";
    }
    return lines;
}

void PopupTemplates::Register() {
    // The registry is registered last, so finding it means that an earlier call went through to
    // the end; repeated calls are harmless.
    if (engine::Templates::Has(kRegistry)) return;
    std::vector<PopupType> kinds;
    std::vector<std::string> names;
    // kinds and names are parallel lists: entry i of one belongs to entry i of the other, so the
    // two must always grow together.
    for (const Entry& e : Windows()) {
        engine::Templates::Register(e.name, e.build);
        kinds.push_back(e.kind);
        names.emplace_back(e.name);
    }
    for (PopupType pack : kPacks) {
        // The number of the kind keeps the four names apart; renumbering the enum changes these
        // names, and the list below follows because it takes the same string.
        const std::string name = "PopupBoosterPack" + std::to_string(static_cast<int>(pack));
        engine::Templates::Register(name, [](engine::GameObject& r) {
            BuildNotice(r, "popup_booster_pack", "popup_booster_pack_message", "popup_close");
        });
        kinds.push_back(pack);
        names.push_back(name);
    }
    // These three have no PopupType, so they are left out of the lists and are reached by template
    // name alone. PopupCombinationFrame has to match PopupManager's default CombinationBGTemplate.
    engine::Templates::Register("MessageGoalIcon", BuildGoalIcon);
    engine::Templates::Register("PopupCombinationFrame", BuildCombinationFrame);
    engine::Templates::Register(ConfirmPopup::kResource, BuildConfirmBox, false);
    // The lists are captured by copy because the builder outlives this call and its local vectors.
    // The PopupList it fills is what links a kind to the name of its template.
    engine::Templates::Register(kRegistry, [kinds, names](engine::GameObject& root) {
        auto* list = root.AddComponent<PopupList>();
        list->listPopupType = kinds;
        list->listPopupObject = names;
    });
}

}  // namespace game
