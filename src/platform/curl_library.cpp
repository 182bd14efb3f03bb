#include "platform/curl_library.h"

#include <dlfcn.h>

namespace morvale::platform {
namespace {

// Debian's two builds of the same interface: against OpenSSL, and against GnuTLS.
constexpr std::initializer_list<const char*> kSystemNames = {"libcurl.so.4", "libcurl-gnutls.so.4"};

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace

CurlLibrary::~CurlLibrary() {
    if (_handle != nullptr) {
        dlclose(_handle);
    }
}

const CurlLibrary* CurlLibrary::System() {
    // Once opened, the system's libcurl stays loaded until the process ends. Closed at exit, it
    // and the TLS libraries under it would leave the thread storage they handed out behind for
    // whatever runs after them (the sanitizers' leak check at exit trips over it), and libcurl is
    // not made to be unloaded while a thread of the process may still hold one of its handles.
    static const CurlLibrary* const library = [] {
        std::unique_ptr<CurlLibrary> opened = Open(kSystemNames);
        if (opened && opened->globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            opened.reset();
        }
        return opened.release();
    }();
    return library;
}

std::unique_ptr<CurlLibrary> CurlLibrary::Open(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            continue;
        }
        std::unique_ptr<CurlLibrary> library(new CurlLibrary(handle));
        if (library->FindFunctions()) {
            return library;
        }
    }
    return nullptr;
}

bool CurlLibrary::FindFunctions() {
    return Find(_handle, "curl_global_init", globalInit) && Find(_handle, "curl_easy_init", easyInit) &&
           Find(_handle, "curl_easy_cleanup", easyCleanup) && Find(_handle, "curl_easy_setopt", easySetopt) &&
           Find(_handle, "curl_easy_getinfo", easyGetinfo) &&
           Find(_handle, "curl_easy_strerror", easyStrerror) && Find(_handle, "curl_multi_init", multiInit) &&
           Find(_handle, "curl_multi_cleanup", multiCleanup) &&
           Find(_handle, "curl_multi_add_handle", multiAddHandle) &&
           Find(_handle, "curl_multi_remove_handle", multiRemoveHandle) &&
           Find(_handle, "curl_multi_perform", multiPerform) &&
           Find(_handle, "curl_multi_info_read", multiInfoRead) &&
           Find(_handle, "curl_multi_poll", multiPoll);
}

}  // namespace morvale::platform
