#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <memory>

namespace morvale::platform {

// libcurl, opened at run time by the first request rather than linked: a run that sends nothing
// (headless, no data server, --check-data) never loads it nor the TLS, Kerberos and LDAP
// libraries it pulls in. The functions the HTTP client calls, found by name in the library.
class CurlLibrary {
  public:
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    ~CurlLibrary();

    // The system's libcurl, opened and started on the first call; null from then on when none is
    // installed (the network is unavailable then, as on a machine without a connection).
    static const CurlLibrary* System();
    // The first of the named libraries that opens and has every function; null when none does.
    static std::unique_ptr<CurlLibrary> Open(std::initializer_list<const char*> names);

    CURLcode (*globalInit)(long flags) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL* easy) = nullptr;
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode code) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy) = nullptr;
    CURLMcode (*multiPerform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* queued) = nullptr;
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd extra[], unsigned int extraCount, int timeoutMs,
                           int* ready) = nullptr;

  private:
    explicit CurlLibrary(void* handle) : _handle(handle) {}
    bool FindFunctions();

    void* _handle = nullptr;
};

}  // namespace morvale::platform
