// UI widgets, layout, hit testing and the UI input switch.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Dropdown.h"
#include "engine/EventTrigger.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutElement.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/UIInput.h"
#include "engine/World.h"

using namespace engine;

namespace {

// A canvas without a scaler over the default 720 x 1280 screen: canvas units are pixels.
class UiTest : public ::testing::Test {
protected:
    // Screen and SpriteSizes are static, so their contents outlive a test object. They are put
    // back before the canvas is made, so that a test starts from the default resolution and an
    // empty sprite registry whatever ran earlier.
    void SetUp() override {
        Screen::Reset();
        SpriteSizes::Clear();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // The same reset again, so that a resolution set by the scaler test or a sprite size
    // registered by an image test does not reach tests in other fixtures of the same process.
    void TearDown() override {
        Screen::Reset();
        SpriteSizes::Clear();
    }

    // A widget pinned by its lower-left corner to its parent's lower-left corner.
    GameObject* Box(const char* name, GameObject* parent, Rect r, bool image = true) {
        // The rectangle is in the parent's units, measured from the parent's lower-left corner.
        // With image set to false the object gets no graphic: it still gives its children a frame,
        // but it takes no hits itself and adds nothing to the draw list.
        GameObject* g = world.CreateObject(name, &parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        // With both anchors on one point the area between them has no size, so sizeDelta is the
        // widget's full size. The pivot at zero then makes anchoredPosition the lower-left corner,
        // and r can be copied in field by field.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        if (image) g->AddComponent<Image>();
        return g;
    }
    // The tag is copied into the listener, so the caller's string may go away. The log is reached
    // through the fixture, which is how clicks from several buttons land in one list in the order
    // they happen.
    Button* ClickLogger(GameObject* g, std::string tag) {
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([this, tag] { log.push_back(tag); });
        return b;
    }
    // Gives the middle in screen pixels at the moment of the call, with canvas scale and scrolling
    // included. Call it again after anything has moved; a stored result does not follow the
    // widget.
    static Vector2 Center(const GameObject* g) {
        Rect r = RectTransform::FrameOf(*g).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // An empty string stands for "nothing was hit", so a miss can be compared in the same way as a
    // name.
    static std::string NameAt(Vector2 p) {
        GameObject* g = UIInput::HitTest(p);
        return g ? g->name() : "";
    }

    World world;
    GameObject* canvas = nullptr;
    // Tags of the clicked buttons in click order. Tests mostly compare the whole list, so an extra
    // click fails them just as a missing one does.
    std::vector<std::string> log;
};

// ---------------------------------------------------------------- presses

TEST_F(UiTest, PressGoesThroughOnlyWhenEveryConditionAllows) {
    // Pointers into the tree built for one case. They are valid until outer is destroyed at the
    // end of that loop pass.
    struct Rig {
        GameObject* outer;
        CanvasGroup* outerGroup;
        GameObject* panel;
        CanvasGroup* group;
        GameObject* obj;
        Button* button;
    };
    // The change is applied to a fully built rig that would otherwise accept the press; pressed is
    // both the expected return value of Press and whether the click listener runs.
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        bool pressed;
    };
    // The refusing cases turn off one condition each. The last two pair a refusing setting with
    // one that cancels it, and so expect the press to go through again.
    const Case cases[] = {
        {"untouched", [](Rig&) {}, true},
        {"object inactive", [](Rig& r) { r.obj->SetActive(false); }, false},
        {"parent inactive", [](Rig& r) { r.panel->SetActive(false); }, false},
        {"component disabled", [](Rig& r) { r.button->SetEnabled(false); }, false},
        {"not interactable", [](Rig& r) { r.button->interactable = false; }, false},
        {"group not interactable", [](Rig& r) { r.group->interactable = false; }, false},
        {"group lets raycasts through", [](Rig& r) { r.group->blocksRaycasts = false; }, false},
        {"outer group not interactable", [](Rig& r) { r.outerGroup->interactable = false; }, false},
        {"UI input off", [](Rig&) { UIInput::SetEnabled(false); }, false},
        {"inner group ignores the outer one",
         [](Rig& r) {
             // The outer group alone would refuse the press, as an earlier case shows. Since the
             // inner group ignores its parents, the walk up from the button must stop there and
             // not reach the outer group's answer.
             r.outerGroup->interactable = false;
             r.group->ignoreParentGroups = true;
         },
         true},
        {"disabled group counts for nothing",
         [](Rig& r) {
             // The group still says no, but it is disabled, so its answer must not be counted.
             // Both lines are needed: the first alone is the "group not interactable" case.
             r.group->interactable = false;
             r.group->SetEnabled(false);
         },
         true},
    };
    // Spans the whole table: neither an accepted nor a refused press may log a warning or an
    // error. A refusal is an ordinary result, reported through the return value.
    LogCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Rig r;
        r.outer = Box("outer", canvas, {0, 0, 400, 400}, false);
        r.outerGroup = r.outer->AddComponent<CanvasGroup>();
        r.panel = Box("panel", r.outer, {0, 0, 300, 300}, false);
        r.group = r.panel->AddComponent<CanvasGroup>();
        r.obj = Box("ok", r.panel, {10, 10, 100, 40});
        r.button = ClickLogger(r.obj, "ok");
        c.change(r);
        EXPECT_EQ(UIInput::Press(*r.obj), c.pressed);
        EXPECT_EQ(log.size(), c.pressed ? 1u : 0u);
        // The switch is static, not part of the rig. Without this line the case that turns it off
        // would make the cases after it refuse their presses too.
        UIInput::SetEnabled(true);
        // The whole rig hangs under outer, so this one call takes it down at once and the next
        // case builds its own under a canvas without leftovers.
        world.DestroyImmediate(r.outer);
    }
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
}

// Three objects share the name OK: one without a handler, one inactive and one that can be
// pressed. The two kinds of lookup treat them differently: the search by name passes over
// unsuitable objects, while the path settles on its first match.
TEST_F(UiTest, PressByNameAndPathFindTheActiveWidget) {
    GameObject* popup = Box("Popup", canvas, {0, 0, 400, 400}, false);
    Box("OK", popup, {0, 0, 10, 10});  // a label of the same name: no handler, not a candidate
    GameObject* hidden = Box("OK", popup, {0, 0, 10, 10});
    ClickLogger(hidden, "hidden");
    hidden->SetActive(false);
    GameObject* shown = Box("OK", canvas, {0, 0, 10, 10});
    ClickLogger(shown, "shown");

    // The label and the hidden button both come earlier in the tree than the shown one. Taking the
    // first object of that name would press nothing, or would log "hidden".
    EXPECT_TRUE(UIInput::PressByName("OK"));
    EXPECT_EQ(log, (std::vector<std::string>{"shown"}));
    EXPECT_FALSE(UIInput::PressByName("Missing"));

    // The path's first match under Popup is the label: Find takes the first child of that name.
    EXPECT_FALSE(UIInput::PressPath("Canvas/Popup/OK"));
    GameObject* confirm = Box("Confirm", popup, {0, 0, 10, 10});
    ClickLogger(confirm, "confirm");
    EXPECT_TRUE(UIInput::PressPath("Canvas/Popup/Confirm"));
    // The same path worked a moment ago, so the refusal that follows can only come from the object
    // being inactive.
    confirm->SetActive(false);
    EXPECT_FALSE(UIInput::PressPath("Canvas/Popup/Confirm"));
    EXPECT_FALSE(UIInput::PressPath("Popup/Confirm"));  // paths start at a root
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "confirm"}));

    // A second root of the same name that holds the path is found too.
    GameObject* canvas2 = world.CreateObject("Canvas");
    // The first root named Canvas has no child Close. The search must therefore go on to the next
    // root of that name when the rest of the path fails under the first.
    canvas2->AddComponent<Canvas>();
    ClickLogger(Box("Close", canvas2, {0, 0, 10, 10}), "close");
    EXPECT_TRUE(UIInput::PressPath("Canvas/Close"));
    EXPECT_EQ(log.back(), "close");
}

