// One web request, in flight or finished: what was asked, how it ended, and the bytes received.
// Made by WebClient, which fills it in as the transfer goes; the owner only reads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class WebResult {
    InProgress,
    Success,              // 2xx or 3xx, or a file URL that was read
    ConnectionError,      // no answer: refused, unresolved, timed out, aborted, URL not allowed
    ProtocolError,        // the server answered with a status of 400 or more (body kept)
    DataProcessingError,  // the answer could not be taken: too large, undecodable, not storable
};

const char* ToString(WebResult result);

class WebRequest {
public:
    // Only WebClient can make the key, so every request that exists is one the client drives.
    class Key {
        friend class WebClient;
        Key() = default;
    };
    WebRequest(Key, std::string method, std::string url, std::filesystem::path downloadPath);

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    bool isDone() const { return result_ != WebResult::InProgress; }
    WebResult result() const { return result_; }
    // The HTTP status of the last response; 0 for file URLs and when nothing was answered.
    long responseCode() const { return responseCode_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    // The body received (the error page of a ProtocolError too). Empty when it went to downloadPath.
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::string_view text() const;
    // 0 to 1 while the size is known, 0 while it is not, 1 once successfully done.
    float downloadProgress() const { return downloadProgress_; }
    // Where a successful body is stored; empty for a request kept in memory.
    const std::filesystem::path& downloadPath() const { return downloadPath_; }

private:
    friend class WebClient;

    std::string method_;
    std::string url_;
    std::filesystem::path downloadPath_;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::vector<std::uint8_t> data_;
    float downloadProgress_ = 0.0f;
};

} // namespace engine
