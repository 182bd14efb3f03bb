#pragma once

namespace morvale {

// The battlefield's calls into path-finding: the walkable graph is recomputed after the map
// grows and when walls fall.
class NavigationSeam {
  public:
    static void RescanAll();
};

}  // namespace morvale