TEST_F(UiTest, ListenersRunInOrderAndChangesDuringARunWaitForTheNext) {
    UiEvent<int> ev;
    std::vector<std::string> got;
    // Declared ahead of the listeners because the second one captures it by reference. It gets its
    // real value when the third listener is added, which is before the first Invoke.
    int c = 0;
    bool added = false;
    ev.AddListener([&](int v) { got.push_back("a" + std::to_string(v)); });
    ev.AddListener([&](int) {
        got.push_back("b");
        // A removal takes effect within the running call: c stands after b and is no longer
        // reached, so the first run gives a1, b. An addition waits, so d is first heard in the
        // second run.
        ev.RemoveListener(c);
        // The flag keeps it to a single d, however often b runs. Without it the second Invoke
        // would add another one.
        if (!added) ev.AddListener([&](int) { got.push_back("d"); });
        added = true;
    });
    c = ev.AddListener([&](int) { got.push_back("c"); });
    ev.Invoke(1);
    EXPECT_EQ(got, (std::vector<std::string>{"a1", "b"}));
    got.clear();
    // This run calls RemoveListener with an id that is already gone, which must change nothing: a,
    // b and d still run, in the order they were added.
    ev.Invoke(2);
    EXPECT_EQ(got, (std::vector<std::string>{"a2", "b", "d"}));
    ev.RemoveAllListeners();
    got.clear();
    ev.Invoke(3);
    EXPECT_TRUE(got.empty());

    // A listener may destroy the button it listens to; the others still run, in order.
    GameObject* obj = Box("b", canvas, {0, 0, 10, 10});
    auto* b = obj->AddComponent<Button>();
    b->onClick.AddListener([&] { log.push_back("first"); });
    b->onClick.AddListener([&] {
        log.push_back("second");
        // The button and its event go away while that event is still being invoked. The invocation
        // must therefore not depend on the button staying alive, or "third" would be lost or read
        // from freed memory.
        world.DestroyImmediate(obj);
    });
    b->onClick.AddListener([&] { log.push_back("third"); });
    // The result is still true although the button no longer exists when Press returns. From here
    // on obj and b are dangling and must not be used.
    EXPECT_TRUE(UIInput::Press(*obj));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

// Covers both halves of the switch: turning it off drops a press already under way, and while it
// is off new pointer calls are refused.
TEST_F(UiTest, TurningUiInputOffCancelsAHeldPress) {
    GameObject* obj = Box("b", canvas, {0, 0, 100, 100});
    Button* b = ClickLogger(obj, "b");
    EXPECT_TRUE(UIInput::PointerDown({50, 50}));
    EXPECT_TRUE(b->isPointerDown());
    // Pressed and inside are cleared by this call itself; no pointer event or world step is needed
    // before the checks below see it.
    UIInput::SetEnabled(false);
    EXPECT_FALSE(b->isPointerDown());
    EXPECT_FALSE(b->isPointerInside());
    EXPECT_FALSE(UIInput::PointerUp({50, 50}));
    EXPECT_FALSE(UIInput::PointerDown({50, 50}));
    UIInput::SetEnabled(true);
    EXPECT_FALSE(UIInput::PointerUp({50, 50}));  // the cancelled press is gone
    EXPECT_TRUE(log.empty());
}

// ---------------------------------------------------------------- pointer

TEST_F(UiTest, HitTestPicksTheTopmostRaycastTarget) {
    // Covers the whole 720 x 1280 screen, so a point inside the screen always finds at least this
    // one. An empty name then needs a point outside, such as x = -1.
    Box("back", canvas, {0, 0, 720, 1280});
    GameObject* first = Box("first", canvas, {100, 100, 200, 200});
    Box("firstChild", first, {50, 50, 200, 200});  // reaches into second, but is drawn before it
    GameObject* second = Box("second", canvas, {200, 200, 200, 200});
    // This point lies in three widgets besides back: first spans 100 to 300, firstChild 150 to 350
    // and second 200 to 400 on both axes. Drawing runs first, firstChild, second, so second is on
    // top and firstChild is next in line.
    Vector2 overlap{260, 260};
    EXPECT_EQ(NameAt(overlap), "second");
    EXPECT_EQ(NameAt({120, 120}), "first");
    EXPECT_EQ(NameAt({170, 170}), "firstChild");
    EXPECT_EQ(NameAt({700, 10}), "back");
    EXPECT_EQ(NameAt({-1, 10}), "");

    // Four ways to take second out of the hit test follow: its raycast flag, a group that does not
    // block, an inactive object and a disabled image. Each is undone before the next, so each must
    // work by itself.
    second->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(NameAt(overlap), "firstChild");
    second->GetComponent<Image>()->raycastTarget = true;
    auto* g = second->AddComponent<CanvasGroup>();
    g->blocksRaycasts = false;
    EXPECT_EQ(NameAt(overlap), "firstChild");
    g->blocksRaycasts = true;
    second->SetActive(false);
    EXPECT_EQ(NameAt(overlap), "firstChild");
    second->SetActive(true);
    second->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(NameAt(overlap), "firstChild");
    second->GetComponent<Image>()->SetEnabled(true);

    // Canvases of one sorting order stack in the order they were enabled; the order itself comes first.
    GameObject* top = world.CreateObject("Top");
    // Both canvases have sorting order 0 at this point, and this one was enabled later, so popup,
    // which spans 250 to 300, lies above second.
    auto* topCanvas = top->AddComponent<Canvas>();
    Box("popup", top, {250, 250, 50, 50});
    EXPECT_EQ(NameAt(overlap), "popup");
    // Now -1 stands against 0 and the older canvas wins. Setting that one to -2 below turns it
    // round again, so the order outranks the time of enabling in both directions.
    topCanvas->sortingOrder = -1;
    EXPECT_EQ(NameAt(overlap), "second");
    canvas->GetComponent<Canvas>()->sortingOrder = -2;
    EXPECT_EQ(NameAt(overlap), "popup");
    // Top still has the higher sorting order, -1 against -2. Disabling its Canvas must take popup
    // out of the hit test regardless.
    topCanvas->SetEnabled(false);
    EXPECT_EQ(NameAt(overlap), "second");
    canvas->GetComponent<Canvas>()->sortingOrder = 0;

    // A nested canvas with its own sorting lifts its subtree above its siblings.
    auto* nested = first->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = 5;
    EXPECT_EQ(NameAt(overlap), "firstChild");
    // The order of 5 is still set but no longer counts, so first and its child go back to their
    // place among the siblings, below second.
    nested->overrideSorting = false;
    EXPECT_EQ(NameAt(overlap), "second");
}

// The mask spans 100 to 300 on both axes. One child lies within it, one crosses its edge (250 to
// 450) and one lies wholly above it (y 400 to 500), so the points tell clipping the hit apart from
// dropping the whole child.
TEST_F(UiTest, MaskClipsHitsToItsRectangle) {
    GameObject* view = Box("view", canvas, {100, 100, 200, 200});
    view->AddComponent<RectMask2D>();
    Box("inside", view, {0, 0, 100, 100});
    Box("sticksOut", view, {150, 150, 200, 200});
    Box("outside", view, {0, 300, 100, 100});
    EXPECT_EQ(NameAt({150, 150}), "inside");
    EXPECT_EQ(NameAt({280, 280}), "sticksOut");
    EXPECT_EQ(NameAt({350, 350}), "");  // the part of it beyond the mask
    EXPECT_EQ(NameAt({150, 450}), "");
    // The mask clips only while enabled. The same point that gave nothing a line earlier now finds
    // the child beyond the rectangle.
    view->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(NameAt({150, 450}), "outside");

    // Components removed and added after a hit test count at once.
    view->GetComponent<RectMask2D>()->SetEnabled(true);
    // Destroy is followed by a Step so that the removal has been carried out before the next hit
    // test. A list of masks remembered from the earlier hit tests would fail here.
    world.Destroy(view->GetComponent<RectMask2D>());
    world.Step();
    EXPECT_EQ(NameAt({150, 450}), "outside");
    view->AddComponent<Mask>()->showMaskGraphic = false;
    EXPECT_EQ(NameAt({150, 450}), "");
    std::vector<UiDrawItem> list;
    // The four items are view and its three children, with the parent first. The child wholly
    // outside the mask is listed as well: clipping shows in the hit test here, not in the length
    // of the draw list.
    Canvas::CollectDrawList(world, list);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].color.a, 0);  // the mask's own image is hidden, its children are not
    EXPECT_EQ(list[1].color.a, 1);
    // At (150, 250) none of the children is in the way: inside ends at y 200 and sticksOut starts
    // at x 250. What is left is the view's own image, whose drawn alpha is 0.
    EXPECT_EQ(NameAt({150, 250}), "view");  // a hidden mask graphic still takes hits
}

