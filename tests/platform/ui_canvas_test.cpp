#include "platform/ui/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace morvale::platform::ui {
namespace {

// A small interface on a fresh engine: a canvas filling a 540 x 960 screen (half the reference).
class CanvasFixture : public testing::Test {
  protected:
    void SetUp() override {
        EventSystem::Reset();
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
        canvas->SetScreenSize(540.0f, 960.0f);
    }
    void TearDown() override { EventSystem::Reset(); }

    GameObject* Element(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
                        Vector2 size) {
        GameObject* object = GameObject::Create(name, parent != nullptr ? parent : canvasObject);
        object->AddComponent<RectTransform>()->Place(anchor, {0.0f, 0.0f}, position, size);
        return object;
    }
    Button* AddButton(GameObject* object, int* clicks) {
        auto* image = object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        button->targetGraphic = image;
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
    // A screen point (pixels of the 540 x 960 screen) at canvas units.
    static Vector2 Screen(float x, float y) { return {x * 0.5f, y * 0.5f}; }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

struct AnchorCase {
    Vector2 parentSize;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    Vector2 sizeDelta;
    Rect expected;
};

TEST_F(CanvasFixture, AnchorsAndPivotsPlaceElementsInTheirParent) {
    const std::vector<AnchorCase> cases = {
        // Centred fixed size.
        {{1000, 800}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 350, 200, 100}},
        {{500, 300}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {150, 100, 200, 100}},
        // Top-left corner, pivot top-left, offset into the parent.
        {{1000, 800}, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {20, 30, 200, 100}},
        // Bottom-right corner with the pivot at the element's bottom-right.
        {{1000, 800}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {790, 690, 200, 100}},
        {{400, 400}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {190, 290, 200, 100}},
        // Stretched across with an inset of 25 on each side, 80 tall at the top.
        {{1000, 800}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-50, 80}, {25, 0, 950, 80}},
        {{600, 800}, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-50, 80}, {25, 0, 550, 80}},
        // Stretched both ways: the size follows the parent.
        {{1000, 800}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 800}},
        {{300, 200}, {0.25f, 0.25f}, {0.75f, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {75, 50, 150, 100}},
    };
    for (const AnchorCase& c : cases) {
        GameObject* parent = Element("Parent", nullptr, {0, 0}, {0, 0}, c.parentSize);
        GameObject* child = GameObject::Create("Child", parent);
        auto* rect = child->AddComponent<RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.position;
        rect->sizeDelta = c.sizeDelta;
        canvas->UpdateLayout();
        const Rect& got = rect->rect();
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.parentSize.x << "x" << c.parentSize.y;
        EXPECT_FLOAT_EQ(got.y, c.expected.y);
        EXPECT_FLOAT_EQ(got.width, c.expected.width);
        EXPECT_FLOAT_EQ(got.height, c.expected.height);
        Destroy(parent);
    }
}

