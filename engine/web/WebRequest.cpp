/*
 * Builds a request whose result starts as InProgress, names each outcome and offers the received
 * bytes as text.
 */
#include "engine/web/WebRequest.h"

namespace engine {

const char* ToString(WebResult result) {
    switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::ProtocolError: return "ProtocolError";
    case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "Unknown";
}

WebRequest::WebRequest(Key, std::string method, std::string url, std::filesystem::path downloadPath)
    : method_(std::move(method)), url_(std::move(url)), downloadPath_(std::move(downloadPath)) {}

// The view borrows data_ without copying or adding a terminator, so it must not outlive the
// request or a change to data_.
std::string_view WebRequest::text() const {
    return std::string_view(reinterpret_cast<const char*>(data_.data()), data_.size());
}

} // namespace engine