TEST_F(UiTest, ClickNeedsDownAndUpOnTheSameButtonAndStatesFollowThePointer) {
    GameObject* a = Box("a", canvas, {0, 0, 100, 100});
    GameObject* b = Box("b", canvas, {200, 0, 100, 100});
    Button* ba = ClickLogger(a, "a");
    ClickLogger(b, "b");
    // With no fade the tint changes together with the state, so it can be compared right after a
    // pointer call without stepping the world.
    ba->colors.fadeDuration = 0;
    GameObject* label = Box("label", a, {10, 10, 50, 20});  // a child graphic: the press goes up to the button
    label->AddComponent<Text>();

    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Normal);
    UIInput::PointerMove(Center(label));
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Highlighted);
    UIInput::PointerDown(Center(label));
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(a->GetComponent<Image>()->tint, ba->colors.pressedColor);
    // The pointer is on the label, but the label has no press handler. The press is recorded on
    // the object that took it, not on the one that was hit.
    EXPECT_EQ(UIInput::PressedObject(), a);
    // The press was at (35, 20) on the label and the release is at (50, 50), which is above the
    // label and hits the button's own image. Both lead up to the same button, so it counts as a
    // click.
    UIInput::PointerUp(Center(a));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Highlighted);

    // Released over another button: no click anywhere.
    UIInput::PointerDown(Center(a));
    UIInput::PointerMove(Center(b));
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Pressed);  // still held
    UIInput::PointerUp(Center(b));
    // Moved away and back before the release: a click (nothing here takes drags).
    UIInput::PointerDown(Center(a));
    UIInput::PointerMove(Center(b));
    UIInput::PointerMove(Center(a));
    UIInput::PointerUp(Center(a));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));
    // Only the left button clicks.
    UIInput::PointerDown(Center(a), PointerButton::Right);
    UIInput::PointerUp(Center(a));
    EXPECT_EQ(log.size(), 2u);

    // Nothing lies at this point, so the highlight must end because the pointer has left, not
    // because another widget took it over.
    UIInput::PointerMove({500, 500});
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Normal);
    ba->interactable = false;
    EXPECT_EQ(ba->currentSelectionState(), SelectionState::Disabled);
    // interactable is a plain field. The selection state is worked out when asked and is right at
    // once, while the tint catches up on the next step.
    world.Step();
    EXPECT_EQ(a->GetComponent<Image>()->tint, ba->colors.disabledColor);
    // A disabled button takes part in the pointer sequence without clicking, so the log keeps its
    // two entries.
    UIInput::PointerDown(Center(a));
    UIInput::PointerUp(Center(a));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(UiTest, StateColourFadesOverItsDuration) {
    GameObject* a = Box("a", canvas, {0, 0, 100, 100});
    Button* b = a->AddComponent<Button>();
    b->colors.fadeDuration = 0.5f;
    Image* img = a->GetComponent<Image>();
    // One step settles the tint on the normal colour, which gives the fade below a known starting
    // point.
    world.Step();
    EXPECT_EQ(img->tint, b->colors.normalColor);
    UIInput::PointerDown(Center(a));
    // A quarter of a second into a fade of half a second is the halfway point, hence the Lerp at
    // 0.5. The comparison allows a small error here, but the end colour further down must be met
    // exactly.
    world.StepSeconds(0.25);
    Color half = Color::Lerp(b->colors.normalColor, b->colors.pressedColor, 0.5f);
    EXPECT_NEAR(img->tint.r, half.r, 1e-4);
    world.StepSeconds(0.25);
    EXPECT_EQ(img->tint, b->colors.pressedColor);
}

TEST_F(UiTest, EventTriggerGetsDownUpClickInOrderWithEventData) {
    GameObject* obj = Box("cell", canvas, {100, 200, 60, 40});
    auto* trigger = obj->AddComponent<EventTrigger>();
    std::vector<std::string> got;
    std::vector<PointerEventData> data;
    // Makes a listener that remembers its tag by value and writes to the two lists by reference.
    // The event data is copied, because the tests look at it after the call that delivered it has
    // returned.
    auto record = [&](const char* tag) {
        return [&, tag](const PointerEventData& d) {
            got.push_back(tag);
            data.push_back(d);
        };
    };
    trigger->AddListener(EventTriggerType::PointerClick, record("click"));
    trigger->AddListener(EventTriggerType::PointerDown, record("down"));
    trigger->AddListener(EventTriggerType::PointerUp, record("up"));
    // Press plays a whole down, up and click at the middle of the widget: 100 + 60 / 2 = 130 and
    // 200 + 40 / 2 = 220, the position checked below.
    EXPECT_TRUE(UIInput::Press(*obj));
    EXPECT_EQ(got, (std::vector<std::string>{"down", "up", "click"}));
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0].pointerCurrentRaycast.gameObject, obj);
    EXPECT_EQ(data[0].position, (Vector2{130, 220}));
    EXPECT_EQ(data[2].pressPosition, (Vector2{130, 220}));

    // Drags through the pointer, with the press position carried along.
    trigger->AddListener(EventTriggerType::BeginDrag, record("begin"));
    trigger->AddListener(EventTriggerType::Drag, record("drag"));
    trigger->AddListener(EventTriggerType::EndDrag, record("end"));
    got.clear();
    // Cleared together with got, so that the same index in both lists still means the same event.
    data.clear();
    UIInput::PointerDown({110, 210});
    UIInput::PointerMove({112, 212});  // under the drag threshold
    // This move passes the drag threshold and delivers two events, begin and then the first drag.
    // The move after it delivers just a drag, which is why the expected list has one begin and two
    // drags.
    UIInput::PointerMove({140, 210});
    UIInput::PointerMove({150, 215});
    UIInput::PointerUp({150, 215});
    // Same object took press and drag, and the release is over it: the click still counts.
    EXPECT_EQ(got, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "click", "end"}));
    // Index 3 is the second drag, after down, begin and drag. Its press position is still that of
    // the original down, while its delta counts from the previous move: (150, 215) less (140, 210)
    // is (10, 5).
    EXPECT_EQ(data[3].pressPosition, (Vector2{110, 210}));
    EXPECT_EQ(data[3].delta, (Vector2{10, 5}));
    EXPECT_TRUE(data[3].dragging);

    got.clear();
    // The group sits on the trigger's own object, so an object's own CanvasGroup counts, not just
    // those of its parents. It must stop the direct Press and the pointer route alike.
    obj->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(UIInput::Press(*obj));
    UIInput::PointerDown({110, 210});
    UIInput::PointerUp({110, 210});
    EXPECT_TRUE(got.empty());
}