TEST_F(CanvasFixture, TheCanvasScalesTheReferenceResolutionToTheScreen) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rootRect(), (Rect{0, 0, 1080, 1920}));
    // A wider screen than 9:16 gives the canvas more width, never a distorted one.
    canvas->SetScreenSize(1200.0f, 1920.0f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(canvas->rootRect(), (Rect{0, 0, 1200, 1920}));
    // A larger interface: everything a quarter larger, the canvas a fifth smaller.
    canvas->SetScreenSize(1080.0f, 1920.0f);
    canvas->SetUserScale(1.25f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    EXPECT_EQ(canvas->rootRect(), (Rect{0, 0, 864, 1536}));
    canvas->SetUserScale(100.0f);
    EXPECT_FLOAT_EQ(canvas->userScale(), 2.0f);
}

TEST_F(CanvasFixture, ScaleShrinksAnElementAndItsChildrenAboutItsPivot) {
    GameObject* popup = Element("Popup", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    popup->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    GameObject* close = Element("Close", popup, {1, 0}, {-100, 0}, {100, 100});
    popup->SetLocalScale({0.5f, 0.5f, 1.0f});
    canvas->UpdateLayout();
    EXPECT_EQ(popup->GetComponent<RectTransform>()->rect(), (Rect{440, 860, 200, 200}));
    EXPECT_EQ(close->GetComponent<RectTransform>()->rect(), (Rect{590, 860, 50, 50}));
}

TEST_F(CanvasFixture, HitTestPicksTheTopmostInteractableElementAndLetsTheRestThrough) {
    int under = 0;
    int over = 0;
    int disabled = 0;
    // A full-width bottom bar with a button, a popup panel lying over part of it, a button on
    // the popup, and a disabled button on the popup.
    GameObject* bar = Element("Bar", nullptr, {0, 1}, {0, -300}, {1080, 300});
    bar->AddComponent<Image>();
    GameObject* barButton = Element("BarButton", bar, {0, 0}, {0, 0}, {400, 300});
    AddButton(barButton, &under);
    GameObject* popup = Element("Popup", nullptr, {0, 0}, {100, 1500}, {800, 300});
    popup->AddComponent<Image>();
    GameObject* ok = Element("Ok", popup, {0, 0}, {0, 0}, {200, 100});
    AddButton(ok, &over);
    GameObject* off = Element("Off", popup, {0, 0}, {300, 0}, {200, 100});
    AddButton(off, &disabled)->interactable = false;
    // A label lying over the button does not take the tap from it.
    GameObject* caption = Element("Caption", ok, {0, 0}, {0, 0}, {200, 100});
    caption->AddComponent<Label>()->SetText("OK");
    canvas->UpdateLayout();

    struct Case {
        Vector2 canvasPoint;
        Selectable* interactable;
        bool taken;
    };
    const std::vector<Case> cases = {
        {{150, 1550}, ok->GetComponent<Button>(), true},        // the popup's button
        {{50, 1700}, barButton->GetComponent<Button>(), true},  // the bar's button beside the popup
        {{450, 1550}, nullptr, true},                           // a disabled button swallows the tap
        {{800, 1550}, nullptr, true},                           // the popup's panel takes it
        {{150, 1700}, nullptr, true},                           // ... also where it covers the bar's button
        {{1000, 1800}, nullptr, true},                          // the bar's panel takes it
        {{500, 500}, nullptr, false},                           // nothing there: it reaches the battlefield
    };
    for (const Case& c : cases) {
        const Vector2 screen = Screen(c.canvasPoint.x, c.canvasPoint.y);
        EXPECT_EQ(EventSystem::InteractableAt(screen), c.interactable)
            << c.canvasPoint.x << "," << c.canvasPoint.y;
        EXPECT_EQ(EventSystem::IsPointerOverUI(screen), c.taken) << c.canvasPoint.x << "," << c.canvasPoint.y;
    }
    EXPECT_TRUE(EventSystem::Tap(Screen(150, 1550)));
    EXPECT_TRUE(EventSystem::Tap(Screen(450, 1550)));
    EXPECT_FALSE(EventSystem::Tap(Screen(500, 500)));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(disabled, 0);
    EXPECT_EQ(under, 0);

    // A hidden popup takes nothing: the bar's button is reachable again.
    popup->SetActive(false);
    EXPECT_EQ(EventSystem::InteractableAt(Screen(150, 1650)), barButton->GetComponent<Button>());
}

TEST_F(CanvasFixture, ACanvasGroupStopsPressesOrLetsTapsThroughForAWholePopup) {
    int under = 0;
    int over = 0;
    AddButton(Element("Under", nullptr, {0, 0}, {0, 0}, {400, 400}), &under);
    GameObject* popup = Element("Popup", nullptr, {0, 0}, {0, 0}, {400, 400});
    popup->AddComponent<Image>();
    GameObject* ok = Element("Ok", popup, {0, 0}, {100, 100}, {200, 200});
    auto* okButton = AddButton(ok, &over);
    auto* group = popup->AddComponent<CanvasGroup>();

    // Closing: the popup still covers the button under it but presses nothing.
    group->interactable = false;
    EXPECT_TRUE(EventSystem::Tap(Screen(200, 200)));
    EXPECT_EQ(okButton->state(), Selectable::State::Disabled);
    EXPECT_EQ(over + under, 0);
    // Letting taps through: the button under it takes them.
    group->blocksRaycasts = false;
    EventSystem::Tap(Screen(200, 200));
    EXPECT_EQ(under, 1);
    group->interactable = true;
    group->blocksRaycasts = true;
    EventSystem::Tap(Screen(200, 200));
    EXPECT_EQ(over, 1);
}

TEST_F(CanvasFixture, AClickNeedsThePressAndTheReleaseOnTheSameButton) {
    int a = 0;
    int b = 0;
    AddButton(Element("A", nullptr, {0, 0}, {0, 0}, {200, 200}), &a);
    auto* buttonB = AddButton(Element("B", nullptr, {0, 0}, {300, 0}, {200, 200}), &b);
    EventSystem::PointerDown(Screen(100, 100));
    EventSystem::PointerMove(Screen(400, 100));
    EXPECT_FALSE(buttonB->isPressed());
    EventSystem::PointerUp(Screen(400, 100));
    EXPECT_EQ(a + b, 0);
    // The pressed look lasts while the pointer is down on the button.
    EventSystem::PointerDown(Screen(400, 100));
    EXPECT_EQ(buttonB->state(), Selectable::State::Pressed);
    EventSystem::PointerUp(Screen(400, 100));
    EXPECT_EQ(b, 1);
    EXPECT_NE(buttonB->state(), Selectable::State::Pressed);
    buttonB->interactable = false;
    EXPECT_EQ(buttonB->state(), Selectable::State::Disabled);
}

TEST_F(CanvasFixture, ContainersPlaceTheirActiveChildren) {
    GameObject* column = Element("Column", nullptr, {0, 0}, {100, 100}, {400, 0});
    auto* vertical = column->AddComponent<VerticalLayoutGroup>();
    vertical->SetPadding(10.0f);
    vertical->spacing = 5.0f;
    vertical->fitContent = true;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Element("Row", column, {0, 0}, {0, 0}, {50, 100}));
    }
    rows[1]->SetActive(false);
    GameObject* grid = Element("Grid", nullptr, {0, 0}, {0, 1000}, {650, 600});
    auto* cells = grid->AddComponent<GridLayoutGroup>();
    cells->cellSize = {200, 150};
    cells->spacing = 10.0f;
    cells->spacingY = 20.0f;
    std::vector<GameObject*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(Element("Cell", grid, {0, 0}, {0, 0}, {1, 1}));
    }
    canvas->UpdateLayout();
    EXPECT_EQ(rows[0]->GetComponent<RectTransform>()->rect(), (Rect{110, 110, 380, 100}));
    EXPECT_EQ(rows[2]->GetComponent<RectTransform>()->rect(), (Rect{110, 215, 380, 100}));
    EXPECT_FLOAT_EQ(column->GetComponent<RectTransform>()->rect().height, 225.0f);
    // Three cells of 200 with spacing 10 fit in 650: the fourth starts the second row.
    EXPECT_EQ(items[2]->GetComponent<RectTransform>()->rect(), (Rect{420, 1000, 200, 150}));
    EXPECT_EQ(items[3]->GetComponent<RectTransform>()->rect(), (Rect{0, 1170, 200, 150}));
}

