// The web client of the browser build: each request is a browser fetch, polled by the frame loop
// like the desktop's transfers, with the same schemes, caps, timeouts, results and error texts.
// file URLs read the page's own file system (the packed content, the data folder).
#include "engine/web/WebClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "engine/io/AtomicFile.h"

namespace engine {

namespace {

// Validates a request and either starts a browser fetch or queues an outcome already known, then
// lets Poll turn both into results. Start puts a Transfer in transfers_ when a fetch begins and in
// refused_ when the outcome is settled, which includes file URLs already read. The fetch callbacks
// record status, bytes and flags in the Transfer; apart from download progress they leave the
// WebRequest alone. Poll closes the ended fetches, has Finish choose their results, and calls
// onComplete after both lists have been worked through.
constexpr const char* kAborted = "request aborted";

bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
    });
}

// The explicit length 3 keeps the NUL in the search set; a plain literal would end at it and let a
// NUL through.
bool IsHeaderValue(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string SchemeOf(const std::string& url) {
    std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!letter && !(i > 0 && other)) return {};
        scheme.push_back(static_cast<char>(letter ? (c | 0x20) : c));
    }
    return scheme;
}

// Headers a page may not set (the browser sets them itself and refuses them loudly).
bool IsBrowserOwned(const std::string& name) {
    static const char* const owned[] = {"accept-charset", "accept-encoding", "connection", "content-length", "cookie",
                                        "date", "dnt", "expect", "host", "keep-alive", "origin", "referer", "te",
                                        "trailer", "transfer-encoding", "upgrade", "via", "user-agent"};
    // Header names ignore case, so "Cookie" matches "cookie" here. The prefix tests below depend
    // on each count equalling the length of its literal.
    for (const char* o : owned)
        if (::strcasecmp(name.c_str(), o) == 0) return true;
    return ::strncasecmp(name.c_str(), "proxy-", 6) == 0 || ::strncasecmp(name.c_str(), "sec-", 4) == 0 ||
           ::strncasecmp(name.c_str(), "access-control-", 15) == 0;
}

// The path of a file URL: file:///a/b or file://localhost/a/b; empty for any other host.
std::string FilePathOf(const std::string& url) {
    std::string rest = url.substr(url.find(':') + 1);
    if (rest.rfind("//", 0) != 0) return rest;
    rest.erase(0, 2);
    const std::size_t slash = rest.find('/');
    const std::string host = slash == std::string::npos ? rest : rest.substr(0, slash);
    if (!host.empty() && ::strcasecmp(host.c_str(), "localhost") != 0) return {};
    return slash == std::string::npos ? std::string("/") : rest.substr(slash);
}

}  // namespace

// Nothing is needed here, but the shared header holds a unique_ptr to this type, so it must be
// complete where the client is constructed and destroyed.
struct WebClient::Multi {};