// ---------------------------------------------------------------- widgets

TEST_F(UiTest, ToggleFlipsAndNotifiesOnlyOnChange) {
    GameObject* obj = Box("t", canvas, {0, 0, 50, 50});
    auto* t = obj->AddComponent<Toggle>();
    // The toggle shows its state through the tint alpha of this image, 1 for on and 0 for off. The
    // image's own colour is left out of it.
    auto* check = Box("check", obj, {0, 0, 50, 50})->GetComponent<Image>();
    t->graphic = check;
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(UIInput::Press(*obj));
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(check->tint.a, 1);
    t->SetIsOn(true);
    // Switches off without telling the listeners, yet the check mark must follow. The call before
    // it sets the value the toggle already has and so is not heard either.
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(check->tint.a, 0);
    t->SetIsOn(true);
    // The two entries are the press and the last SetIsOn. Both report true, because the switch to
    // off between them was silent.
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    // The group sits on an object of its own, not on a parent of the toggles: membership comes
    // from SetGroup, not from the hierarchy.
    auto* group = Box("group", canvas, {0, 0, 10, 10}, false)->AddComponent<ToggleGroup>();
    std::vector<std::string> heard;
    std::vector<Toggle*> t;
    for (const char* name : {"a", "b", "c"}) {
        auto* tg = Box(name, canvas, {0, 0, 10, 10})->AddComponent<Toggle>();
        tg->SetGroup(group);
        tg->onValueChanged.AddListener([&heard, name](bool on) { heard.push_back(name + std::string(on ? "+" : "-")); });
        t.push_back(tg);
    }
    t[0]->SetIsOn(true);
    t[1]->SetIsOn(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"a+", "a-", "b+"}));  // the one turned off hears first
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t[1]}));
    heard.clear();
    // The press is accepted, so the result is true, but the group does not let its last active
    // toggle go off. The value stays as it was and nobody is notified.
    EXPECT_TRUE(UIInput::Press(t[1]->gameObject()));  // the last one on stays on
    // The silent setter is held to the group's rule as well, so it cannot be used to leave the
    // group with nothing on.
    t[1]->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_TRUE(heard.empty());

    group->allowSwitchOff = true;
    UIInput::Press(t[1]->gameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    t[2]->SetIsOn(true);
    group->allowSwitchOff = false;
    // Works even though allowSwitchOff has just been set back to false: that flag limits switching
    // off single toggles, not this call. Listeners do hear it, which is the "c-" below.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"b-", "c+", "c-"}));

    // Joining while on turns the others off, silently; an inactive group has no say.
    t[0]->SetIsOnWithoutNotify(true);
    auto* lone = Box("d", canvas, {0, 0, 10, 10})->AddComponent<Toggle>();
    // Switched on before it joins, so toggle a, which is on inside the group, is not affected yet.
    // It is the joining on the next line that turns a off.
    lone->SetIsOn(true);
    lone->SetGroup(group);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{lone}));
    // With the group disabled, switching a on leaves lone alone, and both count as active although
    // they still belong to the same group.
    group->SetEnabled(false);
    t[0]->SetIsOn(true);
    EXPECT_EQ(group->ActiveToggles().size(), 2u);
}

TEST_F(UiTest, SliderValueStaysInRange) {
    struct Case {
        float min, max;
        bool whole;
        float in, out;
    };
    // The table covers clamping at both ends, rounding in whole-number mode (3.5 goes to 4, 3.49
    // to 3), a range whose min is above its max, where 7 clamps to 5 and -9 to -5, and NAN, which
    // ends up as 0 in the range 0 to 1.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},        {0, 1, false, 7, 1},
        {0, 10, true, 3.5f, 4},      {0, 10, true, 3.49f, 3},     {0, 10, true, 12, 10},
        {5, -5, false, 7, 5},        {5, -5, false, -9, -5},      {0, 1, false, NAN, 0},
    };
    GameObject* obj = Box("s", canvas, {0, 0, 100, 10});
    auto* s = obj->AddComponent<Slider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // One slider goes through the whole table, so a case starts from the range and value left
        // by the previous one. The range and the rounding mode are set before the value so that
        // SetValue works with this case's limits.
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.in);
        EXPECT_EQ(s->value(), c.out);
    }
    s->SetMinValue(5);
    s->SetMaxValue(-5);
    s->SetValue(0);
    // With the range running from 5 down to -5, the value 0 gives (0 - 5) / (-5 - 5) = 0.5. The
    // normalized value grows from min towards max even when max is the smaller number, so -5 gives
    // 1.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
    s->SetValue(-5);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
    // The range now has zero length, and value less min over max less min would be zero over zero.
    // The defined answer is 0.
    s->SetMaxValue(5);
    EXPECT_EQ(s->normalizedValue(), 0);  // min equals max
}

TEST_F(UiTest, SliderNotifiesOnChangeAndShowsItsValue) {
    GameObject* obj = Box("s", canvas, {100, 100, 200, 20});
    auto* s = obj->AddComponent<Slider>();
    GameObject* fill = world.CreateObject("fill", &obj->transform());
    s->fillRect = fill->AddComponent<RectTransform>();
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s->SetMaxValue(10);
    s->SetValue(8);
    s->SetValue(8);
    s->SetValueWithoutNotify(9);
    s->SetMaxValue(6);  // the range shrinks below the value: re-clamped and heard
    s->SetWholeNumbers(true);
    // Only 8 and 6 are heard. The second SetValue(8) changes nothing, 9 is set silently, and
    // switching to whole numbers leaves 6 as it is.
    EXPECT_EQ(heard, (std::vector<float>{8, 6}));
    // The value 6 is the top of the range 0 to 6, so the fill reaches the far end of its parent.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 1);

    // The fill's parent area is the slider: a press a quarter along sets a quarter of the range.
    s->SetMaxValue(1);
    s->SetWholeNumbers(false);
    // The slider runs from x 100 to 300, so x 150 is (150 - 100) / 200 = 0.25 of the way along.
    // The press alone sets the value; no movement is needed.
    UIInput::PointerDown({150, 110});
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    // The pointer is now 100 pixels past the right end. The slider keeps following it because it
    // holds the press, and the value stops at the maximum.
    UIInput::PointerMove({400, 110});
    EXPECT_EQ(s->value(), 1);
    UIInput::PointerUp({400, 110});
    // The direction is a plain field, and the SetValue after it, a real change from 1 to 0.25,
    // brings the fill up to date. Filling from the right, a quarter covers 0.75 to 1, so the left
    // anchor is the one that moves.
    s->direction = SliderDirection::RightToLeft;
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMin.x, 0.75f);
}

