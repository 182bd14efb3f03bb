#pragma once

#include <vector>

#include "data/game_statistics.h"
#include "ui/interface_gallery.h"

namespace morvale {

// The gallery's views of the statistics popup, one per measure over this run and one over all
// time, and the run's summary in the game-over popup; all drawn from made-up statistics, the
// player's own are put back afterwards (and never written over).
std::vector<InterfaceGallery::View> StatisticsGalleryViews();

// Made-up statistics of a few runs, the same every time.
GameStatistics SampleStatistics();

}  // namespace morvale
