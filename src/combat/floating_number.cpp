#include "combat/floating_number.h"

#include <algorithm>
#include <cmath>

#include "combat/object_pool_manager.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/time.h"

namespace morvale {

namespace {

// Neighbouring numbers shown one after another lean to alternate sides, so a stream of hits on
// one enemy does not stack into one unreadable figure.
constexpr float kLean[] = {0.0f, 0.12f, -0.1f, 0.06f, -0.14f};

size_t gShown = 0;
uint64_t gSerial = 0;

}  // namespace

size_t FloatingNumber::Compose(float amount, bool plus, std::array<char, kGlyphs>& out) {
    long long value = std::max(0LL, std::llround(static_cast<double>(std::max(amount, 0.0f))));
    bool thousands = false;
    if (value >= 100000) {
        value /= 1000;
        thousands = true;
    }
    // The figures, last first.
    std::array<char, kGlyphs> figures{};
    size_t n = 0;
    const size_t room = kGlyphs - (plus ? 1 : 0) - (thousands ? 1 : 0);
    do {
        figures[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < room);
    if (value > 0) {
        // More than fits: show the largest number that does.
        std::fill(figures.begin(), figures.begin() + static_cast<long>(n), '9');
    }
    size_t count = 0;
    if (plus) {
        out[count++] = '+';
    }
    for (size_t i = n; i > 0; --i) {
        out[count++] = figures[i - 1];
    }
    if (thousands) {
        out[count++] = 'K';
    }
    return count;
}

platform::ui::Color FloatingNumber::ColorOf(Style style) {
    switch (style) {
        case Style::Hit:
            return {0xFF, 0xFF, 0xFF, 255};
        case Style::Critical:
            return {0xF0, 0x5A, 0x28, 255};
        case Style::BuildingHit:
            return {0xFF, 0x9A, 0x8A, 255};
        case Style::Bolts:
            return {0xF2, 0xC2, 0x30, 255};
    }
    return {0xFF, 0xFF, 0xFF, 255};
}

void FloatingNumber::Show(platform::Vector3 position, float amount, Style style) {
    std::array<char, kGlyphs> text{};
    _count = Compose(amount, style == Style::Bolts, text);
    _color = ColorOf(style);
    _size = style == Style::Critical ? 1.5f : style == Style::BuildingHit ? 0.9f : 1.1f;
    const float lean = style == Style::Bolts ? 0.0f : kLean[gShown++ % std::size(kLean)];
    _start = {position.x + lean, position.y, position.z};
    _age = 0;
    _serial = ++gSerial;
    for (size_t i = 0; i < kGlyphs; ++i) {
        platform::SpriteRenderer* glyph = glyphs[i].Get();
        if (glyph == nullptr) {
            continue;
        }
        if (i >= _count) {
            glyph->color.a = 0;
            continue;
        }
        const char c = text[i];
        const std::string& sprite = c == '+'   ? plusSprite
                                    : c == 'K' ? thousandsSprite
                                               : digitSprites[c - '0'];
        if (glyph->sprite != sprite) {
            glyph->sprite = sprite;
        }
        // Drawn at a size of their own rather than scaled: the renderer then copies textures
        // made for that size, the fast way.
        glyph->size = {kGlyphSize.x * _size, kGlyphSize.y * _size};
        glyph->gameObject()->SetLocalPosition(
            {(static_cast<float>(i) - 0.5f * static_cast<float>(_count - 1)) * kAdvance * _size, 0.0f, 0.0f});
    }
    _iconShown = style == Style::Critical;
    if (platform::SpriteRenderer* mark = icon.Get()) {
        mark->size = {kIconSize * _size, kIconSize * _size};
        mark->gameObject()->SetLocalPosition(
            {(-0.5f * static_cast<float>(_count - 1) * kAdvance - kIconGap) * _size, 0.0f, 0.0f});
        mark->color.a = 0;
    }
    gameObject()->SetPosition(_start);
    Apply(1.0f, 1.4f);
    gameObject()->SetActive(true);
}

void FloatingNumber::ShowDamage(platform::Vector3 position, float amount, Style style) {
    if (!(amount > 0.0f)) {
        return;
    }
    // The numbers shown lately, the oldest at `next`, each with the serial of that showing: a
    // slot whose number has since hidden, or shows for a later slot, holds nothing any more.
    struct Slot {
        platform::Ref<FloatingNumber> number;
        uint64_t serial = 0;
    };
    static std::array<Slot, kMostShown> shown;
    static size_t next = 0;
    FloatingNumber* number = shown[next].number.Get();
    if (number == nullptr || !number->gameObject()->activeSelf() || number->_serial != shown[next].serial) {
        platform::GameObject* object = ObjectPoolManager::Instance->GetPooledObject("DamageNumber");
        number = object != nullptr ? object->GetComponent<FloatingNumber>() : nullptr;
    }
    if (number != nullptr) {
        number->Show(position, amount, style);
        shown[next] = {number, number->_serial};
        next = (next + 1) % kMostShown;
    }
}

void FloatingNumber::Apply(float alpha, float pop) {
    const auto a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    for (size_t i = 0; i < _count && i < kGlyphs; ++i) {
        if (platform::SpriteRenderer* glyph = glyphs[i].Get()) {
            glyph->color = {_color.r, _color.g, _color.b, a};
        }
    }
    if (platform::SpriteRenderer* mark = icon.Get(); mark != nullptr && _iconShown) {
        mark->color.a = a;
    }
    gameObject()->SetLocalScale({pop, pop, 1.0f});
}

void FloatingNumber::Update() {
    _age += platform::Time::deltaTime();
    if (_age >= kLifetime) {
        gameObject()->SetActive(false);
        return;
    }
    const float t = _age / kLifetime;
    // Rises fast and settles (ease-out); pops a little larger in its first tenth of a second
    // and fades over its last third.
    const float rise = kRise * (1.0f - (1.0f - t) * (1.0f - t));
    const float pop = _age < 0.1f ? 1.4f - 0.4f * (_age / 0.1f) : 1.0f;
    const float alpha = t < 0.66f ? 1.0f : (1.0f - t) / 0.34f;
    gameObject()->SetPosition({_start.x, _start.y + rise, _start.z});
    Apply(alpha, pop);
}

}  // namespace morvale
