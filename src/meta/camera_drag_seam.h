#pragma once

namespace morvale {

// How the tutorial holds the view still while it runs and lets the player drag it again when it
// is over, without knowing the camera's controller. The camera's controller (ui/pan_and_zoom)
// defines it; without a camera it does nothing.
class CameraDragSeam {
  public:
    static void Allow(bool dragEnabled);
};

}  // namespace morvale
