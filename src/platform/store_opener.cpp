/*
 * Records each requested address for the whole process, then passes it to the opener if one is
 * set.
 */
#include "platform/store_opener.h"

namespace morvale::platform {
namespace {

// A static inside a function is built on first use, whatever order files are initialised in.
StoreOpener::Opener& CurrentOpener() {
    static StoreOpener::Opener opener;
    return opener;
}

std::vector<std::string>& Opened() {
    static std::vector<std::string> addresses;
    return addresses;
}

}  // namespace

void StoreOpener::Open(std::string_view address) {
    Opened().emplace_back(address);
    if (CurrentOpener()) {
        CurrentOpener()(std::string(address));
    }
}

void StoreOpener::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

const std::vector<std::string>& StoreOpener::opened() {
    return Opened();
}

void StoreOpener::Reset() {
    Opened().clear();
}

}  // namespace morvale::platform
