/*
 * Places the mark of a critical hit, shows it and lets a coroutine hide it again five seconds
 * later.
 */
#include "combat/critical_indicator.h"

#include "platform/game_object.h"
#include "platform/wait.h"

namespace morvale {

void CriticalIndicator::Setup(platform::Vector3 position) {
    gameObject()->SetPosition(position);
    gameObject()->SetActive(true);
    StartCoroutine(Hide());
}

platform::Routine CriticalIndicator::Hide() {
    co_await platform::WaitForSeconds(5.0f);
    gameObject()->SetActive(false);
}

}  // namespace morvale
