#pragma once

#include <vector>

#include "ui/interface_gallery.h"

namespace morvale {

// The gallery's views of the tutorial's seven steps, the daily-reward calendar, the tasks, the
// reward popup, the advertisement teaser and the advertisement's placeholder.
std::vector<InterfaceGallery::View> RewardGalleryViews();

}  // namespace morvale
