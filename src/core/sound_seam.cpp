#include "core/sound_seam.h"

namespace morvale {

void SoundSeam::PlaySoundClip(std::string_view id) {
    (void)id;
}

}  // namespace morvale
