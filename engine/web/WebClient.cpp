/*
 * Runs http, https and file transfers on one curl multi handle, without waiting for the network.
 * Get, Send and Download all go through Start, which checks the request, sets up a curl handle and
 * puts a Transfer in transfers_, or parks a refusal in refused_. The owner must keep calling Poll:
 * it moves the data, has Finish turn curl's outcome into a result, drops the Transfer and calls
 * onComplete. The caller holds the shared WebRequest, while the Transfer owns the curl handle and
 * the temporary file. Neither list is locked, so a client belongs to one thread at a time.
 */
#include "engine/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kAborted = "request aborted";
constexpr long kMaxRedirects = 10;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Global setup has to come before other curl use; call_once lets several clients share a single
// run of it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// RFC 9110 token: what a method or a header name may be made of.
bool IsToken(std::string_view text) {
    // all_of is true for an empty range, so empty text needs its own refusal.
    if (text.empty()) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    });
}

bool IsHeaderValue(std::string_view text) {
    // A CR or LF would end the header line and begin another, and a NUL would cut the C string
    // handed to curl. The explicit length 3 keeps the NUL in the search set.
    return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The URL's scheme in lower case; empty when the URL does not start with one.
std::string SchemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) {
            return {};
        }
        // Setting bit 0x20 lowers an ASCII letter: 'H' (0x48) becomes 'h' (0x68).
        scheme.push_back(static_cast<char>(letter ? (c | 0x20) : c));
    }
    return scheme;
}

// Curl codes that mean an answer arrived but could not be made sense of.
bool IsUndecodable(CURLcode code) {
    return code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WEIRD_SERVER_REPLY;
}

// Rounds to the nearest millisecond, so 0.25 s gives 250. Zero and negative settings give 0, which
// for curl's total timeout means no limit.
long Milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0; }

} // namespace

// Owns the multi handle. Easy handles have to be taken out of it before it is cleaned up, which
// ~WebClient does.
struct WebClient::Multi {
    Multi() : handle(curl_multi_init()) {
        if (handle == nullptr) {
            throw std::runtime_error("cannot create the web transfer pool");
        }
    }
    ~Multi() { curl_multi_cleanup(handle); }
    Multi(const Multi&) = delete;
    Multi& operator=(const Multi&) = delete;

    CURLM* handle;
};

// What one request needs until it has finished. Curl keeps raw pointers to this object, its body
// and its errorBuffer, so it cannot be copied and lives behind a unique_ptr, whose target stays
// put when transfers_ grows.
struct WebClient::Transfer {
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // A transfer that ends without a successful rename takes its temporary file with it.
    ~Transfer() {
        if (fd >= 0) {
            ::close(fd);
        }
        if (!temporaryPath.empty()) {
            ::unlink(temporaryPath.c_str());
        }
    }

