#pragma once

#include "platform/http_request.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace morvale::platform {

class CurlLibrary;

struct HttpGetOptions {
    // The game awaits this request (the game-data document): while it runs the headless loop
    // paces its frames to wall time, so the time-out means seconds, not frames.
    // Left false for reports nobody waits for.
    bool awaited = false;
    // A longer answer fails the request instead of being cut short.
    std::size_t maxResponseBytes = std::size_t{1} << 20;
};

// HTTP GET on libcurl's multi interface, opened by the first request (a run that sends nothing
// never loads it; without it every request fails as on a machine offline). Requests run in the background and
// are advanced by Poll, which the client hooks into the frame loop; Poll never waits, so a request can not
// slow a frame. Only http and https are spoken, TLS peers and host names are verified, and a non-2xx answer
// counts as a failure. At most kMaxRedirects redirects are followed, and never from https to http: what was
// asked for encrypted stays encrypted.
class HttpClient {
  public:
    static constexpr int kMaxRedirects = 3;

    // With hookIntoFrames the client polls itself at the start of every frame, and moves its
    // requests on while the headless loop waits for awaited work (BackgroundWork). findCurl gives
    // the library at the first request (the system's; a test's stands in for a missing one).
    explicit HttpClient(bool hookIntoFrames = true, const CurlLibrary* (*findCurl)() = DefaultCurl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // A PEM file of the certificate authorities that later requests trust instead of the
    // system's (a server of one's own, a test); empty for the system's.
    void SetTrustedCertificates(std::string pemFile) { _trustedCertificates = std::move(pemFile); }

    // Starts a GET. timeoutSeconds covers the whole request, connect and transfer. An address
    // that is not http or https comes back already failed, before anything is opened.
    // The caller may drop the handle: the request still runs to its end.
    std::shared_ptr<const HttpRequest> Get(const std::string& url, double timeoutSeconds,
                                           HttpGetOptions options = {});

    // Advances every request and completes the finished ones; never blocks.
    void Poll();

    // For quitting: keeps the requests going, waiting on the network as needed, until all
    // have finished or maxSeconds of wall time have passed. What is left is cancelled when
    // the client is destroyed.
    void Drain(double maxSeconds);

    // Requests still under way.
    int32_t Pending() const;

  private:
    struct Transfer;

    static const CurlLibrary* DefaultCurl();
    // Opens libcurl and the multi handle on the first request; false when there is no libcurl.
    bool OpenCurl();
    // Waits on the requests' sockets until the time at most, then advances them; false when
    // there is no request to wait for.
    bool WaitForNetwork(std::chrono::steady_clock::time_point until);
    void Complete(Transfer& transfer, int curlCode);

    const CurlLibrary* (*_findCurl)();
    const CurlLibrary* _curl = nullptr;
    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    int32_t _hookId = 0;
    int32_t _waiterId = 0;
    std::string _trustedCertificates;
};

}  // namespace morvale::platform
