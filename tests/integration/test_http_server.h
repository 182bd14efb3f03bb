#pragma once

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace morvale::testing_support {

// A real HTTP server on 127.0.0.1 on a thread of its own, for the network tests. Routes are
// added to `server` before `Start`. A route that must never answer waits in `WaitForStop`,
// which the destructor releases before it stops the server, so no test hangs on teardown.
class TestHttpServer {
  public:
    TestHttpServer() = default;
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;
    ~TestHttpServer() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        server.stop();
        if (_thread.joinable()) {
            _thread.join();
        }
    }

    void Start() {
        port = server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Guards whatever the routes record; hold it (as `lock`) when calling WaitForStop.
    std::mutex& mutex() { return _mutex; }
    void WaitForStop(std::unique_lock<std::mutex>& lock) {
        _released.wait_for(lock, std::chrono::seconds(30), [this] { return _stopping; });
    }

    httplib::Server server;
    int port = 0;

  private:
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
};

// A port on 127.0.0.1 that nothing listens on: connections to it are refused.
inline int ClosedLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace morvale::testing_support
