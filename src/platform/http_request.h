#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace morvale::platform {

// Why a request failed. The game only asks whether it succeeded; the reason serves tests
// and anyone looking at a request in a debugger.
enum class HttpError {
    None = 0,
    TimedOut = 1,           // the whole request (connect and transfer) ran past its time-out
    ConnectFailed = 2,      // the host could not be resolved or refused the connection
    BadStatus = 3,          // the server answered with a status outside 200-299
    TooLarge = 4,           // the answer was longer than the request's size cap
    UnsupportedScheme = 5,  // the address, or a redirect, was not http or https
    Cancelled = 6,          // the client was destroyed while the request was under way
    Failed = 7,             // any other transport or TLS failure
};

// One GET request, shared between the client that runs it and the game that polls it.
// Everything here is read and written on the main thread only.
class HttpRequest {
  public:
    bool isDone() const { return _done; }
    // Done, with a 2xx status and the whole body received.
    bool succeeded() const { return _done && _error == HttpError::None; }
    // The HTTP status of the last answer, 0 when none arrived.
    int32_t statusCode() const { return _statusCode; }
    // The body. Kept for a non-2xx answer; empty for every other failure.
    const std::string& text() const { return _text; }
    HttpError error() const { return _error; }
    // A short human-readable cause of a failure, empty on success.
    const std::string& errorMessage() const { return _errorMessage; }

  private:
    friend class HttpClient;

    void Finish(HttpError error, int32_t statusCode, std::string text, std::string errorMessage) {
        _done = true;
        _error = error;
        _statusCode = statusCode;
        _text = std::move(text);
        _errorMessage = std::move(errorMessage);
    }

    bool _done = false;
    HttpError _error = HttpError::None;
    int32_t _statusCode = 0;
    std::string _text;
    std::string _errorMessage;
};

}  // namespace morvale::platform
