#include "data/upgrade_data.h"

namespace morvale {

UpgradeData::UpgradeData(const UpgradeData& other)
    : id(other.id),
      category(other.category),
      icon(other.icon),
      title(other.title),
      currency(other.currency),
      boltStart(other.boltStart),
      boltStep(other.boltStep),
      dropsStart(other.dropsStart),
      dropsStep(other.dropsStep),
      badgesStart(other.badgesStart),
      badgesStep(other.badgesStep),
      start(other.start),
      step(other.step),
      max(other.max),
      _building(other._building) {}

UpgradeData& UpgradeData::operator=(const UpgradeData& other) {
    if (this != &other) {
        *this = UpgradeData(other);
    }
    return *this;
}

}  // namespace morvale