TEST_F(UiTest, DropdownValueStaysWithinOptionsAndCaptionFollows) {
    GameObject* obj = Box("d", canvas, {0, 0, 100, 30});
    auto* d = obj->AddComponent<Dropdown>();
    d->captionText = Box("caption", obj, {0, 0, 100, 30}, false)->AddComponent<Text>();
    d->captionImage = Box("icon", obj, {0, 0, 30, 30})->GetComponent<Image>();
    std::vector<int> heard;
    d->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

    EXPECT_EQ(d->value(), -1);
    // With no options there is no valid index, so the value stays at -1 and the listener is not
    // called.
    d->SetValue(2);
    EXPECT_EQ(d->value(), -1);
    d->AddOptions(std::vector<std::string>{"Easy", "Hard"});
    d->AddOptions(std::vector<OptionData>{{"Expert", "skull"}});
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText->text, "Easy");
    // The first option has text but no sprite. The caption image is switched off rather than left
    // on with nothing to show, and comes back on once an option with a sprite is chosen.
    EXPECT_FALSE(d->captionImage->enabled());
    // Clamped to the last index: three options, so 9 becomes 2.
    d->SetValue(9);
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(d->captionText->text, "Expert");
    EXPECT_EQ(d->captionImage->sprite, "skull");
    EXPECT_TRUE(d->captionImage->enabled());
    d->SetValue(2);
    // Clamped from below to 0 and not heard, but the caption still changes to the first option.
    d->SetValueWithoutNotify(-4);
    EXPECT_EQ(d->value(), 0);
    EXPECT_EQ(d->captionText->text, "Easy");
    d->SetValue(1);
    EXPECT_EQ(heard, (std::vector<int>{2, 1}));

    // The options vector is edited directly, so the dropdown is not told. The value was 1, with
    // one option left it must read as 0, and the caption catches up when RefreshShownValue is
    // called.
    d->options.pop_back();
    d->options.pop_back();
    EXPECT_EQ(d->value(), 0);
    d->RefreshShownValue();
    EXPECT_EQ(d->captionText->text, "Easy");
    d->ClearOptions();
    EXPECT_EQ(d->value(), -1);
    EXPECT_EQ(d->captionText->text, "");
    EXPECT_EQ(heard.size(), 2u);  // editing options never notifies

    d->AddOptions(std::vector<std::string>{"One"});
    EXPECT_TRUE(UIInput::Press(*obj));
    EXPECT_TRUE(d->expanded());
    // The second press closes the list that the first one opened.
    UIInput::Press(*obj);
    EXPECT_FALSE(d->expanded());
}

TEST_F(UiTest, InputFieldValidatesAndLimitsText) {
    struct Case {
        ContentType type;
        int limit;
        const char* in;
        const char* out;
    };
    // Characters that do not fit the type are dropped one by one and the rest is kept, so 1.5
    // becomes 15 as an integer. A minus counts only in first place, a decimal number keeps its
    // first point, and a limit of 0 means no limit.
    const Case cases[] = {
        {ContentType::Standard, 0, "any text, 12!", "any text, 12!"},
        {ContentType::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l"},  // three characters, four bytes
        {ContentType::IntegerNumber, 0, "-12a3-", "-123"},
        {ContentType::IntegerNumber, 2, "9876", "98"},
        {ContentType::IntegerNumber, 0, "1.5", "15"},
        {ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {ContentType::DecimalNumber, 0, "-.5", "-.5"},
        {ContentType::DecimalNumber, 0, "5-", "5"},
    };
    auto* f = Box("f", canvas, {0, 0, 100, 30})->AddComponent<InputField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The type and the limit are set before the text, because the filtering happens as the
        // text is set. One field serves the whole table, so both are written anew for each case.
        f->contentType = c.type;
        f->characterLimit = c.limit;
        f->SetText(c.in);
        EXPECT_EQ(f->text(), c.out);
    }
}

TEST_F(UiTest, InputFieldEndsEditWithTheFinalText) {
    GameObject* obj = Box("name", canvas, {0, 0, 200, 40});
    auto* f = obj->AddComponent<InputField>();
    f->textComponent = Box("text", obj, {0, 0, 200, 40}, false)->AddComponent<Text>();
    f->placeholder = Box("hint", obj, {0, 0, 200, 40}, false)->AddComponent<Text>();
    f->characterLimit = 4;
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    // The hint shows while the text is empty; below it is off once something has been typed.
    EXPECT_TRUE(f->placeholder->enabled());

    EXPECT_TRUE(UIInput::Press(*obj));
    EXPECT_TRUE(f->isFocused());
    // Three characters in four bytes. With a limit of 4 counted in characters there is room for
    // one more, whereas counting bytes would leave none for the x.
    f->TypeText("ab\xC3\xA9");
    f->TypeText("xyz");  // past the limit: only x fits
    f->Backspace();      // takes the whole two-byte character
    f->Backspace();
    // The two Backspace calls take the text from four characters to three and then to "ab". The
    // second one removes the accented letter with both its bytes, so no broken half is left
    // behind.
    EXPECT_EQ(f->text(), "ab");
    EXPECT_EQ(f->textComponent->text, "ab");
    EXPECT_FALSE(f->placeholder->enabled());
    EXPECT_TRUE(ended.empty());
    UIInput::PointerDown({600, 600});  // a press elsewhere, even on nothing, ends the edit
    UIInput::PointerUp({600, 600});
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));

    // Works on a field that has lost focus. The text goes through the same limit as typed text, so
    // "done!" is cut to four characters before the end of the edit is reported.
    EXPECT_TRUE(f->SubmitText("done!"));
    EXPECT_EQ(ended.back(), "done");
    f->SubmitText("done");  // unchanged text: still an end of edit
    // One entry for each call that changed the text, not one per typed character: "ab\xC3\xA9"
    // arrives whole. The second submit is missing here because the text was already "done".
    EXPECT_EQ(changed, (std::vector<std::string>{"ab\xC3\xA9", "ab\xC3\xA9x", "ab\xC3\xA9", "ab", "done"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"ab", "done", "done"}));
    // A field that is not interactable refuses the submit as a whole: the result is false and the
    // old text stays.
    f->interactable = false;
    EXPECT_FALSE(f->SubmitText("no"));
    EXPECT_EQ(f->text(), "done");
}

TEST_F(UiTest, ImageFillClampsAndNativeSizeComesFromTheRegistry) {
    auto* img = Box("i", canvas, {0, 0, 10, 10})->GetComponent<Image>();
    // The amount is held within 0 to 1, and NAN, which an ordinary comparison would let through,
    // counts as 0.
    for (auto [in, out] : std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {1.5f, 1}, {-1, 0}, {NAN, 0}}) {
        img->SetFillAmount(in);
        EXPECT_EQ(img->fillAmount(), out) << in;
    }
    auto* rt = img->GetComponent<RectTransform>();
    // The anchors are spread on purpose. sizeDelta is added to the area between them, so
    // SetNativeSize has to bring them together before 64 x 32 can be the real size; it moves the
    // upper one onto the lower one.
    rt->anchorMin = {0.2f, 0.2f};
    rt->anchorMax = {0.8f, 0.9f};
    SpriteSizes::Set("star", 64, 32);
    img->sprite = "star";
    img->SetNativeSize();
    EXPECT_EQ(rt->anchorMax, rt->anchorMin);
    EXPECT_EQ(rt->rect().width, 64);
    EXPECT_EQ(rt->rect().height, 32);
    img->sprite = "unregistered";
    // A sprite without a registered size is taken as 100 x 100. The anchors are already together
    // from the call above, so sizeDelta is the size itself.
    img->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta, (Vector2{100, 100}));
}