    // Curl calls this for each piece of the body, with the Transfer set as CURLOPT_WRITEDATA in
    // `user`. Returning anything but the full length fails the transfer with a general write
    // error; overCap and writeError tell Finish which case it was.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        Transfer& transfer = *static_cast<Transfer*>(user);
        std::size_t length = size * count;
        // received never exceeds cap, so the subtraction cannot wrap, whereas adding length to
        // received could. With a cap of 100 and 90 received, 10 more bytes fit and 11 are refused.
        if (length > transfer.cap - transfer.received) {
            // Returning a short count makes curl stop the transfer at once.
            transfer.overCap = true;
            return 0;
        }
        if (!transfer.sinkChosen) {
            // An error page must not end up in the file the caller wants the content in.
            transfer.sinkChosen = true;
            // The status is known by the time the first body bytes arrive. A 404 page therefore
            // goes to the request's memory even for a download, while a file URL, whose status is
            // 0, goes to the file.
            long status = 0;
            curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
            transfer.toFile = transfer.fd >= 0 && status < 400;
        }
        if (transfer.toFile) {
            const char* cursor = data;
            std::size_t left = length;
            while (left > 0) {
                // write may take fewer bytes than asked, so the loop goes on from where it
                // stopped; a call interrupted by a signal is simply repeated.
                ssize_t written = ::write(transfer.fd, cursor, left);
                if (written < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    transfer.writeError = std::strerror(errno);
                    return 0;
                }
                cursor += written;
                left -= static_cast<std::size_t>(written);
            }
        } else {
            auto& bytes = transfer.request->data_;
            bytes.insert(bytes.end(), reinterpret_cast<std::uint8_t*>(data), reinterpret_cast<std::uint8_t*>(data) + length);
        }
        transfer.received += length;
        // Stays -1 when the length is not known, and progress then does not move until Finish. The
        // announced length counts bytes as sent but received counts them after decoding, so 1000
        // announced may unpack to 3000; hence the limit of 1.
        curl_off_t expected = -1;
        curl_easy_getinfo(transfer.easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
        if (expected > 0) {
            transfer.request->downloadProgress_ =
                std::min(1.0f, static_cast<float>(static_cast<double>(transfer.received) / static_cast<double>(expected)));
        }
        return length;
    }

    std::shared_ptr<WebRequest> request;
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    std::string body;
    bool isFileUrl = false;
    std::size_t cap = 0;
    std::size_t received = 0;
    bool overCap = false;
    bool sinkChosen = false;
    bool toFile = false;
    // -1 when there is no download file or when Finish has already closed it.
    int fd = -1;
    // Names the file the destructor must delete; empty when there is nothing to delete.
    std::string temporaryPath;
    std::string writeError;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    WebResult pendingResult = WebResult::InProgress;  // for requests refused before any transfer
    std::string pendingError;
};

WebClient::WebClient(WebSettings settings) : settings_(std::move(settings)) {
    InitCurlOnce();
    multi_ = std::make_unique<Multi>();
}

WebClient::~WebClient() {
    // Each easy handle leaves the multi handle before clear() destroys it, and both lists are
    // emptied before multi_ goes. Requests still held by callers are marked as ended, but
    // onComplete is not called for them.
    for (const auto& transfer : transfers_) {
        curl_multi_remove_handle(multi_->handle, transfer->easy.get());
        transfer->request->result_ = WebResult::ConnectionError;
        transfer->request->error_ = kAborted;
    }
    transfers_.clear();
    for (const auto& pending : refused_) {
        pending->request->result_ = WebResult::ConnectionError;
        pending->request->error_ = kAborted;
    }
    refused_.clear();
}

std::shared_ptr<WebRequest> WebClient::Get(std::string url) { return Start("GET", std::move(url), {}, {}, {}); }

std::shared_ptr<WebRequest> WebClient::Send(std::string method, std::string url, std::string body, WebHeaders headers) {
    return Start(std::move(method), std::move(url), std::move(body), std::move(headers), {});
}

std::shared_ptr<WebRequest> WebClient::Download(std::string url, std::filesystem::path downloadPath) {
    // A path such as "downloads/" has no file name and throws at once, instead of ending through
    // Poll.
    if (downloadPath.empty() || !downloadPath.has_filename()) {
        throw std::invalid_argument("download path needs a file name: '" + downloadPath.string() + "'");
    }
    return Start("GET", std::move(url), {}, {}, std::move(downloadPath));
}

void WebClient::FailLater(const std::shared_ptr<WebRequest>& request, WebResult result, std::string error) {
    // Kept apart from transfers_ but finished by Poll like any other, so callers see one path.
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    // The outcome waits here rather than in the request, so the caller does not see it before Poll
    // copies it over.
    transfer->pendingResult = result;
    transfer->pendingError = std::move(error);
    refused_.push_back(std::move(transfer));
}

