#pragma once

#include <cstdint>
#include <vector>

#include "battlefield/wave_seam.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine_handle.h"

namespace morvale {

// The battle rhythm. Between waves it prepares the next wave from the game data; the wave
// button starts it: the level is snapshotted, the wave's enemy groups spawn one after another
// at the top of the battle area and their deaths are counted. When the last one has died the
// wave ends (after the boss bomber's nuke on the waves that bring it): the counter advances,
// walls come back and are granted, one drop is paid, the next wave is prepared and the game is
// saved. It also declares the game over. A single instance of the game scene.
class WaveManager : public platform::Component, public WaveSeam {
  public:
    static platform::Ref<WaveManager> Instance;

    // Walls granted at the end of the last finished wave.
    int32_t WallsGained = 0;
    int32_t _wallsDestroyedInWave = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void PrepareWave();
    void StartWave();
    void OnEnemyDied();
    void FinishWave();
    void GainWalls(int32_t currentWaveNumber);
    void FindLowestY();
    void GameOver() override;
    // Reloads the game scene, which rebuilds the level from the snapshot taken when the wave
    // started; the game-over popup's button calls it.
    void Restart();
    // Whether the wave with this 0-based index ends with the boss bomber: the waves whose entry
    // in the game data's list is 1, and every wave beyond the list.
    static bool SpawnBossBomber(int32_t wave);

    // The number of waves finished so far, also the 0-based index of the wave prepared or running.
    int32_t Wave() const override;
    int32_t NextWave() const { return Wave() + 1; }
    int32_t WallsRemaining() const;
    bool IsWaveActive() const override { return _isWaveActive; }
    void WallDestroyedInWave() override { ++_wallsDestroyedInWave; }
    bool IsGameOver() const { return _gameOver; }
    float LowestY() const { return _lowestY; }
    float RewardNextWave() const { return _rewardNextWave; }
    int32_t EnemiesToKill() const { return _enemiesToKill; }
    int32_t EnemiesInWave() const { return _enemiesInWave; }
    const std::vector<std::vector<float>>& WaveData() const { return _waveData; }
    // The wave has ended and waits for its 2 s or the bomber.
    bool IsFinishing() const { return _finishing; }

  private:
    platform::Routine SpawnWave();
    platform::Routine AnnounceLoadedData();
    platform::Routine WaitAndFinishWave();
    void OnDataLoaded();
    void OnNukeDone();

    float _lowestY = -5.5f;
    bool _isWaveActive = false;
    bool _gameOver = false;
    bool _finishing = false;
    int32_t _enemiesToKill = 0;
    int32_t _enemiesInWave = 0;
    float _rewardNextWave = 0;
    std::vector<std::vector<float>> _waveData;
    platform::RoutineHandle _spawnRoutine;
};

}  // namespace morvale
