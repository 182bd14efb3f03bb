/*
 * Runs HTTP GETs in the background on one curl multi handle. Get checks the address, sets up a
 * Transfer and adds it to the handle; Poll moves the transfers on and passes each finished one to
 * Complete, which turns curl's result into an HttpError and finishes the caller's request. Drain
 * and the background-work waiter reach the same Poll through WaitForNetwork, which may block. Each
 * Transfer stays at one heap address from set-up to removal, because curl holds pointers into it.
 */
#include "platform/http_client.h"

#include "platform/background_work.h"
#include "platform/curl_library.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace morvale::platform {
namespace {

constexpr const char* kProtocols = "http,https";

// curl guesses a scheme for bare host names and knows many more than the two we speak;
// decide before handing it anything.
bool StartsWithScheme(std::string_view url, std::string_view prefix) {
    // std::equal reads as many characters of the url as the prefix has, so a shorter url must be
    // turned away first.
    if (url.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
        return a == static_cast<char>(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    });
}

bool HasHttpScheme(std::string_view url) {
    return StartsWithScheme(url, "http://") || StartsWithScheme(url, "https://");
}

long ToTimeoutMs(double seconds) {
    // Zero would mean "no time-out" to curl; every request here has one.
    if (!(seconds > 0.0)) {
        return 1;
    }
    // Rounded up, so 0.0004 s becomes 1 ms and not 0. Values beyond LONG_MAX are capped before the
    // cast, which would be undefined for them.
    double ms = std::ceil(seconds * 1000.0);
    return ms >= static_cast<double>(LONG_MAX) ? LONG_MAX : std::max(1L, static_cast<long>(ms));
}

struct EasyDeleter {
    const CurlLibrary* curl = nullptr;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};

}  // namespace

struct HttpClient::Transfer {
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::shared_ptr<HttpRequest> request;
    std::optional<BackgroundWork::Scope> awaited;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // True while the easy handle is in the multi handle. The destructor removes only such handles,
    // and Poll erases the transfers where it is false.
    bool attached = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        // Compares with the room left, which can't wrap because the body never outgrows maxBytes.
        // With a limit of 10 and 8 bytes held, 2 more are taken and 3 are refused.
        if (bytes > self->maxBytes - self->body.size()) {
            // Returning less than was offered makes curl abort the transfer.
            self->tooLarge = true;
            return 0;
        }
        self->body.append(data, bytes);
        return bytes;
    }
};

HttpClient::HttpClient(bool hookIntoFrames, const CurlLibrary* (*findCurl)()) : _findCurl(findCurl) {
    if (hookIntoFrames) {
        // Both callbacks capture this, so the destructor has to take them out again before the
        // client goes.
        _hookId = FrameHooks::Add([this] { Poll(); });
        _waiterId = BackgroundWork::AddWaiter(
            [this](BackgroundWork::Clock::time_point until) { return WaitForNetwork(until); });
    }
}

HttpClient::~HttpClient() {
    if (_hookId != 0) {
        FrameHooks::Remove(_hookId);
        BackgroundWork::RemoveWaiter(_waiterId);
    }
    for (auto& transfer : _transfers) {
        // curl wants an easy handle out of the multi handle before it is cleaned up, and the multi
        // handle cleaned up last; hence the order down to multiCleanup.
        if (transfer->attached) {
            _curl->multiRemoveHandle(_multi, transfer->easy.get());
        }
        transfer->request->Finish(HttpError::Cancelled, 0, {}, "cancelled");
    }
    _transfers.clear();
    if (_multi != nullptr) {
        _curl->multiCleanup(_multi);
    }
}

// Failures before the hand-over to curl come back as a request that is already finished, never as
// null. Once a Transfer exists, such a return drops it, and its deleter frees the easy handle.
std::shared_ptr<const HttpRequest> HttpClient::Get(const std::string& url, double timeoutSeconds,
                                                   HttpGetOptions options) {
    auto request = std::make_shared<HttpRequest>();
    if (!HasHttpScheme(url)) {
        request->Finish(HttpError::UnsupportedScheme, 0, {}, "only http and https addresses are fetched");
        return request;
    }

    if (!OpenCurl()) {
        request->Finish(HttpError::ConnectFailed, 0, {},
                        "the network is unavailable: libcurl is not installed");
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = std::unique_ptr<CURL, EasyDeleter>(_curl->easyInit(), {_curl});
    transfer->request = request;
    transfer->maxBytes = options.maxResponseBytes;
    CURL* easy = transfer->easy.get();
    if (easy == nullptr || _multi == nullptr) {
        request->Finish(HttpError::Failed, 0, {}, "could not create a transfer");
        return request;
    }

    bool ok = true;
    // One failed option leaves ok false for good, so a single check after the last covers them
    // all.
    auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(_curl->easySetopt(easy, CURLOPT_URL, url.c_str()));
    set(_curl->easySetopt(easy, CURLOPT_HTTPGET, 1L));
    set(_curl->easySetopt(easy, CURLOPT_PROTOCOLS_STR, kProtocols));
    // A redirect may leave http for https, never the other way.
    set(_curl->easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                          StartsWithScheme(url, "https://") ? "https" : kProtocols));
    set(_curl->easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(_curl->easySetopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects)));
    // The directory path is cleared as well, since curl would otherwise look there for authorities
    // besides the file.
    if (!_trustedCertificates.empty()) {
        set(_curl->easySetopt(easy, CURLOPT_CAINFO, _trustedCertificates.c_str()));
        set(_curl->easySetopt(easy, CURLOPT_CAPATH, nullptr));
    }
    set(_curl->easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L));
    set(_curl->easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L));
    // Signals are the game's; curl must not use them for its own time-outs.
    set(_curl->easySetopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(_curl->easySetopt(easy, CURLOPT_TIMEOUT_MS, ToTimeoutMs(timeoutSeconds)));
    // Refuses an announced over-size body before any of it arrives; the write callback
    // catches the bodies that come without a length.
    set(_curl->easySetopt(
        easy, CURLOPT_MAXFILESIZE_LARGE,
        static_cast<curl_off_t>(std::min<std::size_t>(
            options.maxResponseBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())))));
    set(_curl->easySetopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write));
    set(_curl->easySetopt(easy, CURLOPT_WRITEDATA, transfer.get()));
    set(_curl->easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer));
    set(_curl->easySetopt(easy, CURLOPT_PRIVATE, static_cast<void*>(transfer.get())));
    set(_curl->easySetopt(easy, CURLOPT_USERAGENT, "Morvale/" MORVALE_VERSION));
    if (!ok || _curl->multiAddHandle(_multi, easy) != CURLM_OK) {
        request->Finish(HttpError::Failed, 0, {}, "could not set up the transfer");
        return request;
    }
    transfer->attached = true;
    if (options.awaited) {
        transfer->awaited.emplace();
    }
    _transfers.push_back(std::move(transfer));
    return request;
}