// State of one request until it finishes. The browser's callbacks hold its raw address through
// userData, so it lives behind a unique_ptr: growing or erasing from the vector moves the
// pointers, not the Transfer.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    // Owned by this Transfer; null before the fetch starts and again after Close.
    emscripten_fetch_t* fetch = nullptr;
    // The fetch is given a pointer into this body, and the header strings below are passed the
    // same way, so they are kept here for as long as the fetch exists.
    std::string body;
    std::vector<std::string> headerText;
    std::vector<const char*> headerPointers;
    // Milliseconds, from emscripten_get_now.
    double started = 0;
    std::size_t cap = 0;
    bool done = false;       // the browser finished the fetch (success or error)
    bool succeeded = false;  // status 2xx
    bool overCap = false;
    bool closing = false;  // closed by us: the browser's abort report is ignored
    unsigned short status = 0;
    std::vector<std::uint8_t> received;
    WebResult pendingResult = WebResult::InProgress;  // for requests finished before any fetch
    std::string pendingError;

    static Transfer* Of(emscripten_fetch_t* f) { return static_cast<Transfer*>(f->userData); }

    // Copies the body out because the fetch's own buffer goes away when it is closed. A body of
    // exactly cap bytes is taken; one byte more sets overCap and nothing is copied.
    void Take(emscripten_fetch_t* f) {
        status = f->status;
        if (f->numBytes > cap) {
            overCap = true;
        } else if (f->data != nullptr && f->numBytes > 0) {
            received.assign(reinterpret_cast<const std::uint8_t*>(f->data),
                            reinterpret_cast<const std::uint8_t*>(f->data) + f->numBytes);
        }
    }
    static void OnSuccess(emscripten_fetch_t* f) {
        Transfer* t = Of(f);
        if (t == nullptr || t->closing) return;
        t->Take(f);
        t->done = true;
        t->succeeded = true;
    }
    static void OnError(emscripten_fetch_t* f) {
        Transfer* t = Of(f);
        if (t == nullptr || t->closing) return;
        // An error answer can carry a body too, and Finish hands it to the caller for a status of
        // 400 or more. succeeded stays false.
        t->Take(f);
        t->done = true;
    }
    static void OnProgress(emscripten_fetch_t* f) {
        Transfer* t = Of(f);
        if (t == nullptr || t->closing) return;
        const std::uint64_t loaded = f->dataOffset + f->numBytes;
        // An announced size above the cap is enough to stop: with a cap of 1000 and a total of
        // 5000, the next Poll ends the transfer without waiting for the rest.
        if (loaded > t->cap || (f->totalBytes > 0 && f->totalBytes > t->cap)) t->overCap = true;
        // A total of 0 means the size is unknown, so progress stays where it was and the division
        // is skipped. 25 of 100 bytes gives 0.25.
        if (f->totalBytes > 0)
            t->request->downloadProgress_ =
                std::min(1.0f, static_cast<float>(static_cast<double>(loaded) / static_cast<double>(f->totalBytes)));
    }
    void Close() {
        if (fetch == nullptr) return;
        // Must be set before the close call, which can report the abort through OnError while it
        // runs. Clearing fetch afterwards makes a second Close, such as the destructor's, do
        // nothing.
        closing = true;
        emscripten_fetch_close(fetch);
        fetch = nullptr;
    }
    ~Transfer() { Close(); }
};

WebClient::WebClient(WebSettings settings) : settings_(std::move(settings)), multi_(std::make_unique<Multi>()) {}

// Callers may still share these requests, so each one gets a final result; otherwise isDone would
// stay false for good with no client left to drive it.
WebClient::~WebClient() {
    for (const auto& transfer : transfers_) {
        transfer->Close();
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
    // A path such as "saves/" has no file name and is rejected before any request is made.
    if (downloadPath.empty() || !downloadPath.has_filename())
        throw std::invalid_argument("download path needs a file name: '" + downloadPath.string() + "'");
    return Start("GET", std::move(url), {}, {}, std::move(downloadPath));
}

// Parks an outcome, successes of file URLs included, for the next Poll. The caller thus holds the
// request before onComplete can run for it.
void WebClient::FailLater(const std::shared_ptr<WebRequest>& request, WebResult result, std::string error) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->pendingResult = result;
    transfer->pendingError = std::move(error);
    refused_.push_back(std::move(transfer));
}