TEST_F(UiTest, RichTextSplitsIntoStyledRuns) {
    // The style of text outside of tags. Tags change single properties of it, and a closing tag
    // returns to what was in force before.
    TextRun base;
    base.color = Color::White();
    base.size = 20;
    auto run = [&](std::string text, Color c, bool b, bool i, int size) {
        return TextRun{std::move(text), c, b, i, size};
    };
    const Color white = Color::White(), red{1, 0, 0, 1};
    struct Case {
        const char* in;
        std::vector<TextRun> out;
    };
    // A tag that is unknown, unclosed, stray or has an unusable value stays in the text as typed,
    // and a pair with nothing between it yields no run. In the eight-digit colour the last pair is
    // alpha: hex 80 is 128, hence 128 / 255.
    const Case cases[] = {
        {"plain", {run("plain", white, false, false, 20)}},
        {"a<b>b</b>c",
         {run("a", white, false, false, 20), run("b", white, true, false, 20), run("c", white, false, false, 20)}},
        {"<b><i>x</i></b>", {run("x", white, true, true, 20)}},
        {"<size=30>big</size><color=red>hot</color>",
         {run("big", white, false, false, 30), run("hot", red, false, false, 20)}},
        {"<color=#FF000080>x</color>", {run("x", Color{1, 0, 0, 128 / 255.f}, false, false, 20)}},
        {"<color=#F00>x", {run("<color=#F00>x", white, false, false, 20)}},
        {"1 < 2 </b> <u>u</u> <size=0>", {run("1 < 2 </b> <u>u</u> <size=0>", white, false, false, 20)}},
        {"<b></b>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Text::ParseRichText(c.in, base), c.out);
    }
    auto* text = Box("t", canvas, {0, 0, 10, 10}, false)->AddComponent<Text>();
    text->text = "<b>Level</b> 3";
    // The component's own style is the base for its runs. The run at index 1 is " 3", which lies
    // outside the bold tag, so its italic can come only from here.
    text->fontStyle = FontStyle::Italic;
    EXPECT_EQ(text->PlainText(), "Level 3");
    EXPECT_TRUE(text->Runs()[1].italic);
    // With rich text off the tags are ordinary characters and show up in the plain text.
    text->supportRichText = false;
    EXPECT_EQ(text->PlainText(), "<b>Level</b> 3");
}

// ---------------------------------------------------------------- geometry

TEST_F(UiTest, RectFollowsStretchedAnchorsAndScales) {
    GameObject* panel = Box("panel", canvas, {50, 60, 400, 300}, false);
    GameObject* child = world.CreateObject("child", &panel->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // The anchors span half of the panel's 400 units and its whole height, an area of 200 x 300.
    // sizeDelta is added to that: 200 - 20 = 180 and 300 - 40 = 260. The rect is measured from the
    // pivot in the middle, hence -90 and -130.
    rt->anchorMin = {0.25f, 0};
    rt->anchorMax = {0.75f, 1};
    rt->sizeDelta = {-20, -40};
    EXPECT_EQ(rt->rect(), (Rect{-90, -130, 180, 260}));
    // The anchor area starts at x 50 + 100 = 150, so its centre is at 250, and 90 to the left of
    // that is 160. Upwards the centre is 60 + 150 = 210, less 130 gives 80.
    EXPECT_EQ(rt->ScreenRect(), (Rect{160, 80, 180, 260}));
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-10, -20}));

    rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    // The anchors already give 200 units, so a width of 100 needs a sizeDelta of -100. The anchors
    // themselves stay as they are.
    EXPECT_EQ(rt->sizeDelta.x, -100);
    EXPECT_EQ(rt->rect().width, 100);
    rt->SetOffsetMin({0, 0});  // the lower-left corner onto the anchors' corner; the upper-right one stays
    // Before the call the child ended at x 300 and y 340. Those edges stay, the lower-left corner
    // moves to (150, 60), and the size grows to 150 x 280.
    EXPECT_EQ(rt->ScreenRect(), (Rect{150, 60, 150, 280}));

    // Scaling the panel about its lower-left pivot scales what is inside it.
    panel->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(rt->ScreenRect(), (Rect{50 + 2 * 100, 60, 300, 560}));
    EXPECT_EQ(rt->rect().width, 150);  // its own units do not change

    // An object without a RectTransform takes its parent's rectangle whole.
    GameObject* plain = world.CreateObject("plain", &panel->transform());
    EXPECT_EQ(RectTransform::FrameOf(*plain).ScreenRect(), (Rect{50, 60, 800, 600}));

    rt->SetInsetAndSizeFromParentEdge(RectEdge::Top, 10, 50);
    EXPECT_EQ(rt->rect().height, 50);
    // The inset of 10 is in the panel's own units and the panel is scaled by 2, so on the screen
    // the top edge sits 20 below the panel's top at 660.
    EXPECT_EQ(rt->ScreenRect().y + rt->ScreenRect().height, 60 + 600 - 20);
}

TEST_F(UiTest, ScalerFactorMatchesWidthOrHeight) {
    auto* scaler = canvas->AddComponent<CanvasScaler>();  // reference 720 x 1280
    struct Case {
        Vector2 screen;
        ScreenMatchMode mode;
        float match;
        float factor;
    };
    // For 1080 x 2400 the width ratio is 1080 / 720 = 1.5 and the height ratio 2400 / 1280 =
    // 1.875. A match of 0.5 gives their geometric mean, not the plain average. Expand takes the
    // smaller ratio, Shrink the larger, and a screen without width gives 1.
    const Case cases[] = {
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0, 1.5f},
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 1, 1.875f},
        {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.5f * 1.875f)},
        {{360, 1280}, ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {{360, 1280}, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
        {{360, 1280}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
        {{1080, 2400}, ScreenMatchMode::Expand, 0, 1.5f},
        {{1080, 2400}, ScreenMatchMode::Shrink, 0, 1.875f},
        {{0, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen << " match " << c.match);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        // The screen size is passed in, so the table can be checked without changing the global
        // resolution.
        EXPECT_FLOAT_EQ(scaler->ScaleFactorFor(c.screen), c.factor);
    }

    // On the screen: the canvas keeps the reference width, its height follows the aspect.
    scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0;
    // With match 0 the factor is 1.5, so the canvas measures 1080 / 1.5 = 720 by 2400 / 1.5 = 1600
    // units.
    Screen::SetResolution(1080, 2400);
    auto* c = canvas->GetComponent<Canvas>();
    EXPECT_EQ(c->size(), (Vector2{720, 1600}));
    GameObject* b = Box("b", canvas, {100, 100, 100, 50});
    EXPECT_EQ(RectTransform::FrameOf(*b).ScreenRect(), (Rect{150, 150, 150, 75}));
    // Hit points are in screen pixels. (160, 160) lies in the scaled rectangle, which starts at
    // 150, while (110, 110) would be inside only if canvas units were taken for pixels.
    EXPECT_EQ(NameAt({160, 160}), "b");
    EXPECT_EQ(NameAt({110, 110}), "");
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    // In this mode the given factor is used and the reference resolution drops out: 1080 / 2 = 540
    // and 2400 / 2 = 1200.
    scaler->scaleFactor = 2;
    EXPECT_EQ(c->size(), (Vector2{540, 1200}));
}

TEST_F(UiTest, CanvasGroupsCombineUpTheHierarchy) {
    GameObject* outer = Box("outer", canvas, {0, 0, 100, 100}, false);
    GameObject* inner = Box("inner", outer, {0, 0, 100, 100}, false);
    GameObject* leaf = Box("leaf", inner, {0, 0, 100, 100});
    auto* go = outer->AddComponent<CanvasGroup>();
    auto* gi = inner->AddComponent<CanvasGroup>();
    go->alpha = 0.5f;
    gi->alpha = 0.5f;
    // Alphas multiply on the way up: 0.5 times 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.25f);
    gi->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
    gi->ignoreParentGroups = false;
    // A disabled group contributes nothing, so the 0.5 now comes from the outer group. In the
    // check before, the same number came from the inner one alone.
    gi->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
    gi->SetEnabled(true);

    auto* img = leaf->GetComponent<Image>();
    img->color = {1, 0.5f, 1, 0.8f};
    img->tint = {0.5f, 1, 1, 1};
    // Colour times tint, channel by channel, with the alpha also multiplied by that of the groups:
    // red 1 * 0.5, green 0.5 * 1, alpha 0.8 * 0.25 = 0.2.
    Color expected{0.5f, 0.5f, 1, 0.8f * 0.25f};
    EXPECT_EQ(img->DrawColor(), expected);
    std::vector<UiDrawItem> list;
    Canvas::CollectDrawList(world, list);
    // outer and inner were made without an image, so the leaf is the one thing to draw.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].graphic, img);
    EXPECT_EQ(list[0].color, expected);
    EXPECT_EQ(list[0].screenRect, (Rect{0, 0, 100, 100}));
}

// ---------------------------------------------------------------- scrolling

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        // Has to come first: it makes the canvas that the view is attached to.
        UiTest::SetUp();
        view = Box("view", canvas, {0, 0, 200, 200});
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = world.CreateObject("content", &view->transform());
        content = c->AddComponent<RectTransform>();
        content->anchorMin = {0, 1};  // full width, 1000 high, top edge on the view's top edge
        content->anchorMax = {1, 1};
        // With pivot and anchors at the top, anchoredPosition.y is how far the content has been
        // scrolled: 0 shows its top, and 1000 - 200 = 800 shows its bottom. The tests below rely
        // on these two numbers.
        content->pivot = {0, 1};
        content->sizeDelta = {0, 1000};
        scroll->content = content;
        scroll->horizontal = false;
        // 900 up from the bottom of a content 1000 high is its topmost 100 units. Unscrolled, the
        // item therefore fills y 100 to 200 on the screen, the upper half of the view.
        item = Box("item", c, {0, 900, 200, 100});
        ClickLogger(item, "item");
    }
    ScrollRect* scroll = nullptr;
    GameObject* view = nullptr;
    RectTransform* content = nullptr;
    GameObject* item = nullptr;
};