// A malformed method or header throws. Problems with the URL, curl or the download file instead
// return a request that the next Poll ends with an error. On those early returns the local
// Transfer is destroyed, which frees its curl handle and deletes its temporary file.
std::shared_ptr<WebRequest> WebClient::Start(std::string method, std::string url, std::string body, WebHeaders headers,
                                             std::filesystem::path downloadPath) {
    if (!IsToken(method)) {
        throw std::invalid_argument("not an HTTP method: '" + method + "'");
    }
    for (const auto& [name, value] : headers) {
        if (!IsToken(name) || !IsHeaderValue(value)) {
            throw std::invalid_argument("invalid HTTP header '" + name + "'");
        }
    }

    // url and downloadPath are moved away here, so the code below reads them back from the
    // request; method is copied because it is still compared.
    auto request = std::make_shared<WebRequest>(WebRequest::Key{}, method, std::move(url), std::move(downloadPath));
    const std::string scheme = SchemeOf(request->url());
    if (scheme.empty()) {
        FailLater(request, WebResult::ConnectionError, "URL has no scheme");
        return request;
    }
    if (scheme != "http" && scheme != "https" && scheme != "file") {
        FailLater(request, WebResult::ConnectionError, "URL scheme not allowed: " + scheme);
        return request;
    }
    const bool isFile = scheme == "file";
    if (isFile && method != "GET" && method != "HEAD") {
        FailLater(request, WebResult::ConnectionError, "file URLs can only be read, not sent " + method);
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->isFileUrl = isFile;
    transfer->cap = settings_.maxBodyBytes;
    transfer->body = std::move(body);
    transfer->easy.reset(curl_easy_init());
    CURL* easy = transfer->easy.get();
    if (easy == nullptr) {
        FailLater(request, WebResult::ConnectionError, "cannot create a transfer");
        return request;
    }

    CURLcode setup = CURLE_OK;
    // Keeps the first failure and skips the options after it, so one check of setup covers them
    // all. curl_easy_setopt is variadic and converts nothing, so each value must already have the
    // exact type: hence 1L and the curl_off_t casts.
    auto set = [&setup, easy](CURLoption option, auto value) {
        if (setup == CURLE_OK) {
            setup = curl_easy_setopt(easy, option, value);
        }
    };
    set(CURLOPT_URL, request->url().c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(transfer.get()));
    set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_NOPROGRESS, 1L);
    // The same three schemes are checked above; curl enforces them too, and redirects may only go
    // to the web, never to a local file.
    set(CURLOPT_PROTOCOLS_STR, "http,https,file");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    set(CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings_.connectTimeoutSeconds));
    set(CURLOPT_TIMEOUT_MS, Milliseconds(settings_.timeoutSeconds));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    set(CURLOPT_USERAGENT, settings_.userAgent.c_str());
    set(CURLOPT_ACCEPT_ENCODING, "");  // every encoding curl can decode
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));

    if (method == "GET") {
        set(CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        set(CURLOPT_NOBODY, 1L);
    } else {
        // POST, PUT and PATCH announce a body even when it is empty; a DELETE sends one only if it
        // was given. Curl does not copy CURLOPT_POSTFIELDS, so the bytes must stay in
        // transfer->body until the transfer ends.
        bool sendsBody = !transfer->body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
        if (sendsBody) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
            set(CURLOPT_POSTFIELDS, transfer->body.data());
        }
        // CURLOPT_POSTFIELDS already makes curl send a POST. Other methods replace that verb: a
        // PUT is sent the same way under its own name.
        if (method != "POST" || !sendsBody) {
            set(CURLOPT_CUSTOMREQUEST, request->method().c_str());
        }
    }

    bool hasExpect = false;
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) {
        // Header names ignore case, so a caller's "expect" also keeps the default below from being
        // added.
        hasExpect = hasExpect || ::strcasecmp(name.c_str(), "Expect") == 0;
        // "Name;" is how curl is told to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        // On failure append returns null and leaves the old list intact. The result therefore goes
        // into a separate variable, and the list, which the Transfer does not own yet, is freed by
        // hand.
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            FailLater(request, WebResult::ConnectionError, "out of memory for headers");
            return request;
        }
        list = grown;
    }
    if (!hasExpect) {
        // Without this curl waits up to a second for a "100 Continue" that many servers never send.
        curl_slist* grown = curl_slist_append(list, "Expect:");
        // Failing here is tolerated: the list is unchanged and the request may only be slower.
        if (grown != nullptr) {
            list = grown;
        }
    }
    // Curl keeps just a pointer to the list, so the Transfer holds it for as long as the handle.
    transfer->headers.reset(list);
    set(CURLOPT_HTTPHEADER, transfer->headers.get());

    if (setup != CURLE_OK) {
        FailLater(request, WebResult::ConnectionError,
                  std::string("cannot set up the transfer: ") + curl_easy_strerror(setup));
        return request;
    }

    if (!request->downloadPath().empty()) {
        std::string pattern = request->downloadPath().string() + ".part-XXXXXX";
        // Replaces the XXXXXX inside pattern, which afterwards holds the real name. The file sits
        // in the target's own directory, so the later rename stays on one file system and swaps it
        // in as one step.
        transfer->fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (transfer->fd < 0) {
            FailLater(request, WebResult::DataProcessingError,
                      "cannot create a download file beside " + request->downloadPath().string() + ": " +
                          std::strerror(errno));
            return request;
        }
        transfer->temporaryPath = pattern;
        ::fchmod(transfer->fd, 0644);
    }

    // Comes after the other steps that can refuse the request, so none of them has to take the
    // handle out of the multi again.
    CURLMcode added = curl_multi_add_handle(multi_->handle, easy);
    if (added != CURLM_OK) {
        FailLater(request, WebResult::ConnectionError, std::string("cannot start the transfer: ") + curl_multi_strerror(added));
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

// Only fills in the request and stores the download; Poll removes the Transfer and notifies. It
// must run while the easy handle is alive, since the status is read from it.
void WebClient::Finish(Transfer& transfer, int curlCode) {
    WebRequest& request = *transfer.request;
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(transfer.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    request.responseCode_ = status;

    if (code == CURLE_OK) {
        // A completed exchange is judged by its status: 404 is a ProtocolError, 200 to 399
        // succeed, and 0 succeeds only for a file URL, which has no status. Anything else, such as
        // 0 from a web server, is unexpected.
        if (status >= 400) {
            request.result_ = WebResult::ProtocolError;
            request.error_ = "HTTP status " + std::to_string(status);
        } else if (status == 0 ? transfer.isFileUrl : status >= 200) {
            request.result_ = WebResult::Success;
        } else {
            request.result_ = WebResult::ProtocolError;
            request.error_ = "unexpected HTTP status " + std::to_string(status);
        }
    } else if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        // Curl gives FILESIZE_EXCEEDED when the announced length is already too large; overCap
        // covers a body that outgrows the limit as it arrives. This and the writeError case come
        // before the general one, which would call them connection errors.
        request.result_ = WebResult::DataProcessingError;
        request.error_ = "response body is larger than " + std::to_string(transfer.cap) + " bytes";
    } else if (!transfer.writeError.empty()) {
        request.result_ = WebResult::DataProcessingError;
        request.error_ = "cannot write the download file: " + transfer.writeError;
    } else {
        request.result_ = IsUndecodable(code) ? WebResult::DataProcessingError : WebResult::ConnectionError;
        // The buffer has the more detailed text but may be empty; curl's general wording then
        // stands in.
        request.error_ = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT) {
            // One word for both timeouts, whatever curl's own text says, so callers and logs can tell.
            request.error_ = "timed out: " + request.error_;
        }
    }

    // fd is open only for downloads. A successful answer without a body still stores an empty
    // file, while a failed one leaves the temporary file to the destructor.
    if (transfer.fd >= 0 && request.result_ == WebResult::Success) {
        // Flushed before the rename so that a crash cannot leave a renamed but empty file.
        int failed = ::fsync(transfer.fd) != 0 ? errno : 0;
        // Closes even when fsync failed, but keeps the first error.
        if (::close(transfer.fd) != 0 && failed == 0) {
            failed = errno;
        }
        // The number may be reused once closed, so the destructor must not close it again.
        transfer.fd = -1;
        if (failed == 0 && ::rename(transfer.temporaryPath.c_str(), request.downloadPath().c_str()) != 0) {
            failed = errno;
        }
        if (failed != 0) {
            request.result_ = WebResult::DataProcessingError;
            request.error_ = "cannot store the download at " + request.downloadPath().string() + ": " + std::strerror(failed);
        } else {
            // The file now has its final name, so there is nothing left for the destructor to
            // delete. After a failure the path stays set and the file is removed.
            transfer.temporaryPath.clear();
        }
    }
    if (request.result_ == WebResult::Success) {
        request.downloadProgress_ = 1.0f;
    }
}

