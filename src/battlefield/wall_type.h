#pragma once

#include <cstdint>

namespace morvale {

// The label of a wall piece; the piece is chosen by its connection flags, not by this.
enum class WallType : int32_t {
    Wall4 = 0,
    Wall3_Top = 1,
    Wall3_Right = 2,
    Wall3_Left = 3,
    Wall3_Bottom = 4,
    Wall2_Vertical = 5,
    Wall2_Horizontal = 6,
    Wall2_Top_Right = 7,
    Wall2_Top_Left = 8,
    Wall2_Bottom_Right = 9,
    Wall2_Bottom_Left = 10,
};

}  // namespace morvale