TEST_F(ScrollTest, VelocityDecaysByTheDecelerationRate) {
    // Takes the bounds out of play, so that what slows the content here is the deceleration alone.
    scroll->movementType = MovementType::Unrestricted;
    scroll->SetVelocity({0, 600});
    world.RunFrames(60);
    // One second at any frame rate: the velocity is down to decelerationRate of itself.
    EXPECT_NEAR(scroll->velocity().y, 600 * 0.135f, 0.05f);
    float moved = content->anchoredPosition.y;
    // The distance must lie between two extremes: 600 with no slowing at all, and 600 * 0.135 = 81
    // had the content moved at its final speed for the whole second.
    EXPECT_GT(moved, 81);
    EXPECT_LT(moved, 600);
    // An exponential decay by itself would only approach zero. The velocity has to become exactly
    // 0 within 300 frames, after which the content must not creep.
    EXPECT_TRUE(world.StepUntil([&] { return scroll->velocity().y == 0; }, 300));
    float stopped = content->anchoredPosition.y;
    world.RunFrames(5);
    EXPECT_EQ(content->anchoredPosition.y, stopped);

    scroll->SetVelocity({0, 600});
    // Without inertia a velocity already set is thrown away at the next step, before it can move
    // the content.
    scroll->inertia = false;
    world.Step();
    EXPECT_EQ(scroll->velocity(), (Vector2{}));
    EXPECT_EQ(content->anchoredPosition.y, stopped);
}

TEST_F(ScrollTest, ClampedContentStopsAtItsBounds) {
    scroll->movementType = MovementType::Clamped;
    // Far more than needed: at this speed the 800 units of travel are covered well within the 120
    // frames, so the run ends resting on the bound.
    scroll->SetVelocity({0, 5000});
    world.RunFrames(120);
    EXPECT_EQ(content->anchoredPosition.y, 800);  // the bottom edge on the view's bottom
    EXPECT_EQ(scroll->velocity(), (Vector2{}));
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, NormalizedPositionMapsContentEdges) {
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p.y); });
    // A step without any movement, whose silence is covered by the check below that nothing has
    // been heard.
    world.Step();
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_EQ(content->anchoredPosition.y, 800);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // The normalized position counts from the bottom, with 1 at the top, so 0.25 means (1 - 0.25)
    // * 800 = 600 units scrolled.
    EXPECT_EQ(content->anchoredPosition.y, 600);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    EXPECT_TRUE(heard.empty());  // heard at the end of the frame, once
    world.Step();
    // Two positions were set within the frame, 0 and then 0.25, and the listener hears just the
    // last one. The step after this has no change to report.
    EXPECT_EQ(heard, (std::vector<float>{0.25f}));
    world.Step();
    EXPECT_EQ(heard.size(), 1u);

    // Content no larger than the view has nowhere to scroll.
    content->sizeDelta.y = 150;
    EXPECT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragMovesContentAndTakesThePressFromAButton) {
    std::vector<std::string> drags;
    scroll->onBeginDrag.AddListener([&](const PointerEventData&) { drags.push_back("begin"); });
    scroll->onEndDrag.AddListener([&](const PointerEventData&) { drags.push_back("end"); });
    Vector2 at = Center(item);
    EXPECT_TRUE(UIInput::PointerDown(at));
    UIInput::PointerMove(at + Vector2{0, 5});  // under the threshold: still a press
    EXPECT_EQ(content->anchoredPosition.y, 0);
    UIInput::PointerMove(at + Vector2{0, 50});
    EXPECT_EQ(content->anchoredPosition.y, 50);  // follows the pointer from where it was pressed
    EXPECT_EQ(UIInput::DraggedObject(), view);
    // When the drag starts the button gives up its press. That is why the release, made while the
    // item has moved along under the pointer, does not count as a click.
    EXPECT_FALSE(item->GetComponent<Button>()->isPointerDown());
    UIInput::PointerUp(at + Vector2{0, 50});
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(log.empty());

    // Without a drag the same press is a click.
    content->anchoredPosition.y = 0;
    // The content was put back to the top just above, so Center finds the item where it was at the
    // start.
    UIInput::PointerDown(Center(item));
    UIInput::PointerUp(Center(item));
    EXPECT_EQ(log, (std::vector<std::string>{"item"}));

    // The item moved with the content; the mask now hides where it went.
    content->anchoredPosition.y = 300;
    // Scrolled by 300 the item spans y 400 to 500, far above the view's top at 200. The content
    // has no graphic of its own, so the hit falls through to the view's image.
    EXPECT_EQ(NameAt({100, 150}), "view");
}

TEST_F(ScrollTest, ElasticContentResistsAndSpringsBack) {
    Vector2 at{100, 100};
    UIInput::PointerDown(at);
    UIInput::PointerMove(at - Vector2{0, 100});  // pulls the top edge down into the view
    float shown = content->anchoredPosition.y;
    // The pointer went down by 100 and the content follows by less than that: it is already at its
    // top, and past the bound the pull is damped instead of being stopped.
    EXPECT_LT(shown, 0);
    EXPECT_GT(shown, -100);
    UIInput::PointerUp(at - Vector2{0, 100});
    world.RunFrames(60);  // ten times the elasticity
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);

    content->anchoredPosition.y = 0;
    UIInput::Scroll(at, {0, -150});  // the wheel, clamped at once
    EXPECT_EQ(content->anchoredPosition.y, 150);
    // Unclamped this would give 150 - 500 = -350. The wheel stops at the bound at once and does
    // not use the elastic overshoot of a drag.
    UIInput::Scroll(at, {0, 500});
    EXPECT_EQ(content->anchoredPosition.y, 0);
}

