#include "platform/ui/canvas.h"

#include <algorithm>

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

template <class F>
void ForEachController(GameObject& object, F f) {
    for (const auto& component : object.components()) {
        if (component->enabled() && IsComponentKind<LayoutController>(*component)) {
            if (auto* controller = dynamic_cast<LayoutController*>(component.get())) {
                f(*controller);
            }
        }
    }
}

bool HasController(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (IsComponentKind<LayoutController>(*component)) {
            return true;
        }
    }
    return false;
}

void LayoutNode(GameObject& object, const Rect& parent, float parentScale) {
    Rect rect = parent;
    float scale = parentScale;
    if (RectTransform* transform = object.GetComponent<RectTransform>()) {
        const bool controlled = HasController(object);
        if (controlled) {
            ForEachController(object,
                              [transform](LayoutController& controller) { controller.Prepare(*transform); });
        }
        rect = transform->Compute(parent, parentScale);
        scale = transform->scale();
        if (controlled) {
            ForEachController(object,
                              [transform](LayoutController& controller) { controller.Arrange(*transform); });
        }
    }
    for (GameObject* child : object.children()) {
        if (child->activeSelf()) {
            LayoutNode(*child, rect, scale);
        }
    }
}

void VisitNode(GameObject& object, const Rect& parent, Canvas::Inherited inherited,
               const Canvas::Visitor& visitor) {
    Rect rect = parent;
    if (const RectTransform* transform = object.GetComponent<RectTransform>()) {
        rect = transform->rect();
    }
    if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }
    visitor(object, rect, inherited);
    if (object.GetComponent<ScrollList>() != nullptr) {
        inherited.clip = Intersect(inherited.clip, rect);
    }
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

void Canvas::UpdateLayout() {
    GameObject* root = gameObject();
    if (root == nullptr) {
        return;
    }
    const Rect full = rootRect();
    if (RectTransform* own = root->GetComponent<RectTransform>()) {
        own->Stretch();
    }
    LayoutNode(*root, full, 1.0f);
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

Canvas::Hit Canvas::Raycast(Vector2 screen) const {
    Hit hit;
    hit.canvasPoint = ScreenToCanvas(screen);
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        return hit;
    }
    Visit([&hit](GameObject& object, const Rect& rect, const Inherited& inherited) {
        if (!inherited.blocksRaycasts || (inherited.clip && !inherited.clip->Contains(hit.canvasPoint))) {
            return;
        }
        if (!rect.Contains(hit.canvasPoint)) {
            return;
        }
        if (Graphic* graphic = RaycastGraphic(object)) {
            hit.graphic = graphic;
        }
    });
    CompleteHit(hit);
    return hit;
}

std::vector<Canvas::Target> Canvas::RaycastTargets() const {
    std::vector<Target> targets;
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy()) {
        return targets;
    }
    Visit([&targets](GameObject& object, const Rect& rect, const Inherited& inherited) {
        if (!inherited.blocksRaycasts) {
            return;
        }
        if (Graphic* graphic = RaycastGraphic(object)) {
            targets.push_back({graphic, rect, inherited.clip});
        }
    });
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