void HttpClient::Poll() {
    // Also keeps curl from being called before the first request has opened it.
    if (_transfers.empty()) {
        return;
    }
    int running = 0;
    _curl->multiPerform(_multi, &running);

    int queued = 0;
    while (CURLMsg* message = _curl->multiInfoRead(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        char* privateData = nullptr;
        _curl->easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        if (privateData != nullptr) {
            // The result is passed by value because Complete removes the easy handle, after which
            // curl's message may no longer be read.
            Complete(*reinterpret_cast<Transfer*>(privateData), message->data.result);
        }
    }
    // Erased after the loop, since Complete still works with the Transfer and its easy handle
    // until it returns.
    std::erase_if(_transfers, [](const std::unique_ptr<Transfer>& t) { return !t->attached; });
}

void HttpClient::Complete(Transfer& transfer, int curlCode) {
    CURL* easy = transfer.easy.get();
    long status = 0;
    _curl->easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    _curl->multiRemoveHandle(_multi, easy);
    transfer.attached = false;
    transfer.awaited.reset();

    auto code = static_cast<CURLcode>(curlCode);
    std::string message = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : _curl->easyStrerror(code);
    HttpError error = HttpError::None;
    // Tested first: a body cut off by Write ends with curl's write error, which would otherwise
    // count as Failed.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        error = HttpError::TooLarge;
        message = "the answer is larger than " + std::to_string(transfer.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        error = HttpError::TimedOut;
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
               code == CURLE_COULDNT_RESOLVE_PROXY) {
        error = HttpError::ConnectFailed;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        // A redirect to a scheme that is not allowed ends here, such as one from https to http.
        error = HttpError::UnsupportedScheme;
    } else if (code != CURLE_OK) {
        error = HttpError::Failed;
    } else if (status < 200 || status > 299) {
        error = HttpError::BadStatus;
        message = "the server answered " + std::to_string(status);
    } else {
        message.clear();
    }

    std::string text;
    // The body of a bad status is kept, so the caller can read what the server said; after other
    // errors it may be partial and is dropped.
    if (error == HttpError::None || error == HttpError::BadStatus) {
        text = std::move(transfer.body);
    }
    transfer.request->Finish(error, static_cast<int32_t>(status), std::move(text), std::move(message));
}

void HttpClient::Drain(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(std::max(0.0, maxSeconds)));
    Poll();
    for (Clock::time_point now = Clock::now(); !_transfers.empty() && now < deadline; now = Clock::now()) {
        // Short slices so a request finishing inside curl's wait is completed promptly.
        WaitForNetwork(std::min(deadline, now + std::chrono::milliseconds(50)));
    }
}

bool HttpClient::WaitForNetwork(std::chrono::steady_clock::time_point until) {
    if (_transfers.empty()) {
        return false;
    }
    // Rounded up, so 0.3 ms left waits up to 1 ms instead of returning at once over and over; a
    // time already past becomes 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    _curl->multiPoll(_multi, nullptr, 0, static_cast<int>(std::clamp<int64_t>(left.count(), 0, INT_MAX)),
                     nullptr);
    Poll();
    return true;
}

const CurlLibrary* HttpClient::DefaultCurl() {
    return CurlLibrary::System();
}

bool HttpClient::OpenCurl() {
    if (_multi != nullptr) {
        return true;
    }
    // Nothing is remembered when this gives null, so the next request asks again.
    _curl = _findCurl();
    if (_curl == nullptr) {
        return false;
    }
    _multi = _curl->multiInit();
    return true;
}

int32_t HttpClient::Pending() const {
    return static_cast<int32_t>(_transfers.size());
}

}  // namespace morvale::platform
