// Runs web requests without blocking the frame: transfers advance each time Poll is called (once a
// frame), and finish with a result on their WebRequest. http, https and file URLs only.
#pragma once

#include "engine/web/WebRequest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

struct WebSettings {
    double connectTimeoutSeconds = 10;  // 0 leaves curl's own limit (300 s)
    double timeoutSeconds = 30;  // whole transfer; 0 means none
    std::size_t maxBodyBytes = 64 * 1024 * 1024;
    std::string userAgent = "Tallowby";
};

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

class WebClient {
public:
    explicit WebClient(WebSettings settings = {});
    // Requests still in flight end as aborted ConnectionErrors, without onComplete.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> Get(std::string url);
    // Throws std::invalid_argument for a method that is not an HTTP token, or a header whose name
    // is not a token or whose value holds CR, LF or NUL (they would forge other headers).
    std::shared_ptr<WebRequest> Send(std::string method, std::string url, std::string body = {},
                                     WebHeaders headers = {});
    // A GET whose body goes to a temporary file beside downloadPath, renamed over it only on
    // success, so a failed download never replaces a good file.
    std::shared_ptr<WebRequest> Download(std::string url, std::filesystem::path downloadPath);

    // Advances every transfer without waiting and finishes the ones that ended, calling onComplete
    // for each. Requests refused before any transfer (URL not allowed) also finish here.
    void Poll();
    // Ends the request now as a ConnectionError ("aborted") and calls onComplete; no-op when done.
    void Abort(const std::shared_ptr<WebRequest>& request);
    std::size_t inFlight() const;

    const WebSettings& settings() const { return settings_; }

    // Called once for every request that finishes, after its result is set.
    std::function<void(const WebRequest&)> onComplete;

private:
    struct Transfer;
    struct Multi;

    std::shared_ptr<WebRequest> Start(std::string method, std::string url, std::string body, WebHeaders headers,
                                      std::filesystem::path downloadPath);
    void Finish(Transfer& transfer, int curlCode);
    void FailLater(const std::shared_ptr<WebRequest>& request, WebResult result, std::string error);

    WebSettings settings_;
    std::unique_ptr<Multi> multi_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> refused_;  // refused before any transfer, finished by Poll
    bool polling_ = false;
};

} // namespace engine