void WebClient::Poll() {
    if (polling_) {
        return;  // onComplete called Poll; the outer call is still finishing its list
    }
    polling_ = true;
    // Clears the flag on every way out, also when onComplete throws; otherwise later Polls would
    // return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};

    std::vector<std::shared_ptr<WebRequest>> finished;
    std::vector<std::unique_ptr<Transfer>> refused;
    // Empties refused_ before any callback runs, so a request refused from within onComplete waits
    // for the next Poll.
    refused.swap(refused_);
    for (const auto& pending : refused) {
        pending->request->result_ = pending->pendingResult;
        pending->request->error_ = pending->pendingError;
        finished.push_back(pending->request);
    }

    int running = 0;
    // Does what can be done now and returns without waiting. The running count is not used; ended
    // transfers are read from the message queue below.
    curl_multi_perform(multi_->handle, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &left)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Both values are copied out first, because removing the handle invalidates the message.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto found = std::find_if(transfers_.begin(), transfers_.end(),
                                  [easy](const auto& transfer) { return transfer->easy.get() == easy; });
        curl_multi_remove_handle(multi_->handle, easy);
        if (found == transfers_.end()) {
            continue;
        }
        Finish(**found, code);
        // Keeps the request alive for its callback after the Transfer is erased.
        finished.push_back((*found)->request);
        transfers_.erase(found);
    }

    // Callbacks come last, when neither list is being walked, so they may start or abort requests.
    // Refused requests are reported before the transfers that ended in this call.
    if (onComplete) {
        for (const auto& request : finished) {
            onComplete(*request);
        }
    }
}

// Ends a request at once, calling onComplete within this call rather than in the next Poll. A
// null, finished or foreign request is ignored.
void WebClient::Abort(const std::shared_ptr<WebRequest>& request) {
    if (request == nullptr || request->isDone()) {
        return;
    }
    auto pending = std::find_if(refused_.begin(), refused_.end(),
                                [&request](const auto& transfer) { return transfer->request == request; });
    auto running = std::find_if(transfers_.begin(), transfers_.end(),
                                [&request](const auto& transfer) { return transfer->request == request; });
    if (pending != refused_.end()) {
        refused_.erase(pending);
    } else if (running != transfers_.end()) {
        // Taken out of the multi handle before erase frees it; erasing also deletes a partly
        // written download.
        curl_multi_remove_handle(multi_->handle, (*running)->easy.get());
        transfers_.erase(running);
    } else {
        return;  // made by another client
    }
    request->result_ = WebResult::ConnectionError;
    request->error_ = kAborted;
    if (onComplete) {
        onComplete(*request);
    }
}

// Refused requests count too, until Poll or Abort ends them.
std::size_t WebClient::inFlight() const { return transfers_.size() + refused_.size(); }

} // namespace engine
