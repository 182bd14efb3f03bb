#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

#include "platform/component_kind.h"
#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/selectable.h"

namespace morvale::platform::ui {
namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& rect) {
    if (!clip) {
        return rect;
    }
    const float x = std::max(clip->x, rect.x);
    const float y = std::max(clip->y, rect.y);
    const float xMax = std::min(clip->xMax(), rect.xMax());
    const float yMax = std::min(clip->yMax(), rect.yMax());
    return Rect{x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
}

// The layout controllers among an object's components, found in one pass; whether each is
// enabled is asked when it is called.
class Controllers {
  public:
    Controllers() = default;
    explicit Controllers(const GameObject& object) {
        for (const auto& component : object.components()) {
            if (IsComponentKind<LayoutController>(*component)) {
                if (auto* controller = dynamic_cast<LayoutController*>(component.get())) {
                    Add(*component, *controller);
                }
            }
        }
    }
    bool empty() const { return _count == 0; }

    template <class F>
    void ForEachEnabled(F f) const {
        for (size_t i = 0; i < _count; ++i) {
            if (_entries[i].component->enabled()) {
                f(*_entries[i].controller);
            }
        }
        for (const Entry& entry : _more) {
            if (entry.component->enabled()) {
                f(*entry.controller);
            }
        }
    }

  private:
    struct Entry {
        const Component* component = nullptr;
        LayoutController* controller = nullptr;
    };
    void Add(const Component& component, LayoutController& controller) {
        if (_count < _entries.size()) {
            _entries[_count++] = {&component, &controller};
        } else {
            _more.push_back({&component, &controller});
        }
    }
    // An element rarely has more than one controller; more than two take the heap.
    std::array<Entry, 2> _entries;
    size_t _count = 0;
    std::vector<Entry> _more;
};

// Adds the object's canvas group to what it inherits, shows it to the visitor and returns what
// its children inherit (the clip of a scroll list). A scroll list is a layout controller: an
// element known to have none has none.
template <class OnElement>
Canvas::Inherited InheritedAt(GameObject& object, const Rect& rect, Canvas::Inherited inherited,
                              OnElement& visitor, bool mayScroll) {
    if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    visitor(object, rect, inherited);
    if (mayScroll && object.GetComponent<ScrollList>() != nullptr) {
        inherited.clip = Intersect(inherited.clip, rect);
    }
    return inherited;
}

// Lays out an element and then its children, in draw order. With `visitor` it also visits
// each element as Canvas::Visit does, as soon as the element's rectangle is final: layout only
// ever moves an element's own rectangle and the settings of those it contains, so what the
// visitor sees is what a visit after the whole layout would see.
template <class OnElement>
void LayoutNode(GameObject& object, const Rect& parent, float parentScale, Canvas::Inherited inherited,
                OnElement* visitor) {
    Rect rect = parent;
    float scale = parentScale;
    // Most elements have no controller, which the object's own lookup answers without a pass.
    const bool controlled = object.GetComponent<LayoutController>() != nullptr;
    if (RectTransform* transform = object.GetComponent<RectTransform>()) {
        const Controllers controllers = controlled ? Controllers(object) : Controllers();
        if (!controllers.empty()) {
            controllers.ForEachEnabled(
                [transform](LayoutController& controller) { controller.Prepare(*transform); });
        }
        rect = transform->Compute(parent, parentScale);
        scale = transform->scale();
        if (!controllers.empty()) {
            controllers.ForEachEnabled(
                [transform](LayoutController& controller) { controller.Arrange(*transform); });
        }
    }
    if constexpr (!std::is_same_v<OnElement, std::nullptr_t>) {
        inherited = InheritedAt(object, rect, inherited, *visitor, controlled);
    }
    for (GameObject* child : object.children()) {
        if (child->activeSelf()) {
            LayoutNode(*child, rect, scale, inherited, visitor);
        }
    }
}

template <class OnElement>
void VisitNode(GameObject& object, const Rect& parent, Canvas::Inherited inherited, OnElement& visitor) {
    Rect rect = parent;
    if (const RectTransform* transform = object.GetComponent<RectTransform>()) {
        rect = transform->rect();
    }
    inherited = InheritedAt(object, rect, inherited, visitor, true);
    for (GameObject* child : object.children()) {
        if (child->activeSelf()) {
            VisitNode(*child, rect, inherited, visitor);
        }
    }
}

}  // namespace

void Canvas::SetScreenSize(float width, float height) {
    _screen = {std::max(width, 1.0f), std::max(height, 1.0f)};
}