TEST_F(CanvasFixture, AScrollListMovesWithTheWheelAndADragWithinItsEnds) {
    GameObject* view = Element("List", nullptr, {0, 0}, {0, 0}, {1080, 1000});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollList>();
    GameObject* content = GameObject::Create("Content", view);
    auto* contentRect = content->AddComponent<RectTransform>();
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    scroll->content = contentRect;
    int clicks = 0;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(Element("Cell", content, {0, 0}, {0, 0}, {1080, 250}));
        AddButton(cells.back(), &clicks);
    }
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 1500.0f);

    EventSystem::Wheel(Screen(500, 500), -2.0f);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 240.0f);
    EXPECT_FLOAT_EQ(cells[0]->GetComponent<RectTransform>()->rect().y, -240.0f);

    // A drag upwards by 400 moves the content with the finger and presses no cell.
    EventSystem::PointerDown(Screen(500, 800));
    EventSystem::PointerMove(Screen(500, 600));
    EventSystem::PointerMove(Screen(500, 400));
    EventSystem::PointerUp(Screen(500, 400));
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 640.0f);
    EXPECT_EQ(clicks, 0);

    EventSystem::Wheel(Screen(500, 500), -100.0f);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 1500.0f);
    canvas->UpdateLayout();
    // Cells scrolled out of the window are not hit, even where they lie over other elements.
    GameObject* below = Element("Below", nullptr, {0, 0}, {0, 1100}, {1080, 200});
    int belowClicks = 0;
    AddButton(below, &belowClicks);
    canvas->UpdateLayout();
    EventSystem::Tap(Screen(500, 1200));
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(clicks, 0);
    EventSystem::Tap(Screen(500, 900));
    EXPECT_EQ(clicks, 1);
}

