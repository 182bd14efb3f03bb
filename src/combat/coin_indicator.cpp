#include "combat/coin_indicator.h"

#include "core/misc.h"
#include "platform/game_object.h"
#include "platform/wait.h"

namespace morvale {

void CoinIndicator::Setup(platform::Vector3 position, float bolts) {
    gameObject()->SetPosition(position);
    textBolts = Misc::ToMoney(bolts, false);
    gameObject()->SetActive(true);
    StartCoroutine(HideLater());
}

platform::Routine CoinIndicator::HideLater() {
    co_await platform::WaitForSeconds(kLifetime);
    gameObject()->SetActive(false);
}

}  // namespace morvale
