// A small HTTP/1.1 server on 127.0.0.1 for tests: routes, slow answers and hit counts set by the
// test, served from its own thread until the server is destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct LoopbackHttpRequest {
    std::string method;
    std::string target;  // as sent, query included
    std::string path;    // target without the query
    HttpHeaders headers;
    std::string body;

    // First header of that name (case-insensitive), empty when absent.
    std::string Header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    // Listens on an ephemeral port; throws std::runtime_error when the socket cannot be set up.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Answers requests for path (query ignored) with this status, body and headers. Content-Length
    // is added unless headers has one; "Transfer-Encoding: chunked" in headers sends the body in
    // chunks. Unknown paths get 404.
    void Route(const std::string& path, int status, std::string body, HttpHeaders headers = {});
    // Waits this long before answering path (the wait ends early when the server stops).
    void Delay(const std::string& path, double seconds);

    // Requests received for path, answered or not.
    int Hits(const std::string& path) const;
    std::optional<LoopbackHttpRequest> LastRequest(const std::string& path) const;

    std::uint16_t port() const { return port_; }
    std::string Url(const std::string& path) const;
    // A URL on a loopback port that is bound but never listens, so connecting is refused.
    std::string RefusedUrl(const std::string& path = "/") const;

private:
    struct Answer {
        int status = 404;
        std::string body = "no route";
        HttpHeaders headers;
        double delaySeconds = 0.0;
    };

    void AcceptLoop();
    void Serve(int client);
    Answer AnswerFor(const LoopbackHttpRequest& request);
    bool SleepUnlessStopped(double seconds) const;

    int listener_ = -1;
    int refused_ = -1;
    std::uint16_t port_ = 0;
    std::uint16_t refusedPort_ = 0;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    std::map<std::string, Answer> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, LoopbackHttpRequest> lastRequests_;

    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void ReapFinishedWorkers();

    std::vector<Worker> workers_;  // touched by the acceptor thread only, then by the destructor
    std::thread acceptor_;
};

} // namespace engine::testing
