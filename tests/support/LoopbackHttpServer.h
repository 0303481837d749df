// A tiny HTTP server on 127.0.0.1 for tests: answers GET requests from a table of paths, one connection
// at a time, and counts the requests per path. Unknown paths get 404.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackHttpServer {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    /// "http://127.0.0.1:<port>"
    std::string base() const;
    void Serve(const std::string& path, std::string body, int status = 200);
    /// Answers the path with a redirect to `location`.
    void ServeRedirect(const std::string& path, const std::string& location, int status = 302);
    int RequestCount(const std::string& path);

private:
    void Run();
    void Handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> routes_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> locations_;
    std::thread thread_;
};

} // namespace testsupport
