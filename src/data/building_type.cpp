/*
 * Maps each building type to a fixed name.
 */
#include "data/building_type.h"

namespace morvale {

std::string_view ToString(BuildingType type) {
    switch (type) {
        case BuildingType::Tower:
            return "Tower";
        case BuildingType::Hut:
            return "Hut";
        case BuildingType::Wall:
            return "Wall";
        case BuildingType::None:
            // Leaves the switch, so None and a value outside the enumeration both end as "None".
            break;
    }
    return "None";
}

}  // namespace morvale
