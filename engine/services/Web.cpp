/*
 * Starts web requests on the client of the current runtime's WebService. OnPoll drives that
 * client, a finished request is traced through onComplete, and a sequence waits by testing the
 * request's done flag.
 */
#include "engine/services/Web.h"

#include "engine/core/Runtime.h"

namespace engine {

namespace {
const char* ResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress: return "in_progress";
        case WebResult::Success: return "success";
        case WebResult::ConnectionError: return "connection_error";
        case WebResult::ProtocolError: return "protocol_error";
        case WebResult::DataProcessingError: return "data_processing_error";
    }
    // Reached for a value outside the listed results, so the trace still gets a name.
    return "unknown";
}

// Query strings can carry keys and identifiers; the trace keeps scheme, host and path only.
std::string WithoutQuery(const std::string& url) {
    auto q = url.find_first_of("?#");
    return q == std::string::npos ? url : url.substr(0, q);
}
}  // namespace

WebService::WebService(WebSettings settings) : client(std::move(settings)) {
    client.onComplete = [](const WebRequest& r) {
        // Completion may arrive when no runtime is current; the trace entry is then skipped.
        if (auto* rt = Runtime::CurrentOrNull())
            rt->GetTrace().Write("web", {{"method", r.method()},
                                         {"url", WithoutQuery(r.url())},
                                         {"result", ResultName(r.result())},
                                         {"code", r.responseCode()},
                                         {"bytes", r.data().size()}});
    };
}

std::shared_ptr<WebRequest> Web::Get(const std::string& url) { return Runtime::Current().Get<WebService>().client.Get(url); }

std::shared_ptr<WebRequest> Web::Download(const std::string& url, const std::filesystem::path& file) {
    return Runtime::Current().Get<WebService>().client.Download(url, file);
}

// The condition owns a share of the request, so the caller may drop its own pointer while waiting.
// A null request counts as done, so the wait ends.
detail::WaitAwaiter Await(std::shared_ptr<WebRequest> request) {
    return Until([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace engine
