#include "data/special_ability_data.h"

namespace morvale {

SpecialAbilityData::SpecialAbilityData(const SpecialAbilityData& other)
    : id(other.id),
      category(other.category),
      type(other.type),
      title(other.title),
      description(other.description),
      duration(other.duration),
      cooldown(other.cooldown),
      modifier(other.modifier),
      icon(other.icon),
      boltStart(other.boltStart),
      boltStep(other.boltStep),
      dropsStart(other.dropsStart),
      dropsStep(other.dropsStep),
      _building(other._building) {}

SpecialAbilityData& SpecialAbilityData::operator=(const SpecialAbilityData& other) {
    if (this != &other) {
        *this = SpecialAbilityData(other);
    }
    return *this;
}

}  // namespace morvale
