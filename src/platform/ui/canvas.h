#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform::ui {

class Graphic;
class RectTransform;
class ScrollList;
class Selectable;

// The root of an interface: its children's rectangles are laid out in a canvas of the reference
// resolution 1080 x 1920, scaled uniformly to the screen (the play area) so that the shorter side
// fits; a screen that is relatively wider or taller gives the canvas more room on that side.
//
// Draw order is tree order: a parent before its children, earlier siblings before later ones,
// so the last element drawn at a point is the topmost there. Canvases stack by `sortingOrder`.
class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    int sortingOrder = 0;
    // The player's interface size: 1 fits the reference canvas to the screen, 1.25 draws
    // everything a quarter larger (the canvas then holds less). Kept within 0.5 and 2.
    void SetUserScale(float scale);
    float userScale() const { return _userScale; }

    // The play area in screen pixels; headless it keeps the reference size.
    void SetScreenSize(float width, float height);
    Vector2 screenSize() const { return _screen; }
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The whole canvas in canvas units.
    Rect rootRect() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;

    // Computes every active element's rectangle; containers place their children first.
    void UpdateLayout();

    struct Hit {
        // The topmost element that takes the pointer at the point; none lets the tap through.
        Graphic* graphic = nullptr;
        // The interactable element that a press there presses (the graphic's own or that of a
        // parent); none when the topmost element is a plain panel or a disabled button.
        Selectable* selectable = nullptr;
        // The scroll list the point lies in, for drags and the wheel.
        ScrollList* scroll = nullptr;
        Vector2 canvasPoint;
        explicit operator bool() const { return graphic != nullptr; }
    };
    // Hit test of a screen point against the canvas as last laid out.
    Hit Raycast(Vector2 screen) const;
    // UpdateLayout and then Raycast, in one pass over the canvas.
    Hit LayOutAndRaycast(Vector2 screen);

    // The elements that take the pointer, in draw order, each with its rectangle and clip: one
    // pass over the canvas as last laid out, which many hit tests can share while nothing changes.
    struct Target {
        Graphic* graphic = nullptr;
        Rect rect;
        std::optional<Rect> clip;
    };
    std::vector<Target> RaycastTargets() const;
    // UpdateLayout and then RaycastTargets, in one pass over the canvas.
    std::vector<Target> LayOutAndListTargets();
    // An element that has a selectable, with its rectangle as laid out.
    struct Pressable {
        GameObject* object = nullptr;
        Selectable* selectable = nullptr;
        Rect rect;
    };
    // LayOutAndListTargets, also listing every element with a selectable in draw order (the order
    // and rectangles Visit would give), in the same pass.
    std::vector<Target> LayOutAndListTargets(std::vector<Pressable>& pressables);
    // The same hit test as Raycast, against targets this canvas gave.
    Hit Raycast(Vector2 screen, const std::vector<Target>& targets) const;

    // What an element inherits from above it: the clip rectangle of the scroll lists it lies in
    // (none when it is not clipped) and the settings of its canvas groups.
    struct Inherited {
        std::optional<Rect> clip;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    // Visits every active element in draw order with its rectangle.
    using Visitor = std::function<void(GameObject& object, const Rect& rect, const Inherited& inherited)>;
    void Visit(const Visitor& visitor) const;

    // The canvases of the scene that are active, topmost first.
    static std::vector<Canvas*> AllTopmostFirst();

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled graphic of the object that takes the pointer, if any.
    static Graphic* RaycastGraphic(const GameObject& object);

  private:
    // Lays the canvas out; with a visitor, visits every element too, as Visit would after.
    template <class OnElement>
    void LayOut(OnElement* visitor);
    // Fills in the selectable and the scroll list above the hit graphic.
    void CompleteHit(Hit& hit) const;

    Vector2 _screen{kReferenceWidth, kReferenceHeight};
    float _userScale = 1.0f;
};

}  // namespace morvale::platform::ui
