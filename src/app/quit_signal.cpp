#include "app/quit_signal.h"

#include <csignal>

namespace morvale {
namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnQuitSignal(int) {
    gReceived = 1;
}

}  // namespace

void QuitSignal::Install() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}

bool QuitSignal::Received() {
    return gReceived != 0;
}

}  // namespace morvale
