#include "core/animation_hash.h"

namespace morvale {
namespace {

// Two names with one id would make one parameter drive another's animation.
constexpr bool IdsAreDistinct() {
    for (std::size_t i = 0; i < AnimationHash::all.size(); ++i) {
        for (std::size_t j = i + 1; j < AnimationHash::all.size(); ++j) {
            if (AnimationHash::all[i].id == AnimationHash::all[j].id ||
                AnimationHash::all[i].name == AnimationHash::all[j].name) {
                return false;
            }
        }
    }
    return true;
}
static_assert(IdsAreDistinct(), "two animator parameters share a name or an id");

}  // namespace
}  // namespace morvale
