/*
 * Shows bolts earned at a place in the world. Setup stores the amount as text even when it is
 * zero, but only a positive amount floats a number, sends off a reward flight and shows the
 * object, which a coroutine hides again after kLifetime.
 */
#include "combat/coin_indicator.h"

#include "combat/floating_number.h"
#include "core/misc.h"
#include "core/reward_flights.h"
#include "platform/game_object.h"
#include "platform/wait.h"

namespace morvale {

void CoinIndicator::Setup(platform::Vector3 position, float bolts) {
    gameObject()->SetPosition(position);
    textBolts = Misc::ToMoney(bolts, false);
    // A delivery of drops alone earns no bolts: no "+0" floats up.
    if (!(bolts > 0.0f)) {
        return;
    }
    if (auto* number = gameObject()->GetComponent<FloatingNumber>()) {
        number->Show(position, bolts, FloatingNumber::Style::Bolts);
    }
    RewardFlights::Push(position, RewardFlights::Kind::Bolts);
    gameObject()->SetActive(true);
    StartCoroutine(HideLater());
}

platform::Routine CoinIndicator::HideLater() {
    co_await platform::WaitForSeconds(kLifetime);
    gameObject()->SetActive(false);
}

}  // namespace morvale
