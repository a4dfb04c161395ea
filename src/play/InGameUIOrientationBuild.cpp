// The in-level panel's portrait layout as the game scene holds it, made in
// code: a canvas over the screen on the reference resolution 720 x 1280,
// the info along the top (option button, level, moves, score with its star
// gauges, the goal icons), the booster bar along the bottom with the
// free-item button, the booster guide, the board anchors between them, and
// the board mask's layer under the panel.
//
//   720 x 1280 canvas units          top:    0 .. 305 from the top edge
//   board anchors: 330 from the top and from the bottom edge (the tallest
//   board, 9 cells of 68, fits between them with its frame)
//   bottom: the bar at panelBottom (53 or 153 up, under a banner)
#include <string>
#include <string_view>

#include "data/BoosterType.h"
#include "data/ItemEarnedBy.h"
#include "data/PlayerDataManager.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RawImage.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Templates.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "level/MapDataCollectBlock.h"
#include "pieces/Booster.h"
#include "play/CPanelGameUI.h"
#include "play/GameMain.h"
#include "play/InGameUIBoosterUsingGuide.h"
#include "play/InGameUICollectBlock.h"
#include "play/InGameUIOrientationVariable.h"
#include "screens/PopupManager.h"
#include "screens/UiBuild.h"

namespace game {
namespace {

using engine::Color;
using engine::Vector2;

constexpr int kMaskCanvasOrder = 5;    // over the board, under the panel
constexpr int kPanelCanvasOrder = 10;  // under every window
constexpr float kTopHeight = 305;
// On the 1280 high reference this leaves 1280 - 2 x 330 = 620 units between the anchors: 612 for
// nine cells and 8 for the frame.
constexpr float kBoardAnchorInset = 330;
// Serves both as the drawn size and as the registered sprite size, so SetNativeSize leaves the
// icon at 64.
constexpr float kIconSize = 64;

const Color kBar{0.1f, 0.08f, 0.16f, 0.92f};
const Color kOption{0.55f, 0.25f, 0.3f, 1};
const Color kGaugeBack{0.22f, 0.18f, 0.3f, 1};
const Color kGaugeFill{0.98f, 0.76f, 0.2f, 1};
const Color kFreeItem{0.25f, 0.65f, 0.3f, 1};
const Color kGuideShade{0, 0, 0, 0.35f};

// An empty widget: a group that moves its children.
engine::RectTransform* Group(engine::Transform& parent, const std::string& name, Vector2 anchor, Vector2 pivot,
                             Vector2 position, Vector2 size) {
    engine::GameObject* obj = parent.gameObject().world().CreateObject(name, &parent);
    engine::RectTransform* rect = ui::Place(*obj, anchor, position, size);
    // The position counts from the anchor to this pivot: with both at {0.5, 1} and position 0 a
    // group hangs from the middle of the top edge.
    rect->pivot = pivot;
    return rect;
}

engine::Ref<engine::GameObject> RefOf(engine::Component* c) {
    return c ? engine::Ref<engine::GameObject>(&c->gameObject()) : engine::Ref<engine::GameObject>();
}

// The booster pictures, by the names the buttons show them under.
std::string ItemSprite(BoosterType kind) {
    switch (kind) {
        case BoosterType::CandyPack: return "Item_8";
        case BoosterType::Shuffle: return "Item_16";
        case BoosterType::HBomb: return "Item_17";
        case BoosterType::VBomb: return "Item_18";
        // Covers Hammer and any kind not listed above, so the result is never empty.
        default: return "Item_7";
    }
}

// The option button opens the quit window until the settings window exists.
void OpenQuitWindow() {
    GameMain* gm = GameMain::main.Get();
    if (!gm || gm->isBonusTime || gm->outOfGame || gm->isFirstBoardSetting) return;
    if (PopupManager::HasInstance() && PopupManager::Instance()->IsOpen()) return;
    gm->OnPressButtonExit();
}

// The free-item button gives one row booster to use at once, as a watched
// video would; the button is gone afterwards.
void UseFreeItem(const engine::Ref<engine::GameObject>& button) {
    const GameMain* gm = GameMain::main.Get();
    CPanelGameUI* panel = CPanelGameUI::Instance();
    Booster* booster = panel ? panel->FindBooster(BoosterType::HBomb) : nullptr;
    // Tested before the button is hidden, so a press at a wrong moment doesn't use up the offer. A
    // booster is found only if the panel exists, which is why panel needs no test of its own.
    if (!gm || !booster || !gm->isPlaying || gm->isGameResult || panel->isPlayingBoosterItem) return;
    if (engine::GameObject* obj = button.Get()) obj->SetActive(false);
    // Added to the stock before the use, so even a player who had none starts the use with one.
    PlayerDataManager::Instance()->IncreaseBoosterData(BoosterType::HBomb, 1, ItemEarnedBy::Other_Reward);
    booster->UseBooster(true);
    booster->isUsingAdItem = true;
}

// The icon sizes must be registered before the goals are built, because BuildGoalIcons leaves an
// icon blank if its sprite has no size. They are set on each call, the template just once.
void RegisterCollectTemplate() {
    // Every goal kind has its icon resource.
    for (std::string_view token : MapDataCollectBlock::Tokens())
        engine::SpriteSizes::Set(CPanelGameUI::GetCollectIconNormalBlockName(std::string(token)), kIconSize,
                                 kIconSize);
    if (engine::Templates::Has(InGameUIOrientationPortrait::kCollectTemplate)) return;
    // Captures nothing, so the builder doesn't depend on the panel or layout that registered it
    // and can serve later ones.
    engine::Templates::Register(InGameUIOrientationPortrait::kCollectTemplate, [](engine::GameObject& root) {
        ui::Place(root, {0.5f, 0.5f}, {0, 0}, {96, 116});
        auto* icon = root.AddComponent<InGameUICollectBlock>();
        // Centred 40 below the top, the picture covers 8 to 72 of the 116; the count, 38 high and
        // centred 20 above the bottom, covers 77 to 115.
        engine::Image* image = ui::MakePanel(root.transform(), "Image", {0.5f, 1}, {0, -40}, {kIconSize, kIconSize},
                                             Color::White());
        image->raycastTarget = false;
        icon->ImageTarget = engine::Ref<engine::Image>(image);
        engine::Text* count = ui::MakeText(root.transform(), "Count", "", 30, engine::TextAnchor::MiddleCenter,
                                           {0.5f, 0}, {0, 20}, {96, 38});
        count->fontStyle = engine::FontStyle::Bold;
        icon->TextTargetCount = engine::Ref<engine::Text>(count);
        engine::Image* check = ui::MakePanel(root.transform(), "Check", {1, 0}, {-16, 22}, {36, 36}, Color::White(),
                                             "UI/Check");
        check->raycastTarget = false;
        // Off until UpdateTargetCount gets a count of 0.
        check->gameObject().SetActive(false);
        icon->ObjCheck = engine::Ref<engine::GameObject>(&check->gameObject());
    });
}

// One star gauge: a bar filled up to the score, its star lit at the end.
engine::Slider* MakeGauge(engine::Transform& parent, int i, engine::Ref<engine::GameObject>& star) {
    const std::string n = std::to_string(i + 1);
    // Bars are 76 wide on a step of 80, leaving gaps of 4: the centres 44, 124 and 204 make them
    // span 6 to 242 inside the 260 wide score group.
    engine::Image* back = ui::MakePanel(parent, "StarGauge" + n, {0, 0}, {44.f + 80.f * static_cast<float>(i), 14},
                                        {76, 16}, kGaugeBack);
    back->raycastTarget = false;
    auto* gauge = back->gameObject().AddComponent<engine::Slider>();
    // Display only: the score sets the value, and a drag must not.
    gauge->interactable = false;
    engine::Image* fill = ui::MakePanel(back->transform(), "Fill", {0, 0}, {0, 0}, {0, 0}, kGaugeFill);
    fill->raycastTarget = false;
    ui::Stretch(fill->gameObject());
    gauge->fillRect = engine::Ref<engine::RectTransform>(fill->GetComponent<engine::RectTransform>());
    engine::Image* full = ui::MakePanel(back->transform(), "FullStar" + n, {1, 0.5f}, {-4, 6}, {30, 30},
                                        Color::White(), "UI/StarFull");
    full->raycastTarget = false;
    full->gameObject().SetActive(false);
    star = engine::Ref<engine::GameObject>(&full->gameObject());
    return gauge;
}

// The positions given to the top TweenValue groups are their resting places: InitUITween reads
// them before it moves the groups away, and ShowUITween brings them back. A new place set here
// therefore needs no change in the tweens.
void BuildTop(InGameUIOrientationPortrait& layout, engine::Transform& root) {
    engine::RectTransform* top = Group(root, "TopInfo", {0.5f, 1}, {0.5f, 1}, {0, 0}, {720, kTopHeight});
    layout.PositionTopInfo = RefOf(top);
    engine::Transform& t = top->transform();
    ui::MakePanel(t, "TopBar", {0.5f, 0.5f}, {0, 0}, {720, kTopHeight}, kBar)->raycastTarget = false;

    // The pivot is the right edge, so x 110 with a width of 82 spans 28 to 110, and InitUITween's
    // -41 puts the whole button left of the screen.
    engine::RectTransform* option = Group(t, "OptionInfo", {0, 1}, {1, 1}, {110, -24}, {82, 82});
    layout.TweenValueOption = engine::Ref<engine::RectTransform>(option);
    engine::Button* optionButton = ui::MakeButton(option->transform(), "ButtonOption", "II", {0.5f, 0.5f}, {0, 0},
                                                  {82, 82}, kOption, OpenQuitWindow);
    if (CPanelGameUI* panel = CPanelGameUI::Instance()) panel->optionButton = RefOf(optionButton);

    engine::RectTransform* level = Group(t, "LevelInfo", {0, 1}, {0, 1}, {130, -34}, {200, 60});
    layout.TweenValueLevelInfo = engine::Ref<engine::RectTransform>(level);
    engine::Text* levelText = ui::MakeText(level->transform(), "TextLevel", "", 36, engine::TextAnchor::MiddleLeft,
                                           {0.5f, 0.5f}, {0, 0}, {200, 60});
    levelText->fontStyle = engine::FontStyle::Bold;
    layout.TextLevel = engine::Ref<engine::Text>(levelText);

    engine::RectTransform* moves = Group(t, "MoveInfo", {0.5f, 1}, {0.5f, 1}, {0, -14}, {170, 130});
    layout.TweenValueMoveInfo = engine::Ref<engine::RectTransform>(moves);
    ui::MakeText(moves->transform(), "MovesLabel", "Moves", 26, engine::TextAnchor::MiddleCenter, {0.5f, 1}, {0, -18},
                 {170, 36});
    engine::Text* moveText = ui::MakeText(moves->transform(), "TextMoveCount", "", 64, engine::TextAnchor::MiddleCenter,
                                          {0.5f, 0}, {0, 42}, {170, 84});
    moveText->fontStyle = engine::FontStyle::Bold;
    layout.TextMoveCount = engine::Ref<engine::Text>(moveText);
    layout.throwingTarget = RefOf(moveText);

    // Spans 446 to 706 of the 720, just past the moves group, which ends at 445.
    engine::RectTransform* score = Group(t, "ScoreInfo", {1, 1}, {1, 1}, {-14, -20}, {260, 110});
    layout.TweenValueScoreInfo = engine::Ref<engine::RectTransform>(score);
    engine::Text* scoreText = ui::MakeText(score->transform(), "TextScore", "", 36, engine::TextAnchor::MiddleRight,
                                           {0.5f, 1}, {0, -30}, {260, 56});
    layout.TextScore = engine::Ref<engine::Text>(scoreText);
    // MakeGauge returns the slider and fills in the star through its reference, so gauge i and
    // star i share the index that Reset and UpdateStarPoint run over.
    for (int i = 0; i < 3; ++i)
        layout.starGauges[static_cast<size_t>(i)] = engine::Ref<engine::Slider>(
            MakeGauge(score->transform(), i, layout.FullStarEffects[static_cast<size_t>(i)]));

    engine::RectTransform* goals = Group(t, "CollectInfo", {0.5f, 1}, {0.5f, 1}, {0, -165}, {700, 130});
    layout.TweenValueCollectInfo = engine::Ref<engine::RectTransform>(goals);
    // The icons hang in an inner group, so the row layout places them there while the tween moves
    // the outer one.
    engine::RectTransform* parent = Group(goals->transform(), "CollectParent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                          {700, 130});
    auto* row = parent->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleCenter;
    row->spacing = 40;
    // Size control and expansion stay off so that the icons keep their 96 x 116 and gather round
    // the middle: three take 3 x 96 + 2 x 40 = 368 of the 700.
    row->childControlWidth = row->childControlHeight = false;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    layout.ObjCollectParent = RefOf(parent);
    layout.CollectTemplate = InGameUIOrientationPortrait::kCollectTemplate;
}

void BuildBottom(InGameUIOrientationPortrait& layout, engine::Transform& root) {
    // OnStart writes this height again, so a new value must be set there as well.
    engine::RectTransform* bottom = Group(root, "BottomInfo", {0.5f, 0}, {0.5f, 0}, {0, 53}, {720, 170});
    layout.panelBottom = engine::Ref<engine::RectTransform>(bottom);
    // The bar's home is 320 in from the right edge; the buttons centre on the screen.
    engine::RectTransform* slide = Group(bottom->transform(), "BoosterInfo", {1, 0}, {0.5f, 0}, {-320, 0}, {0, 140});
    layout.TweenValueBoosterButton = engine::Ref<engine::RectTransform>(slide);
    // The slide stands at 720 - 320 = 400, and the shift of -40 brings the bar to 360, the middle
    // of the screen. Five buttons take 4 x 140 + 132 = 692 of the 700.
    engine::RectTransform* bar = Group(slide->transform(), "BoosterRoot", {0.5f, 0.5f}, {0.5f, 0.5f}, {-40, 0},
                                       {700, 132});
    auto* line = bar->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    line->childAlignment = engine::TextAnchor::MiddleCenter;
    line->spacing = 30;  // buttons of 110 drawn at 1.2: 8 units apart
    line->childControlWidth = line->childControlHeight = false;
    line->childForceExpandWidth = line->childForceExpandHeight = false;
    layout.boosterRoot = RefOf(bar);

    // Spans 580 to 700 across, clear of the guide's hint, which ends at 540. The handler is left
    // empty, because it needs a reference to the button that this call is still making.
    engine::Button* item = ui::MakeButton(root, "ButtonFreeItem", "Free", {1, 0}, {-80, 80}, {120, 70}, kFreeItem, {});
    item->gameObject().SetActive(false);
    layout.buttonItem = RefOf(item);
    // Holds its own copy of the reference rather than the layout, so it doesn't rely on the layout
    // being alive.
    item->onClick.AddListener([ref = layout.buttonItem] { UseFreeItem(ref); });

    // The board stands between these two.
    layout.AnchorBoardPositionTop = RefOf(Group(root, "AnchorBoardTop", {0.5f, 1}, {0.5f, 0.5f},
                                                {0, -kBoardAnchorInset}, {0, 0}));
    layout.AnchorBoardPositionBottom = RefOf(Group(root, "AnchorBoardBottom", {0.5f, 0}, {0.5f, 0.5f},
                                                   {0, kBoardAnchorInset}, {0, 0}));
}

// Any OnEnable during the build returns at once, because no button is registered yet; the object
// is hidden at the end until a booster shows it.
InGameUIBoosterUsingGuide* BuildGuide(engine::Transform& root) {
    engine::GameObject* obj = root.gameObject().world().CreateObject("BoosterGuide", &root);
    ui::Stretch(*obj);
    auto* guide = obj->AddComponent<InGameUIBoosterUsingGuide>();
    engine::Image* shade = ui::MakePanel(obj->transform(), "bg", {0.5f, 0.5f}, {0, 0}, {0, 0}, kGuideShade);
    ui::Stretch(shade->gameObject());
    shade->raycastTarget = false;  // the board under it takes the aim
    guide->bg = engine::Ref<engine::GameObject>(&shade->gameObject());
    engine::RectTransform* icon = Group(obj->transform(), "Icon", {0, 0}, {0.5f, 0.5f}, {70, 80}, {0, 0});
    guide->iconObject = RefOf(icon);
    for (const char* name : {"IconShadow", "IconImage"}) {
        engine::Image* image = ui::MakePanel(icon->transform(), name, {0.5f, 0.5f}, {0, 0}, {80, 80}, Color::White());
        image->raycastTarget = false;
        (name[4] == 'S' ? guide->boosterIconShadow : guide->boosterIcon) = engine::Ref<engine::Image>(image);
    }
    guide->boosterIconShadow.Get()->color = Color{0, 0, 0, 0.4f};
    // Beside the free-item button, which may show meanwhile.
    engine::Text* hint = ui::MakeText(obj->transform(), "TextGuide", "", 26, engine::TextAnchor::MiddleLeft, {0, 0},
                                      {330, 80}, {420, 120});
    guide->TextGuide = engine::Ref<engine::Text>(hint);
    // One place for each kind, empty at first: SetIconImage takes an empty name as no icon.
    guide->SpriteBoosterIcon.assign(kBoosterKindCount, "");
    for (BoosterType kind : {BoosterType::Hammer, BoosterType::CandyPack, BoosterType::Shuffle, BoosterType::HBomb,
                             BoosterType::VBomb}) {
        const std::string sprite = ItemSprite(kind);
        guide->SpriteBoosterIcon[static_cast<size_t>(kind)] = sprite;
        engine::SpriteSizes::Set(sprite, 80, 80);
    }
    obj->SetActive(false);
    return guide;
}

// The mask needs a canvas of its own, since it sits at order 5 and the panel's at 10. ObjBGMask is
// the canvas object, so switching it takes the pixels along; it starts switched off.
void BuildMask(CPanelGameUI& panel) {
    engine::Canvas* canvas = ui::MakeCanvas(panel.world(), "BGMaskCanvas", kMaskCanvasOrder, &panel.transform());
    panel.ObjBGMask = engine::Ref<engine::GameObject>(&canvas->gameObject());
    panel.BGMaskCanvasScaler = engine::Ref<engine::CanvasScaler>(canvas->GetComponent<engine::CanvasScaler>());
    engine::GameObject* pixels = panel.world().CreateObject("ImageBGMask", &canvas->transform());
    ui::Stretch(*pixels);
    auto* raw = pixels->AddComponent<engine::RawImage>();
    raw->raycastTarget = false;
    panel.ImageBGMaskPixels = engine::Ref<engine::RawImage>(raw);
    canvas->gameObject().SetActive(false);
}

}  // namespace

// The template and its sizes come first, since the goals depend on them. The old booster bar goes,
// because the layout builds its own buttons, and the layout stays inactive until its parts are
// filled.
InGameUIOrientationPortrait* InGameUIOrientationPortrait::Build(CPanelGameUI& panel) {
    RegisterCollectTemplate();
    panel.RemoveBoosterBar();
    BuildMask(panel);
    engine::Canvas* canvas = ui::MakeCanvas(panel.world(), "PanelCanvas", kPanelCanvasOrder, &panel.transform());
    engine::GameObject* obj = panel.world().CreateObject("InGameUIPortrait", &canvas->transform());
    ui::Stretch(*obj);
    obj->SetActive(false);  // filled before its start step builds the bar
    auto* layout = obj->AddComponent<InGameUIOrientationPortrait>();
    // Set before activation: BuildBoosterButtons hands its buttons to the panel on condition that
    // the panel's Layout() is this object.
    panel.varPortrait = engine::Ref<InGameUIOrientationPortrait>(layout);
    BuildTop(*layout, obj->transform());
    BuildBottom(*layout, obj->transform());
    // Hung on the canvas, not on the layout, so the scale tween in ShowUITween doesn't touch it.
    panel.boosterGuide = engine::Ref<InGameUIBoosterUsingGuide>(BuildGuide(canvas->transform()));
    obj->SetActive(true);
    return layout;
}

}  // namespace game
