#include "app/quit_signal.h"

#include <signal.h>

#include <csignal>

namespace morvale {
namespace {

volatile std::sig_atomic_t gReceived = 0;

extern "C" void OnQuitSignal(int) {
    gReceived = 1;
}

}  // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted waits resume; the loops look at the flag once a frame.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A mask inherited from whoever started us must not hold the signals back: one sent while we
    // started is delivered now, to the handler.
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGINT);
    sigaddset(&quit, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

bool QuitSignal::Received() {
    return gReceived != 0;
}

}  // namespace morvale
