/*
 * Maps a tower type to fixed text, capitalised in ToString and lower case in
 * SpecialisationCategory. Neither switch has a default, and a value outside the enumeration falls
 * through to the text for Normal.
 */
#include "data/tower_types.h"

namespace morvale {

std::string_view ToString(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper:
            return "Sniper";
        case TowerTypes::Gunner:
            return "Gunner";
        case TowerTypes::Bomber:
            return "Bomber";
        case TowerTypes::Normal:
            break;
    }
    return "Normal";
}

std::string_view SpecialisationCategory(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper:
            return "sniper";
        case TowerTypes::Gunner:
            return "gunner";
        case TowerTypes::Bomber:
            return "bomber";
        case TowerTypes::Normal:
            break;
    }
    return "normal";
}

}  // namespace morvale