std::shared_ptr<WebRequest> WebClient::Start(std::string method, std::string url, std::string body, WebHeaders headers,
                                             std::filesystem::path downloadPath) {
    // Bad methods and headers throw before a request exists, so a throw here leaves both lists
    // unchanged. A bad URL is reported through the request instead.
    if (!IsToken(method)) throw std::invalid_argument("not an HTTP method: '" + method + "'");
    for (const auto& [name, value] : headers)
        if (!IsToken(name) || !IsHeaderValue(value)) throw std::invalid_argument("invalid HTTP header '" + name + "'");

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
    if (scheme == "file") {
        if (method != "GET" && method != "HEAD") {
            FailLater(request, WebResult::ConnectionError, "file URLs can only be read, not sent " + method);
            return request;
        }
        // Read at once and finished by the next Poll, as a transfer that ended.
        const std::string path = FilePathOf(request->url());
        std::error_code ec;
        // The error_code overloads report failures in ec rather than throwing, and an empty path,
        // as given for a foreign host, never reaches the file system.
        const bool regular = !path.empty() && std::filesystem::is_regular_file(path, ec);
        const auto size = regular ? std::filesystem::file_size(path, ec) : 0;
        std::ifstream in(path, std::ios::binary);
        if (!regular || ec || !in) {
            // The size is compared with the limit before the buffer is allocated, so an oversized
            // file costs no memory.
            FailLater(request, WebResult::ConnectionError, "Couldn't open file " + path);
        } else if (size > settings_.maxBodyBytes) {
            FailLater(request, WebResult::DataProcessingError,
                      "response body is larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
        } else {
            std::vector<std::uint8_t> bytes(size);
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
            // HEAD succeeds with an empty body, having only shown that the file can be read.
            if (method == "GET") request->data_ = std::move(bytes);
            FailLater(request, WebResult::Success, {});
        }
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->cap = settings_.maxBodyBytes;
    transfer->body = std::move(body);
    transfer->started = emscripten_get_now();
    for (const auto& [name, value] : headers) {
        // Dropped without an error, so the request still goes out with the remaining headers.
        if (IsBrowserOwned(name)) continue;
        transfer->headerText.push_back(name);
        transfer->headerText.push_back(value);
    }
    // Pointers are taken in a second pass, once headerText has stopped growing; a reallocation
    // during the first would leave earlier c_str pointers dangling. The list runs name, value,
    // name, value, and ends with a null.
    for (const auto& h : transfer->headerText) transfer->headerPointers.push_back(h.c_str());
    transfer->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroed the struct, so copying at most one byte less than the array leaves a
    // terminator.
    std::strncpy(attr.requestMethod, request->method().c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &Transfer::OnSuccess;
    attr.onerror = &Transfer::OnError;
    attr.onprogress = &Transfer::OnProgress;
    attr.userData = transfer.get();
    attr.requestHeaders = transfer->headerPointers.data();
    // The whole-transfer limit is also watched by Poll, which words it as the desktop does.
    attr.timeoutMSecs = settings_.timeoutSeconds > 0 ? static_cast<unsigned long>(settings_.timeoutSeconds * 1000.0) + 1000 : 0;
    if (!transfer->body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        attr.requestData = transfer->body.data();
        attr.requestDataSize = transfer->body.size();
    }
    transfer->fetch = emscripten_fetch(&attr, request->url().c_str());
    if (transfer->fetch == nullptr) {
        FailLater(request, WebResult::ConnectionError, "cannot start the transfer");
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

// timedOut is 0 for no timeout, 1 for the connect limit and 2 for the whole transfer. The order of
// the branches matters: a timeout outranks an oversized body, which outranks the HTTP status, so
// an oversized 404 ends as a DataProcessingError.
void WebClient::Finish(Transfer& transfer, int timedOut) {
    WebRequest& request = *transfer.request;
    request.responseCode_ = transfer.status;
    if (timedOut != 0) {
        request.result_ = WebResult::ConnectionError;
        request.error_ = timedOut == 1 ? "timed out: no connection within " + std::to_string(settings_.connectTimeoutSeconds) + " s"
                                       : "timed out: the transfer took longer than " + std::to_string(settings_.timeoutSeconds) + " s";
        request.responseCode_ = 0;
    } else if (transfer.overCap) {
        request.result_ = WebResult::DataProcessingError;
        request.error_ = "response body is larger than " + std::to_string(transfer.cap) + " bytes";
    } else if (transfer.status >= 400 && transfer.status != 0xffff) {
        request.result_ = WebResult::ProtocolError;
        request.error_ = "HTTP status " + std::to_string(transfer.status);
        request.data_ = std::move(transfer.received);
    } else if (transfer.succeeded) {
        request.result_ = WebResult::Success;
        request.data_ = std::move(transfer.received);
    } else if (transfer.status >= 100 && transfer.status != 0xffff) {
        request.result_ = WebResult::ProtocolError;
        request.error_ = "unexpected HTTP status " + std::to_string(transfer.status);
    } else {
        // The browser says no more than that nothing usable came back (refused, unresolved,
        // blocked by its cross-origin rules).
        request.result_ = WebResult::ConnectionError;
        request.error_ = "Couldn't connect to server";
        request.responseCode_ = 0;
    }
    // Only a success is stored, so the error page of a failed download stays in data_ and the
    // target file is untouched. A write that throws becomes the request's result, letting Poll
    // carry on with the others.
    if (request.result_ == WebResult::Success && !request.downloadPath().empty()) {
        try {
            AtomicFile::Write(request.downloadPath(), std::span<const std::uint8_t>(request.data_));
            request.data_.clear();
        } catch (const std::exception& e) {
            request.result_ = WebResult::DataProcessingError;
            request.error_ = "cannot store the download at " + request.downloadPath().string() + ": " + e.what();
            request.data_.clear();
        }
    }
    if (request.result_ == WebResult::Success) request.downloadProgress_ = 1.0f;
}

void WebClient::Poll() {
    // An onComplete handler that calls Poll again returns here. Reset lowers the flag on every way
    // out, including a handler that throws.
    if (polling_) return;
    polling_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{polling_};

    std::vector<std::shared_ptr<WebRequest>> finished;
    std::vector<std::unique_ptr<Transfer>> refused;
    refused.swap(refused_);
    for (const auto& pending : refused) {
        WebRequest& request = *pending->request;
        request.result_ = pending->pendingResult;
        request.error_ = pending->pendingError;
        if (request.result_ == WebResult::Success && !request.downloadPath().empty()) {
            // A file URL read for a download: stored as a fetched body is.
            try {
                AtomicFile::Write(request.downloadPath(), std::span<const std::uint8_t>(request.data_));
            } catch (const std::exception& e) {
                request.result_ = WebResult::DataProcessingError;
                request.error_ = "cannot store the download at " + request.downloadPath().string() + ": " + e.what();
            }
            request.data_.clear();
        }
        if (request.result_ == WebResult::Success) request.downloadProgress_ = 1.0f;
        finished.push_back(pending->request);
    }

    const double now = emscripten_get_now();
    // A transfer ends when it is done, over the cap or timed out. The time limits skip one that is
    // already done, so a late Poll does not turn a received answer into a timeout.
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        Transfer& t = **it;
        const double seconds = (now - t.started) / 1000.0;
        int timedOut = 0;
        // readyState below 2 means that no response headers have arrived. With the default limits,
        // a request still waiting at 12 s ends with code 1; one that has its headers may run on to
        // 30 s.
        if (!t.done && settings_.connectTimeoutSeconds > 0 && seconds > settings_.connectTimeoutSeconds && t.fetch &&
            t.fetch->readyState < 2)
            timedOut = 1;
        else if (!t.done && settings_.timeoutSeconds > 0 && seconds > settings_.timeoutSeconds)
            timedOut = 2;
        if (!t.done && !t.overCap && timedOut == 0) {
            ++it;
            continue;
        }
        // Closing first is fine because Take has already copied the bytes. The request must be
        // pushed to finished before the erase, which destroys the Transfer that t refers to.
        t.Close();
        Finish(t, timedOut);
        finished.push_back(t.request);
        it = transfers_.erase(it);
    }

    // Handlers run after both loops, so they may start or abort requests without invalidating an
    // iterator. Requests in finished are already done, so aborting one from a handler does
    // nothing.
    if (onComplete)
        for (const auto& request : finished) onComplete(*request);
}

void WebClient::Abort(const std::shared_ptr<WebRequest>& request) {
    if (request == nullptr || request->isDone()) return;
    auto pending = std::find_if(refused_.begin(), refused_.end(), [&request](const auto& t) { return t->request == request; });
    auto running = std::find_if(transfers_.begin(), transfers_.end(), [&request](const auto& t) { return t->request == request; });
    if (pending != refused_.end()) {
        refused_.erase(pending);
    } else if (running != transfers_.end()) {
        // Erasing destroys the Transfer, whose destructor closes the fetch.
        transfers_.erase(running);
    } else {
        // A request found in neither list does not belong to this client and is left unchanged.
        return;
    }
    request->result_ = WebResult::ConnectionError;
    request->error_ = kAborted;
    if (onComplete) onComplete(*request);
}

// Counts queued outcomes too, so a request with a refused URL is in flight until the next Poll.
std::size_t WebClient::inFlight() const { return transfers_.size() + refused_.size(); }

}  // namespace engine
