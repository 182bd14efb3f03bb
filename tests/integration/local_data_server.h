#pragma once

#include "integration/test_http_server.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace morvale::testing_support {

// A data server on 127.0.0.1 for the start-up and statistics tests. Each base URL
// ("http://127.0.0.1:port/<mode>/") behaves its own way for "settings.php": a document set in
// `documents` under the mode is sent as it is, "hang" never answers (until the server stops),
// any other mode gets a 404. "stats.php" under every mode answers "ok" and is recorded.
class LocalDataServer {
  public:
    LocalDataServer() {
        // One request per connection: a kept-alive connection would hold up stopping the server.
        _http.server.set_keep_alive_max_count(1);
        _http.server.Get(R"(/(\w+)/settings\.php)",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             std::string mode = req.matches[1];
                             std::unique_lock lock(_http.mutex());
                             _settingsRequests.push_back(req.target);
                             if (mode == "hang") {
                                 _http.WaitForStop(lock);
                                 return;
                             }
                             auto document = documents.find(mode);
                             if (document == documents.end()) {
                                 res.status = 404;
                                 return;
                             }
                             res.set_content(document->second, "application/json");
                         });
        _http.server.Get(R"(/(\w+)/stats\.php)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_http.mutex());
            _statsRequests.push_back(req.target);
            res.set_content("ok", "text/plain");
        });
        _http.Start();
        port = _http.port;
    }
    LocalDataServer(const LocalDataServer&) = delete;
    LocalDataServer& operator=(const LocalDataServer&) = delete;

    std::string Base(const std::string& mode) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + mode + "/";
    }
    // The request targets (path and query) received so far.
    std::vector<std::string> SettingsRequests() {
        std::lock_guard lock(_http.mutex());
        return _settingsRequests;
    }
    std::vector<std::string> StatsRequests() {
        std::lock_guard lock(_http.mutex());
        return _statsRequests;
    }

    // Set before the requests are made.
    std::map<std::string, std::string> documents;
    int port = 0;

  private:
    std::vector<std::string> _settingsRequests;
    std::vector<std::string> _statsRequests;
    // Last: it stops the server thread, whose routes use the members above, before they go.
    TestHttpServer _http;
};

// A base URL on 127.0.0.1 where nothing listens: connections are refused.
inline std::string RefusingBase() {
    return "http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/";
}

}  // namespace morvale::testing_support