void Canvas::SetUserScale(float scale) {
    _userScale = scale == scale ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

float Canvas::scaleFactor() const {
    return std::min(_screen.x / kReferenceWidth, _screen.y / kReferenceHeight) * _userScale;
}

Rect Canvas::rootRect() const {
    const float scale = scaleFactor();
    return {0.0f, 0.0f, _screen.x / scale, _screen.y / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    const float scale = scaleFactor();
    return {screen.x / scale, screen.y / scale};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    const float scale = scaleFactor();
    return {canvas.x * scale, canvas.y * scale};
}

template <class OnElement>
void Canvas::LayOut(OnElement* visitor) {
    GameObject* root = gameObject();
    if (root == nullptr) {
        return;
    }
    const Rect full = rootRect();
    if (RectTransform* own = root->GetComponent<RectTransform>()) {
        own->Stretch();
    }
    LayoutNode(*root, full, 1.0f, Inherited{}, visitor);
}

void Canvas::UpdateLayout() {
    LayOut<std::nullptr_t>(nullptr);
}

Graphic* Canvas::RaycastGraphic(const GameObject& object) {
    for (const auto& component : object.components()) {
        auto* graphic =
            IsComponentKind<Graphic>(*component) ? static_cast<Graphic*>(component.get()) : nullptr;
        if (graphic != nullptr && graphic->enabled() && graphic->raycastTarget) {
            return graphic;
        }
    }
    return nullptr;
}

namespace {

// Keeps the last element visited at the point that takes the pointer there: the topmost.
struct PointTest {
    Canvas::Hit& hit;

    void operator()(GameObject& object, const Rect& rect, const Canvas::Inherited& inherited) const {
        if (!inherited.blocksRaycasts || (inherited.clip && !inherited.clip->Contains(hit.canvasPoint))) {
            return;
        }
        if (!rect.Contains(hit.canvasPoint)) {
            return;
        }
        if (Graphic* graphic = Canvas::RaycastGraphic(object)) {
            hit.graphic = graphic;
        }
    }
};

}  // namespace

Canvas::Hit Canvas::Raycast(Vector2 screen) const {
    Hit hit;
    hit.canvasPoint = ScreenToCanvas(screen);
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        return hit;
    }
    PointTest test{hit};
    VisitNode(*gameObject(), rootRect(), Inherited{}, test);
    CompleteHit(hit);
    return hit;
}

Canvas::Hit Canvas::LayOutAndRaycast(Vector2 screen) {
    Hit hit;
    hit.canvasPoint = ScreenToCanvas(screen);
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        UpdateLayout();
        return hit;
    }
    PointTest test{hit};
    LayOut(&test);
    CompleteHit(hit);
    return hit;
}

namespace {

// Lists the elements visited that take the pointer, in draw order.
struct TargetList {
    std::vector<Canvas::Target>& targets;

    void operator()(GameObject& object, const Rect& rect, const Canvas::Inherited& inherited) const {
        if (!inherited.blocksRaycasts) {
            return;
        }
        if (Graphic* graphic = Canvas::RaycastGraphic(object)) {
            targets.push_back({graphic, rect, inherited.clip});
        }
    }
};

}  // namespace

std::vector<Canvas::Target> Canvas::RaycastTargets() const {
    std::vector<Target> targets;
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        return targets;
    }
    TargetList list{targets};
    VisitNode(*gameObject(), rootRect(), Inherited{}, list);
    return targets;
}

std::vector<Canvas::Target> Canvas::LayOutAndListTargets() {
    std::vector<Target> targets;
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        UpdateLayout();
        return targets;
    }
    TargetList list{targets};
    LayOut(&list);
    return targets;
}

namespace {

// The targets, and every element with a selectable.
struct TargetAndPressableList {
    TargetList targets;
    std::vector<Canvas::Pressable>& pressables;

    void operator()(GameObject& object, const Rect& rect, const Canvas::Inherited& inherited) const {
        targets(object, rect, inherited);
        if (auto* selectable = object.GetComponent<Selectable>()) {
            pressables.push_back({&object, selectable, rect});
        }
    }
};

}  // namespace

std::vector<Canvas::Target> Canvas::LayOutAndListTargets(std::vector<Pressable>& pressables) {
    std::vector<Target> targets;
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        UpdateLayout();
        return targets;
    }
    TargetAndPressableList list{{targets}, pressables};
    LayOut(&list);
    return targets;
}

Canvas::Hit Canvas::Raycast(Vector2 screen, const std::vector<Target>& targets) const {
    Hit hit;
    hit.canvasPoint = ScreenToCanvas(screen);
    // The last drawn at the point is the topmost there.
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
        if ((!target->clip || target->clip->Contains(hit.canvasPoint)) &&
            target->rect.Contains(hit.canvasPoint)) {
            hit.graphic = target->graphic;
            break;
        }
    }
    CompleteHit(hit);
    return hit;
}

void Canvas::CompleteHit(Hit& hit) const {
    if (hit.graphic == nullptr) {
        return;
    }
    bool selectableFound = false;
    for (GameObject* object = hit.graphic->gameObject(); object != nullptr; object = object->parent()) {
        if (!selectableFound) {
            if (auto* selectable = object->GetComponent<Selectable>();
                selectable != nullptr && selectable->enabled()) {
                // The first selectable up the tree takes the press, or swallows it when disabled.
                selectableFound = true;
                hit.selectable = selectable->IsInteractable() ? selectable : nullptr;
            }
        }
        if (hit.scroll == nullptr) {
            hit.scroll = object->GetComponent<ScrollList>();
        }
        if (object == gameObject()) {
            break;
        }
    }
}

void Canvas::Visit(const Visitor& visitor) const {
    if (gameObject() != nullptr) {
        VisitNode(*gameObject(), rootRect(), Inherited{}, visitor);
    }
}

namespace {

// The enabled canvases in the order they were enabled; the pointer asks for them many times a
// frame, so they are kept rather than searched for.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

}  // namespace

void Canvas::OnEnable() {
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

std::vector<Canvas*> Canvas::AllTopmostFirst() {
    std::vector<Canvas*> canvases(EnabledCanvases().rbegin(), EnabledCanvases().rend());
    // Later canvases of equal order lie on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return canvases;
}

}  // namespace morvale::platform::ui
