// Web requests for game code: started through the current runtime's client, completed by the
// frame loop (before sequences resume), awaited from a sequence with `co_await Await(request)`.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "engine/sequence/Sequence.h"
#include "engine/web/WebClient.h"

namespace engine {

class WebService : public Service {
public:
    explicit WebService(WebSettings settings = {});
    void OnPoll() override { client.Poll(); }
    WebClient client;
};

class Web {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    // The body goes to `file` only when the whole transfer succeeded.
    static std::shared_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& file);
};

// Waits until the request has finished, whatever its result.
detail::WaitAwaiter Await(std::shared_ptr<WebRequest> request);

}  // namespace engine
