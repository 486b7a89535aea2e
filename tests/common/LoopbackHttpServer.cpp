/*
 * Answers HTTP/1.1 requests from a table of routes that the test can change while the server runs.
 * An acceptor thread takes connections from the listening socket and hands them to worker threads,
 * each of which reads one request, looks up its answer, writes it and closes the connection.
 * Routes, hit counts and last requests are shared between the test and the workers under mutex_.
 * The worker list has no lock: it belongs to the acceptor until the destructor has joined that
 * thread. Setting stopping_ ends the accept loop and cuts delays short.
 */
#include "tests/common/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::testing {

namespace {

// Every wait is bounded so that a test whose client misbehaves fails instead of hanging.
constexpr int kIoTimeoutMilliseconds = 5000;
// Also bounds shutdown: an idle acceptor looks at stopping_ again after at most this long.
constexpr int kAcceptPollMilliseconds = 20;
constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
constexpr std::size_t kMaxRequestBody = 16 * 1024 * 1024;
constexpr std::size_t kMaxConnections = 64;
// A chunked body of 40000 bytes goes out as pieces of 16384, 16384 and 7232.
constexpr std::size_t kChunkBytes = 16 * 1024;

using Clock = std::chrono::steady_clock;

// A status outside the table still yields a complete status line, e.g. "HTTP/1.1 418 Status".
std::string ReasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

std::string Trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// True means poll reported something, which may be a hang-up or error instead of the wanted event;
// the send or recv that follows finds out which. The remaining time is recomputed on each pass, so
// interrupting signals can't stretch the deadline.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

// The time limit covers the whole of data, not each send, so a client that drains slowly can't
// hold a worker by accepting a few bytes at a time.
bool SendAll(int fd, const std::string& data) {
    auto deadline = Clock::now() + std::chrono::milliseconds(kIoTimeoutMilliseconds);
    std::size_t sent = 0;
    while (sent < data.size()) {
        if (!WaitFor(fd, POLLOUT, deadline)) {
            return false;
        }
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process. MSG_DONTWAIT keeps a full socket buffer from blocking
        // past the deadline; EAGAIN goes back to WaitFor.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the buffer holds at least `size` bytes; false on close, error or timeout.
bool ReadAtLeast(int fd, std::string& buffer, std::size_t size, Clock::time_point deadline) {
    char chunk[16 * 1024];
    while (buffer.size() < size) {
        if (!WaitFor(fd, POLLIN, deadline)) {
            return false;
        }
        ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) {
            return false;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return false;
        }
        // One read may bring more than was asked for, so callers must cut the buffer themselves.
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

// Port 0 lets the kernel pick a free port, and getsockname reads back which one. The socket is
// only bound here; listening is left to the caller.
int BoundLoopbackSocket(std::uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error(std::string("loopback server: socket: ") + std::strerror(errno));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Saved first because close may overwrite errno.
        int error = errno;
        ::close(fd);
        throw std::runtime_error(std::string("loopback server: bind: ") + std::strerror(error));
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

std::string LoopbackHttpRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers) {
        if (::strcasecmp(key.c_str(), name.c_str()) == 0) {
            return value;
        }
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = BoundLoopbackSocket(port_);
    try {
        // The destructor doesn't run when a constructor throws, so each failure path closes the
        // sockets opened so far.
        refused_ = BoundLoopbackSocket(refusedPort_);
    } catch (...) {
        ::close(listener_);
        throw;
    }
    if (::listen(listener_, 64) != 0) {
        int error = errno;
        ::close(listener_);
        ::close(refused_);
        throw std::runtime_error(std::string("loopback server: listen: ") + std::strerror(error));
    }
    // Started last: the thread uses listener_ at once, and no later step can throw while it runs.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    acceptor_.join();
    // The acceptor has ended, so nobody adds workers any more.
    for (Worker& worker : workers_) {
        worker.thread.join();
    }
    ::close(listener_);
    ::close(refused_);
}

// Leaves delaySeconds alone, so Route and Delay work in either order, and routing a path again
// keeps its delay.
void LoopbackHttpServer::Route(const std::string& path, int status, std::string body, HttpHeaders headers) {
    std::lock_guard lock(mutex_);
    Answer& answer = routes_[path];
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
}

// For a path without a route this creates an entry with the default answer, a delayed 404.
void LoopbackHttpServer::Delay(const std::string& path, double seconds) {
    std::lock_guard lock(mutex_);
    routes_[path].delaySeconds = seconds;
}

int LoopbackHttpServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = hits_.find(path);
    return found == hits_.end() ? 0 : found->second;
}

std::optional<LoopbackHttpRequest> LoopbackHttpServer::LastRequest(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = lastRequests_.find(path);
    if (found == lastRequests_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LoopbackHttpServer::RefusedUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(refusedPort_) + path;
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, kAcceptPollMilliseconds) <= 0) {
            continue;
        }
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Reaped before the count, so finished connections don't use up the limit.
        ReapFinishedWorkers();
        if (workers_.size() >= kMaxConnections) {
            ::close(client);
            continue;
        }
        // Shared with the thread because the Worker holding it moves when the vector grows or
        // erases. It is set as the thread's last step, so joining a worker marked done is brief.
        auto done = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back(Worker{std::thread([this, client, done] {
                                      Serve(client);
                                      ::close(client);
                                      *done = true;
                                  }),
                                  done});
    }
}

void LoopbackHttpServer::ReapFinishedWorkers() {
    for (auto worker = workers_.begin(); worker != workers_.end();) {
        if (*worker->done) {
            // A std::thread must be joined before it is destroyed, or the process terminates.
            worker->thread.join();
            worker = workers_.erase(worker);
        } else {
            ++worker;
        }
    }
}

bool LoopbackHttpServer::SleepUnlessStopped(double seconds) const {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < until) {
        if (stopping_) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping_;
}

// Counts the request before any delay runs, so a test can see a hit while the client is still
// waiting. The answer is copied out, so a later Route doesn't alter a response in progress.
LoopbackHttpServer::Answer LoopbackHttpServer::AnswerFor(const LoopbackHttpRequest& request) {
    std::lock_guard lock(mutex_);
    ++hits_[request.path];
    lastRequests_[request.path] = request;
    auto found = routes_.find(request.path);
    return found == routes_.end() ? Answer{} : found->second;
}

void LoopbackHttpServer::Serve(int client) {
    // One deadline for headers and body together; the route's delay and the sends aren't measured
    // against it.
    auto deadline = Clock::now() + std::chrono::milliseconds(kIoTimeoutMilliseconds);
    std::string buffer;
    std::size_t headerEnd = std::string::npos;
    // The whole buffer is searched after each read, which finds a blank line split across two
    // reads.
    while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeaderBytes || !ReadAtLeast(client, buffer, buffer.size() + 1, deadline)) {
            return;
        }
    }

    LoopbackHttpRequest request;
    std::size_t lineEnd = buffer.find("\r\n");
    std::string requestLine = buffer.substr(0, lineEnd);
    std::size_t firstSpace = requestLine.find(' ');
    // With no first space, npos + 1 wraps to 0; this search then finds nothing either and the
    // request gets a 400.
    std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos) {
        SendAll(client, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // Without a '?', find gives npos and the path is the whole target; "/a?b=1" gives "/a".
    request.path = request.target.substr(0, request.target.find('?'));

    std::size_t position = lineEnd + 2;
    // The last header line ends at headerEnd itself, so the search for its line break succeeds and
    // position then passes headerEnd. With no headers, position starts beyond it and the loop is
    // skipped.
    while (position < headerEnd) {
        std::size_t end = buffer.find("\r\n", position);
        std::string line = buffer.substr(position, end - position);
        position = end + 2;
        std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
    }

    std::size_t bodyLength = 0;
    if (std::string length = request.Header("Content-Length"); !length.empty()) {
        auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bodyLength);
        // The whole value must be digits: "12x" stops early and gets a 400, as does a number too
        // large for size_t.
        if (error != std::errc() || end != length.data() + length.size()) {
            SendAll(client, "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return;
        }
    }
    // Checked before the 100 Continue, so a client that waits for it is refused without sending
    // the body.
    if (bodyLength > kMaxRequestBody) {
        SendAll(client, "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (::strcasecmp(request.Header("Expect").c_str(), "100-continue") == 0) {
        SendAll(client, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    // The read that completed the headers may already have brought part of the body.
    std::string rest = buffer.substr(headerEnd + 4);
    if (!ReadAtLeast(client, rest, bodyLength, deadline)) {
        return;
    }
    request.body = rest.substr(0, bodyLength);

    Answer answer = AnswerFor(request);
    // A stop during the delay closes the connection with no answer.
    if (answer.delaySeconds > 0.0 && !SleepUnlessStopped(answer.delaySeconds)) {
        return;
    }

    bool chunked = false;
    bool hasLength = false;
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + ReasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers) {
        chunked = chunked || (::strcasecmp(name.c_str(), "Transfer-Encoding") == 0 && value == "chunked");
        hasLength = hasLength || ::strcasecmp(name.c_str(), "Content-Length") == 0;
        head += name + ": " + value + "\r\n";
    }
    if (!chunked && !hasLength) {
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    // A HEAD answer keeps the headers, Content-Length included, but carries no body.
    if (!SendAll(client, head) || request.method == "HEAD") {
        return;
    }
    if (!chunked) {
        SendAll(client, answer.body);
        return;
    }
    for (std::size_t offset = 0; offset < answer.body.size() && !stopping_; offset += kChunkBytes) {
        std::string piece = answer.body.substr(offset, kChunkBytes);
        char size[32];
        // Chunk sizes are hexadecimal: a full piece of 16384 bytes is announced as "4000".
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        if (!SendAll(client, size + piece + "\r\n")) {
            return;
        }
    }
    // The zero-length chunk marks the end of the body; an empty body consists of it alone.
    SendAll(client, "0\r\n\r\n");
}

} // namespace engine::testing