// The pointer's hit test lays the canvas out and tests the point in one pass; it must find what
// a layout followed by a hit test finds, also right after changes the last layout has not seen.
TEST_F(CanvasFixture, TheOnePassHitTestFindsWhatALayoutAndAHitTestFind) {
    GameObject* view = Element("List", nullptr, {0, 0}, {40, 100}, {1000, 900});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollList>();
    GameObject* content = GameObject::Create("Content", view);
    auto* contentRect = content->AddComponent<RectTransform>();
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->fitContent = true;
    column->spacing = 20.0f;
    scroll->content = contentRect;
    int clicks = 0;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 8; ++i) {
        cells.push_back(Element("Cell", content, {0, 0}, {0, 0}, {1000, 200}));
        AddButton(cells.back(), &clicks);
    }
    GameObject* popup = Element("Popup", nullptr, {0.5f, 0.5f}, {-300, -200}, {600, 400});
    popup->AddComponent<Image>();
    auto* group = popup->AddComponent<CanvasGroup>();
    AddButton(Element("Ok", popup, {0, 0}, {50, 50}, {200, 100}), &clicks);
    // Each change is made and undone in turn before every point, so each one-pass test follows
    // a change that no layout has seen yet.
    struct Change {
        const char* what;
        std::function<void(bool)> make;
    };
    const std::vector<Change> changes = {
        {"a scroll", [scroll](bool on) { scroll->SetScrollOffset(on ? 500.0f : 0.0f); }},
        {"a hidden cell", [&cells](bool on) { cells[1]->SetActive(!on); }},
        {"a taller cell",
         [&cells](bool on) { cells[2]->GetComponent<RectTransform>()->sizeDelta.y = on ? 420.0f : 200.0f; }},
        {"a shrinking popup",
         [popup](bool on) {
             popup->SetLocalScale({on ? 0.5f : 1.0f, on ? 0.5f : 1.0f, 1.0f});
         }},
        {"a popup letting taps through", [group](bool on) { group->blocksRaycasts = !on; }},
        {"a column no longer arranged", [column](bool on) { column->SetEnabled(!on); }},
        {"a larger interface", [this](bool on) { canvas->SetUserScale(on ? 1.25f : 1.0f); }},
    };
    bool on = false;
    for (const Change& change : changes) {
        // The elements with a selectable, listed in the same pass after a change no layout has
        // seen, are those a visit after the layout finds, in its order and with its rectangles.
        change.make(true);
        std::vector<Canvas::Pressable> listed;
        canvas->LayOutAndListTargets(listed);
        std::vector<Canvas::Pressable> visited;
        canvas->Visit([&visited](GameObject& object, const Rect& rect, const Canvas::Inherited&) {
            if (auto* selectable = object.GetComponent<Selectable>()) {
                visited.push_back({&object, selectable, rect});
            }
        });
        change.make(false);
        ASSERT_EQ(listed.size(), visited.size()) << change.what;
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].object, visited[i].object) << change.what << " " << i;
            EXPECT_EQ(listed[i].selectable, visited[i].selectable) << change.what << " " << i;
            EXPECT_EQ(listed[i].rect, visited[i].rect) << change.what << " " << i;
        }
        for (float y = 0.0f; y <= 1920.0f; y += 60.0f) {
            for (float x = 0.0f; x <= 1080.0f; x += 90.0f) {
                const Vector2 screen = Screen(x, y);
                on = !on;
                change.make(on);
                const Canvas::Hit once = canvas->LayOutAndRaycast(screen);
                change.make(!on);
                const std::vector<Canvas::Target> targets = canvas->LayOutAndListTargets();
                canvas->UpdateLayout();
                const Canvas::Hit apart = canvas->Raycast(screen);
                EXPECT_EQ(canvas->Raycast(screen, targets).graphic, apart.graphic)
                    << change.what << (on ? " undone" : "") << " at " << x << "," << y;
                EXPECT_EQ(canvas->Raycast(screen, canvas->RaycastTargets()).graphic, apart.graphic);
                change.make(on);
                canvas->UpdateLayout();
                const Canvas::Hit before = canvas->Raycast(screen);
                EXPECT_EQ(once.graphic, before.graphic)
                    << change.what << (on ? "" : " undone") << " at " << x << "," << y;
                EXPECT_EQ(once.selectable, before.selectable) << change.what << " at " << x << "," << y;
                EXPECT_EQ(once.scroll, before.scroll) << change.what << " at " << x << "," << y;
            }
        }
        if (on) {
            on = false;
            change.make(false);
        }
    }
}

