#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/ui_types.h"
#include "platform/vector.h"

namespace morvale::platform {
class SpriteRenderer;
}

namespace morvale {

// A number that pops up where something happened, rises and fades, then hides itself (back to
// the pool): the damage of a hit over an enemy or a building, the bolts of a kill. Its figures
// are glyph sprites on child objects made by the template, so showing one costs no text
// rendering and nothing is allocated. Looks only: it draws no random numbers.
class FloatingNumber : public platform::Component {
  public:
    enum class Style : int32_t {
        Hit,          // a tower's hit on an enemy: white
        Critical,     // a critical hit: larger, orange-red, with the critical mark beside it
        BuildingHit,  // an enemy's hit on one of our buildings: pale red, smaller
        Bolts,        // bolts earned: gold, with a plus
    };

    static constexpr size_t kGlyphs = 7;
    // At most this many numbers float at once: a new one beyond takes over the oldest, so a
    // storm of hits costs the frame no more than this.
    static constexpr size_t kMostShown = 16;
    // A figure's size in world units at the normal style's size (its art is 22 x 30).
    static constexpr platform::Vector2 kGlyphSize{0.22f, 0.30f};
    static constexpr float kLifetime = 0.8f;
    static constexpr float kRise = 0.45f;
    // World units between the centres of neighbouring figures.
    static constexpr float kAdvance = 0.14f;
    // World units from the centre of the first figure to the centre of the icon.
    static constexpr float kIconGap = 0.21f;
    static constexpr float kIconSize = 0.22f;

    // The glyph sprites (set by the template): the ten figures, the plus and the thousands mark.
    std::array<std::string, 10> digitSprites;
    std::string plusSprite;
    std::string thousandsSprite;
    // The figures' renderers, left to right, and an optional icon left of them, shown for a
    // critical hit (its mark). Bolts need none: their coin flies to the wallet.
    std::array<platform::Ref<platform::SpriteRenderer>, kGlyphs> glyphs;
    platform::Ref<platform::SpriteRenderer> icon;

    // Shows `amount` (rounded; thousands as "K" from 100000 up) at the position in the style.
    void Show(platform::Vector3 position, float amount, Style style);
    // A pooled damage number (template "DamageNumber"); nothing without a pool. Past
    // kMostShown at once, the oldest one shown is taken over.
    static void ShowDamage(platform::Vector3 position, float amount, Style style);

    // The characters shown for an amount: figures, '+' and 'K'; at most kGlyphs of them.
    static size_t Compose(float amount, bool plus, std::array<char, kGlyphs>& out);
    static platform::ui::Color ColorOf(Style style);

    void Update() override;

  private:
    void Apply(float alpha, float pop);

    platform::Vector3 _start;
    float _age = 0;
    float _size = 1;
    platform::ui::Color _color;
    size_t _count = 0;
    bool _iconShown = false;
    // Which showing this is, counted over every number.
    uint64_t _serial = 0;
};

}  // namespace morvale
