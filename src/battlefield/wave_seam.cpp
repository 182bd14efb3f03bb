/*
 * Holds a non-owning pointer to the wave last installed, which must uninstall itself before it
 * dies; without one, no wave is active and the number is the save's, or 0 without a save.
 */
#include "battlefield/wave_seam.h"

#include "data/data_manager.h"

namespace morvale {

namespace {
WaveSeam* installed = nullptr;
}

void WaveSeam::Install(WaveSeam* wave) {
    installed = wave;
}

void WaveSeam::Uninstall(WaveSeam* wave) {
    if (installed == wave) {
        installed = nullptr;
    }
}

WaveSeam* WaveSeam::Current() {
    return installed;
}

bool WaveSeam::WaveActive() {
    return installed != nullptr && installed->IsWaveActive();
}

int32_t WaveSeam::WaveNumber() {
    if (installed != nullptr) {
        return installed->Wave();
    }
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wave : 0;
}

}  // namespace morvale