TEST_F(CanvasFixture, SwitchesSlidersAndDropDownsAnswerThePointer) {
    auto* toggle = Element("Switch", nullptr, {0, 0}, {0, 0}, {200, 100})->AddComponent<Toggle>();
    toggle->gameObject()->AddComponent<Image>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    toggle->SetIsOnWithoutNotify(true);
    EventSystem::Tap(Screen(100, 50));
    EventSystem::Tap(Screen(100, 50));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    GameObject* sliderObject = Element("Slider", nullptr, {0, 0}, {0, 200}, {1000, 50});
    sliderObject->AddComponent<Image>();
    auto* slider = sliderObject->AddComponent<Slider>();
    GameObject* fill = Element("Fill", sliderObject, {0, 0}, {0, 0}, {0, 0});
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->maxValue = 10.0f;
    slider->wholeNumbers = true;
    EventSystem::PointerDown(Screen(250, 220));
    EXPECT_FLOAT_EQ(slider->value(), 3.0f);
    EventSystem::PointerMove(Screen(1400, 220));
    EventSystem::PointerUp(Screen(1400, 220));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    slider->SetValueWithoutNotify(4.0f);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->rect().width, 400.0f);

    GameObject* dropObject = Element("Languages", nullptr, {0, 0}, {0, 400}, {600, 100});
    dropObject->AddComponent<Image>();
    auto* dropdown = dropObject->AddComponent<Dropdown>();
    GameObject* caption = Element("Caption", dropObject, {0, 0}, {0, 0}, {600, 100});
    dropdown->captionText = caption->AddComponent<Label>();
    dropdown->AddOptions({"English", "Deutsch", "中文"});
    // The open list is drawn in the colours its user gives it.
    dropdown->listColor = {1, 2, 3, 200};
    dropdown->chosenColor = {4, 5, 6, 100};
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener([&chosen](int index) { chosen.push_back(index); });
    EventSystem::Tap(Screen(300, 450));
    ASSERT_TRUE(dropdown->isExpanded());
    GameObject* list = GameObject::Find("Dropdown List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetComponent<Image>()->color, dropdown->listColor);
    EXPECT_EQ(list->GetChild(0)->GetComponent<Image>()->color, dropdown->chosenColor);
    EXPECT_EQ(list->GetChild(1)->GetComponent<Image>()->color, Color::Clear());
    canvas->UpdateLayout();
    // The third option lies two rows below the first, which starts under the drop-down.
    EventSystem::Tap(Screen(300, 500 + dropdown->itemHeight * 2.5f));
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(dropdown->captionText->text(), "中文");
    // A tap beside the open list closes it and chooses nothing.
    EventSystem::Tap(Screen(300, 450));
    engine.StepFrames(1);
    canvas->UpdateLayout();
    EventSystem::Tap(Screen(900, 1800));
    engine.StepFrames(1);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(CanvasFixture, ImagesShowTheirFilledShareAndKeepTheirProportions) {
    auto* bar = Element("Bar", nullptr, {0, 0}, {0, 0}, {400, 40})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.25f);
    canvas->UpdateLayout();
    const Rect rect = bar->rectTransform()->rect();
    EXPECT_EQ(bar->FilledRect(rect), (Rect{0, 0, 100, 40}));
    bar->fillOrigin = 1;
    EXPECT_EQ(bar->FilledRect(rect), (Rect{300, 0, 100, 40}));
    bar->fillMethod = Image::FillMethod::Vertical;
    bar->fillOrigin = 0;
    EXPECT_EQ(bar->FilledRect(rect), (Rect{0, 30, 400, 10}));
    bar->fillMethod = Image::FillMethod::Radial360;
    EXPECT_FLOAT_EQ(bar->RadialSweep(), 90.0f);
    // A health of 0 out of 0 shows an empty bar, not a broken one.
    bar->SetFillAmount(0.0f / 0.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.0f);
    bar->SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);

    // A picture keeps its proportions: a tower twice as tall as wide in a square sits centred.
    auto* picture = Element("Picture", nullptr, {0, 0}, {100, 100}, {200, 200})->AddComponent<Image>();
    canvas->UpdateLayout();
    const Rect square = picture->rectTransform()->rect();
    EXPECT_EQ(picture->AspectRect(square, 0.5f), square);
    picture->preserveAspect = true;
    EXPECT_EQ(picture->AspectRect(square, 0.5f), (Rect{150, 100, 100, 200}));
    EXPECT_EQ(picture->AspectRect(square, 2.0f), (Rect{100, 150, 200, 100}));
}

}  // namespace
}  // namespace morvale::platform::ui