// ---------------------------------------------------------------- layout

TEST_F(UiTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    GameObject* list = Box("list", canvas, {100, 100, 300, 500}, false);
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 10, 10};
    group->spacing = 5;
    // Otherwise the rows would share out the height left over in the list, and their preferred
    // heights could not be read off the result.
    group->childForceExpandHeight = false;
    std::vector<GameObject*> rows;
    for (float h : {50.f, 100.f, 70.f, 30.f}) {
        GameObject* row = Box("row", list, {0, 0, 1, 1});
        row->AddComponent<LayoutElement>()->preferredHeight = h;
        rows.push_back(row);
    }
    // One row opts out of the layout and the next is inactive. Neither may take up room or add a
    // gap, so the sums below count two rows and a single spacing.
    rows[2]->GetComponent<LayoutElement>()->ignoreLayout = true;
    rows[3]->SetActive(false);
    world.Step();
    // From the list's top edge (y 600) down, the full inner width.
    EXPECT_EQ(rows[0]->GetComponent<RectTransform>()->ScreenRect(), (Rect{110, 540, 280, 50}));
    // The first row ends at y 540. A gap of 5 and a height of 100 put this one's lower edge at
    // 435.
    EXPECT_EQ(rows[1]->GetComponent<RectTransform>()->ScreenRect(), (Rect{110, 435, 280, 100}));
    EXPECT_EQ(rows[2]->GetComponent<RectTransform>()->ScreenRect(), (Rect{100, 100, 1, 1}));  // left alone
    // Axis 1 is the vertical one. The minimum is 10 + 10 + 5 = 25, and the preferred size adds the
    // two rows: 25 + 50 + 100 = 175.
    EXPECT_EQ(group->ComputeSizes(1), (LayoutSizes{25, 175, 0}));  // min: padding and the gap only

    // Centred, with nothing flexible: the run moves as a whole.
    group->childAlignment = TextAnchor::MiddleCenter;
    // The group now leaves the width to the row itself, so the 80 set on the next line is kept and
    // the row is centred: 110 + (280 - 80) / 2 = 210.
    group->childControlWidth = false;
    rows[0]->GetComponent<RectTransform>()->sizeDelta.x = 80;
    // Lays the list out within this call, so the result can be read without a world step.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list->GetComponent<RectTransform>());
    // Of the 480 units inside the padding the two rows and their gap take 155. Half of the
    // remaining 325 goes above them, which puts the top of the run at 427.5.
    float runTop = 600 - 10 - (480 - 155) / 2.f;
    EXPECT_EQ(rows[0]->GetComponent<RectTransform>()->ScreenRect(), (Rect{210, runTop - 50, 80, 50}));
}

TEST_F(UiTest, HorizontalGroupSharesSpaceByFlexibleAndShrinksToMin) {
    GameObject* bar = Box("bar", canvas, {0, 0, 300, 40}, false);
    auto* group = bar->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    auto* a = Box("a", bar, {0, 0, 1, 1})->AddComponent<LayoutElement>();
    auto* b = Box("b", bar, {0, 0, 1, 1})->AddComponent<LayoutElement>();
    auto width = [](LayoutElement* e) { return e->GetComponent<RectTransform>()->rect().width; };
    // With no minimum or preferred width set, the whole 300 is shared out in the ratio 1 to 2,
    // giving 100 and 200.
    a->flexibleWidth = 1;
    b->flexibleWidth = 2;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bar->GetComponent<RectTransform>());
    EXPECT_EQ(width(a), 100);
    EXPECT_EQ(width(b), 200);
    EXPECT_EQ(b->GetComponent<RectTransform>()->ScreenRect().x, 100);

    // The preferred widths add up to 400, more than the 300 there is, so nothing is left for the
    // flexible shares and their 1 to 2 ratio stops counting. Each gets 50 + 2 / 3 * 150 = 150.
    a->minWidth = b->minWidth = 50;
    a->preferredWidth = b->preferredWidth = 200;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bar->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(width(a), 150);  // two thirds from min to preferred: 300 within 100..400
    EXPECT_FLOAT_EQ(width(b), 150);
    // The minimums add up to 100, more than this width. The children keep their 50 and reach
    // beyond the bar.
    bar->GetComponent<RectTransform>()->sizeDelta.x = 60;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bar->GetComponent<RectTransform>());
    EXPECT_EQ(width(a), 50);  // never below min
}

TEST_F(UiTest, GridAndFitterSizeAListToItsItems) {
    GameObject* list = Box("list", canvas, {0, 0, 330, 10}, false);
    auto* grid = list->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    // The list is made 10 high, which is too small on purpose. The fitter takes the height from
    // the grid's preferred size, and the width of 330 stays and decides the number of columns.
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(Box("cell", list, {0, 0, 1, 1}));
    world.Step();
    Rect r = list->GetComponent<RectTransform>()->ScreenRect();
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 330, and three rows need 3 * 50 + 2 * 10 =
    // 170.
    EXPECT_EQ(r, (Rect{0, 0, 330, 170}));  // three columns fit, seven cells take three rows
    // Cell 4 is the second in the second row: x is 100 + 10, and y is 170 - 50 - 10 - 50 = 60,
    // counted down from the new top edge. The cells are thus placed with the fitted height, in the
    // same step.
    EXPECT_EQ(cells[4]->GetComponent<RectTransform>()->ScreenRect(), (Rect{110, 60, 100, 50}));
    EXPECT_EQ(cells[6]->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 100, 50}));

    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    world.Step();
    // Two columns for seven cells make four rows, the last one half full, so the height is 230.
    EXPECT_EQ(list->GetComponent<RectTransform>()->ScreenRect().height, 4 * 50 + 3 * 10);
    Rect first = cells[0]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(first.x, 110);  // the two columns take 210 of 330, from the right column
    EXPECT_EQ(first.y + first.height, 230);
}

TEST_F(UiTest, NestedLayoutFollowsItsParentInTheSameFrame) {
    GameObject* list = Box("list", canvas, {0, 0, 200, 400}, false);
    auto* outer = list->AddComponent<VerticalLayoutGroup>();
    outer->childForceExpandHeight = false;
    GameObject* row = Box("row", list, {0, 0, 1, 1}, false);
    row->AddComponent<HorizontalLayoutGroup>()->childForceExpandHeight = false;  // else the row grows too
    GameObject* icon = Box("icon", row, {0, 0, 1, 1});
    icon->GetComponent<Image>()->sprite = "coin";
    // The sprite's registered size is what the icon asks for in the layout, so it has to be there
    // before the step.
    SpriteSizes::Set("coin", 40, 30);
    // A single step has to settle both levels. The list needs the row's height, which comes from
    // the icon below, and the icon needs the row's width, which comes from the list above.
    world.Step();
    // The row is as tall as its icon asks and as wide as the list; the icon fills the row's width.
    EXPECT_EQ(row->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 370, 200, 30}));
    // The icon's own 40 units of width give way to the full 200 of the row, while its height of 30
    // is kept. The row hangs from the list's top edge: 400 - 30 = 370.
    EXPECT_EQ(icon->GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 370, 200, 30}));
}

}  // namespace
