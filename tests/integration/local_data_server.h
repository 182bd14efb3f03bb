#pragma once

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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
        _server.set_keep_alive_max_count(1);
        _server.Get(R"(/(\w+)/settings\.php)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string mode = req.matches[1];
            std::unique_lock lock(_mutex);
            _settingsRequests.push_back(req.target);
            if (mode == "hang") {
                _released.wait_for(lock, std::chrono::seconds(30), [this] { return _stopping; });
                return;
            }
            auto document = documents.find(mode);
            if (document == documents.end()) {
                res.status = 404;
                return;
            }
            res.set_content(document->second, "application/json");
        });
        _server.Get(R"(/(\w+)/stats\.php)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(_mutex);
            _statsRequests.push_back(req.target);
            res.set_content("ok", "text/plain");
        });
        port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~LocalDataServer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        _server.stop();
        _thread.join();
    }
    LocalDataServer(const LocalDataServer&) = delete;
    LocalDataServer& operator=(const LocalDataServer&) = delete;

    std::string Base(const std::string& mode) const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + mode + "/";
    }
    // The request targets (path and query) received so far.
    std::vector<std::string> SettingsRequests() {
        std::lock_guard lock(_mutex);
        return _settingsRequests;
    }
    std::vector<std::string> StatsRequests() {
        std::lock_guard lock(_mutex);
        return _statsRequests;
    }

    // Set before the requests are made.
    std::map<std::string, std::string> documents;
    int port = 0;

  private:
    httplib::Server _server;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::vector<std::string> _settingsRequests;
    std::vector<std::string> _statsRequests;
};

// A base URL on 127.0.0.1 where nothing listens: connections are refused.
inline std::string RefusingBase() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

}  // namespace morvale::testing_support
