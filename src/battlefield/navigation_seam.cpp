/*
 * The rescan body is empty, so calling it changes nothing.
 */
#include "battlefield/navigation_seam.h"

namespace morvale {

void NavigationSeam::RescanAll() {}

}  // namespace morvale
