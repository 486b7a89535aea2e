/*
 * Runs the web client against a loopback HTTP server and local files, and checks results, error
 * texts, limits, downloads and cancellation. Requests make progress only while the client is
 * polled, so the tests start one, poll until it is done or a deadline passes, and then inspect the
 * request and what the server recorded. The fixture gives each test a server, a client with
 * default settings and a temporary folder. Tests that need a small cap or short timeouts build
 * their own client and poll that one instead.
 */
#include "engine/web/WebClient.h"

#include "tests/common/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::WebResult;
using engine::testing::LoopbackHttpServer;
using Clock = std::chrono::steady_clock;

class WebClientTest : public ::testing::Test {
protected:
    WebClientTest() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer rather
        // than a literal.
        std::string pattern = (fs::temp_directory_path() / "tallowby-web-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~WebClientTest() override {
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the process.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Polls as the frame loop would. Bounded so a broken transfer fails the test instead of hanging it.
    static bool Wait(engine::WebClient& client, const engine::WebRequest& request, double seconds = 10.0) {
        // The limit arrives as fractional seconds and has to be cast to the clock's integral ticks
        // before it can be added to a time point.
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!request.isDone() && Clock::now() < deadline) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks the request again instead of assuming a timeout, so one that finished in the last
        // poll still counts as done.
        return request.isDone();
    }

    // Polls the shared client only. A timeout is recorded as a failure but does not stop the test,
    // so the request returned may be unfinished.
    std::shared_ptr<engine::WebRequest> Fetch(const std::string& url) {
        auto request = client_.Get(url);
        EXPECT_TRUE(Wait(client_, *request)) << url;
        return request;
    }

    // The temporary stream closes at the end of the statement, so the content is on disk when this
    // returns. An existing file is truncated.
    void WriteFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }
    std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> FilesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order; sorting lets tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Members are destroyed in reverse order, so the client goes before the server it may still be
    // talking to.
    LoopbackHttpServer server_;
    engine::WebClient client_;
    fs::path folder_;
};

using WebClient = WebClientTest;

TEST_F(WebClient, GetsBodyOfSuccessfulAnswer) {
    server_.Route("/hello", 200, "hello, burglar");
    auto request = Fetch(server_.Url("/hello?x=1"));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello, burglar");
    // The body has 14 characters, and the size counts no terminator.
    EXPECT_EQ(request->data().size(), 14u);
    EXPECT_TRUE(request->error().empty());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(request->method(), "GET");
    EXPECT_EQ(request->url(), server_.Url("/hello?x=1"));
    // Routes and hit counts go by the path alone, while the recorded target keeps the query.
    EXPECT_EQ(server_.Hits("/hello"), 1);
    auto seen = server_.LastRequest("/hello");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Header("User-Agent"), "Tallowby");
    EXPECT_EQ(seen->target, "/hello?x=1");
    EXPECT_EQ(client_.inFlight(), 0u);
}

// Statuses below 400 in this table succeed, including 304 and the empty 204, and the 4xx and 5xx
// ones are protocol errors. An error status still delivers its body, and the error text is empty
// exactly when the result is Success.
TEST_F(WebClient, ResultFollowsStatus) {
    struct Case {
        int status;
        const char* body;
        WebResult expected;
    };
    const Case cases[] = {
        {200, "ok", WebResult::Success},          {201, "made", WebResult::Success},
        {204, "", WebResult::Success},            {304, "", WebResult::Success},
        {400, "bad", WebResult::ProtocolError},   {404, "not here", WebResult::ProtocolError},
        {500, "oops", WebResult::ProtocolError},  {503, "later", WebResult::ProtocolError},
    };
    for (const Case& c : cases) {
        std::string path = "/status/" + std::to_string(c.status);
        server_.Route(path, c.status, c.body);
        auto request = Fetch(server_.Url(path));
        EXPECT_EQ(request->result(), c.expected) << c.status << " " << request->error();
        EXPECT_EQ(request->responseCode(), c.status);
        EXPECT_EQ(request->text(), c.body) << c.status;
        EXPECT_EQ(request->error().empty(), c.expected == WebResult::Success) << c.status;
    }
}

// A redirect between web addresses is followed and reports the final status, 200 rather than 302.
// One that points to a file URL ends as a connection error, and nothing of the file reaches the
// body.
TEST_F(WebClient, FollowsRedirectsOnTheWebButNotToFiles) {
    server_.Route("/old", 302, "moved", {{"Location", "/new"}});
    server_.Route("/new", 200, "new place");
    auto moved = Fetch(server_.Url("/old"));
    EXPECT_EQ(moved->result(), WebResult::Success);
    EXPECT_EQ(moved->responseCode(), 200);
    EXPECT_EQ(moved->text(), "new place");

    fs::path secret = folder_ / "secret.txt";
    WriteFile(secret, "local secret");
    server_.Route("/sneaky", 302, "", {{"Location", "file://" + secret.string()}});
    auto sneaky = Fetch(server_.Url("/sneaky"));
    EXPECT_EQ(sneaky->result(), WebResult::ConnectionError);
    EXPECT_EQ(sneaky->text().find("local secret"), std::string_view::npos);
}

TEST_F(WebClient, RefusedPortIsAConnectionError) {
    auto request = Fetch(server_.RefusedUrl("/x"));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    // Zero means that no HTTP status was ever received.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebClient, SlowServerEndsAsConnectionErrorAtTheTimeout) {
    // Half a second in total against a 30 s delay on the server: the transfer limit has to end
    // this well before the 10 s that the test waits.
    engine::WebClient client(engine::WebSettings{.connectTimeoutSeconds = 5, .timeoutSeconds = 0.5});
    server_.Route("/slow", 200, "too late");
    server_.Delay("/slow", 30.0);
    auto started = Clock::now();
    auto request = client.Get(server_.Url("/slow"));
    ASSERT_TRUE(Wait(client, *request, 10.0));
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    // The request did reach the server, so it was the total limit that ran out and not the connect
    // limit.
    EXPECT_EQ(server_.Hits("/slow"), 1);
}

// A listener whose accept queue is full drops new handshakes, so the connection never completes.
TEST_F(WebClient, UnansweredConnectEndsAtTheConnectTimeout) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is left at zero, so the system picks a free one, and getsockname below reads it
    // back for the URL.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect that gets no answer would otherwise hold up the test
        // itself.
        int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }

    // The total limit of 20 s is longer than the 10 s wait, so only the 0.3 s connect limit can
    // finish this request in time.
    engine::WebClient client(engine::WebSettings{.connectTimeoutSeconds = 0.3, .timeoutSeconds = 20});
    auto request = client.Get("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    bool done = Wait(client, *request, 10.0);
    // The sockets are closed before the assertion, since a failed ASSERT returns from the test at
    // once and would leave them open.
    for (int filler : fillers) {
        ::close(filler);
    }
    ::close(listener);
    ASSERT_TRUE(done);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

// The cap is inclusive: 65536 bytes pass and 65537 fail, whether or not the length is announced in
// advance.
TEST_F(WebClient, BodyOverTheCapIsADataProcessingError) {
    constexpr std::size_t kCap = 64 * 1024;
    engine::WebClient client(engine::WebSettings{.maxBodyBytes = kCap});
    struct Case {
        const char* name;
        std::size_t size;
        bool chunked;  // no length announced: the cap must be enforced while the body arrives
        WebResult expected;
    };
    const Case cases[] = {
        {"announced, at the cap", kCap, false, WebResult::Success},
        {"announced, one over", kCap + 1, false, WebResult::DataProcessingError},
        {"chunked, at the cap", kCap, true, WebResult::Success},
        {"chunked, one over", kCap + 1, true, WebResult::DataProcessingError},
        {"chunked, far over", 8 * 1024 * 1024, true, WebResult::DataProcessingError},
    };
    for (const Case& c : cases) {
        // The letter keeps the two kinds apart. Both use the size 65536, and without it they would
        // share one route.
        std::string path = std::string("/big/") + (c.chunked ? "c" : "a") + std::to_string(c.size);
        engine::testing::HttpHeaders headers;
        if (c.chunked) {
            headers.emplace_back("Transfer-Encoding", "chunked");
        }
        server_.Route(path, 200, std::string(c.size, 'b'), headers);
        auto request = client.Get(server_.Url(path));
        ASSERT_TRUE(Wait(client, *request)) << c.name;
        EXPECT_EQ(request->result(), c.expected) << c.name << ": " << request->error();
        // Holds for the failures too: a refused body never leaves more than the cap in memory.
        EXPECT_LE(request->data().size(), kCap) << c.name;
        if (c.expected == WebResult::DataProcessingError) {
            EXPECT_NE(request->error().find("larger than 65536 bytes"), std::string::npos) << request->error();
        }
    }
}

// The transfer itself succeeds with status 200; it is decoding the body that fails, which is why
// this is not a protocol error.
TEST_F(WebClient, UndecodableBodyIsADataProcessingError) {
    server_.Route("/zipped", 200, "this is not gzip at all", {{"Content-Encoding", "gzip"}});
    auto request = Fetch(server_.Url("/zipped"));
    EXPECT_EQ(request->result(), WebResult::DataProcessingError) << request->error();
}

TEST_F(WebClient, ReadsFileUrls) {
    fs::path file = folder_ / "level.json";
    WriteFile(file, "{\"rooms\": 3}");
    auto found = Fetch("file://" + file.string());
    EXPECT_EQ(found->result(), WebResult::Success) << found->error();
    // A file has no HTTP status, so the code stays 0 even on success.
    EXPECT_EQ(found->responseCode(), 0);
    EXPECT_EQ(found->text(), "{\"rooms\": 3}");

    auto missing = Fetch("file://" + (folder_ / "missing.json").string());
    EXPECT_EQ(missing->result(), WebResult::ConnectionError);
    EXPECT_FALSE(missing->error().empty());

    // The body cap applies to files as well: this one has 12 bytes against a limit of 4.
    engine::WebClient small(engine::WebSettings{.maxBodyBytes = 4});
    auto large = small.Get("file://" + file.string());
    ASSERT_TRUE(Wait(small, *large));
    EXPECT_EQ(large->result(), WebResult::DataProcessingError);

    // Only reading is allowed on file URLs. Sending a body must fail and leave the file as it was.
    auto posted = client_.Send("POST", "file://" + file.string(), "overwrite?");
    ASSERT_TRUE(Wait(client_, *posted));
    EXPECT_EQ(posted->result(), WebResult::ConnectionError);
    EXPECT_EQ(ReadFile(file), "{\"rooms\": 3}");
}

// A refused URL does not throw and does not fail inside Get. It stays in flight like any other
// request until the next poll, so callers see one way of completing. The table includes an
// upper-case scheme, an address without a scheme and an empty string.
TEST_F(WebClient, RefusesOtherSchemesWithoutATransfer) {
    // Plain pointers suffice for comparing identity, because the shared pointers in the list below
    // keep the requests alive.
    std::vector<const engine::WebRequest*> completed;
    client_.onComplete = [&completed](const engine::WebRequest& request) { completed.push_back(&request); };
    const std::string urls[] = {
        "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/",
        "FTP://127.0.0.1/",
        "gopher://127.0.0.1/",
        "dict://127.0.0.1/",
        "javascript:alert(1)",
        "127.0.0.1:" + std::to_string(server_.port()) + "/no-scheme",
        "",
    };
    std::vector<std::shared_ptr<engine::WebRequest>> requests;
    for (const std::string& url : urls) {
        requests.push_back(client_.Get(url));
        EXPECT_FALSE(requests.back()->isDone()) << url;
    }
    EXPECT_EQ(client_.inFlight(), std::size(urls));
    client_.Poll();
    EXPECT_EQ(client_.inFlight(), 0u);
    ASSERT_EQ(completed.size(), std::size(urls));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        // Completions come in the order in which the requests were started.
        EXPECT_EQ(completed[i], requests[i].get());
        EXPECT_EQ(requests[i]->result(), WebResult::ConnectionError) << urls[i];
        EXPECT_FALSE(requests[i]->error().empty()) << urls[i];
    }
    EXPECT_NE(requests[0]->error().find("not allowed: ftp"), std::string::npos) << requests[0]->error();
    EXPECT_EQ(server_.Hits("/"), 0);
    EXPECT_EQ(server_.Hits("/no-scheme"), 0);
}

TEST_F(WebClient, SendsMethodBodyAndHeaders) {
    server_.Route("/api", 201, "stored");
    struct Case {
        const char* method;
        std::string body;
    };
    const Case cases[] = {
        {"POST", "{\"score\": 10}"},
        {"POST", ""},
        {"PUT", "replace"},
        {"PATCH", "some"},
        {"DELETE", ""},
        {"POST", std::string(3 * 1024 * 1024, 'p')},  // past the size where curl would wait for 100 Continue
    };
    for (const Case& c : cases) {
        auto request = client_.Send(c.method, server_.Url("/api"), c.body,
                                    {{"Content-Type", "application/json"}, {"X-Empty", ""}});
        ASSERT_TRUE(Wait(client_, *request)) << c.method;
        EXPECT_EQ(request->result(), WebResult::Success) << c.method << " " << request->error();
        EXPECT_EQ(request->text(), "stored");
        auto seen = server_.LastRequest("/api");
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->method, c.method);
        // Sizes are compared first for a readable failure. The contents go through a plain
        // boolean, so a mismatch does not print megabytes.
        EXPECT_EQ(seen->body.size(), c.body.size()) << c.method;
        EXPECT_TRUE(seen->body == c.body) << c.method;
        EXPECT_EQ(seen->Header("Content-Type"), "application/json");
        bool hasEmpty = std::any_of(seen->headers.begin(), seen->headers.end(),
                                    [](const auto& header) { return header.first == "X-Empty" && header.second.empty(); });
        EXPECT_TRUE(hasEmpty) << c.method;
    }

    auto head = client_.Send("HEAD", server_.Url("/api"));
    ASSERT_TRUE(Wait(client_, *head));
    EXPECT_EQ(head->result(), WebResult::Success);
    // The route has a body, but an answer to HEAD carries none, and the client must finish without
    // waiting for it.
    EXPECT_TRUE(head->data().empty());
    EXPECT_EQ(server_.LastRequest("/api")->method, "HEAD");
}

// Bad input throws from Send itself, before a request is queued, so nothing stays in flight. A
// line break in a method or value would otherwise end the line and start another, and a space is
// not allowed in a header name.
TEST_F(WebClient, RejectsMalformedMethodsAndHeaders) {
    const std::string url = server_.Url("/api");
    EXPECT_THROW(client_.Send("", url), std::invalid_argument);
    EXPECT_THROW(client_.Send("GET /evil HTTP/1.1\r\n", url), std::invalid_argument);
    EXPECT_THROW(client_.Send("POST", url, "", {{"X-Forge", "a\r\nX-Injected: 1"}}), std::invalid_argument);
    EXPECT_THROW(client_.Send("POST", url, "", {{"Bad Name", "v"}}), std::invalid_argument);
    // The explicit length keeps the zero byte and what follows; built from a plain literal, the
    // string would stop after the "a".
    EXPECT_THROW(client_.Send("POST", url, "", {{"X-Nul", std::string("a\0b", 3)}}), std::invalid_argument);
    EXPECT_EQ(client_.inFlight(), 0u);
}

// The same target goes through every kind of failure, and after each one it must hold its old
// content with no other file beside it. Only then does a successful download replace it.
TEST_F(WebClient, DownloadReplacesFileOnlyOnSuccess) {
    fs::path target = folder_ / "pack.bin";
    WriteFile(target, "good old content");
    server_.Route("/pack", 200, "fresh content");
    server_.Route("/gone", 404, "error page");
    // 1 MiB against the 1024-byte cap, sent in chunks so that the excess shows only while the body
    // is arriving.
    server_.Route("/huge", 200, std::string(1 << 20, 'h'), {{"Transfer-Encoding", "chunked"}});
    server_.Route("/zipped", 200, "not gzip", {{"Content-Encoding", "gzip"}});

    engine::WebClient capped(engine::WebSettings{.maxBodyBytes = 1024});
    struct Case {
        const char* name;
        std::string url;
        WebResult expected;
        // A 404 page is kept in memory for the caller to read and must not end up in the target
        // file.
        std::string memoryBody;
    };
    const Case failures[] = {
        {"not found", server_.Url("/gone"), WebResult::ProtocolError, "error page"},
        {"refused", server_.RefusedUrl("/pack"), WebResult::ConnectionError, ""},
        {"over the cap", server_.Url("/huge"), WebResult::DataProcessingError, ""},
        {"undecodable", server_.Url("/zipped"), WebResult::DataProcessingError, ""},
        {"missing file", "file://" + (folder_ / "nothing").string(), WebResult::ConnectionError, ""},
    };
    for (const Case& c : failures) {
        auto request = capped.Download(c.url, target);
        ASSERT_TRUE(Wait(capped, *request)) << c.name;
        EXPECT_EQ(request->result(), c.expected) << c.name << ": " << request->error();
        EXPECT_EQ(request->text(), c.memoryBody) << c.name << " (" << request->error() << ", code " << request->responseCode() << ")";
        EXPECT_EQ(ReadFile(target), "good old content") << c.name;
        EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"pack.bin"}) << c.name;
    }

    auto request = client_.Download(server_.Url("/pack"), target);
    EXPECT_EQ(request->downloadPath(), target);
    ASSERT_TRUE(Wait(client_, *request));
    EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    // On success the body is in the file alone, not in memory as well.
    EXPECT_TRUE(request->data().empty());
    EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_EQ(ReadFile(target), "fresh content");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"pack.bin"});

    fs::path copy = folder_ / "copy.bin";
    auto local = client_.Download("file://" + target.string(), copy);
    ASSERT_TRUE(Wait(client_, *local));
    EXPECT_EQ(local->result(), WebResult::Success) << local->error();
    EXPECT_EQ(ReadFile(copy), "fresh content");
}

TEST_F(WebClient, DownloadIntoMissingFolderFails) {
    server_.Route("/pack", 200, "content");
    auto request = client_.Download(server_.Url("/pack"), folder_ / "no" / "pack.bin");
    ASSERT_TRUE(Wait(client_, *request));
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
    EXPECT_NE(request->error().find("download file"), std::string::npos) << request->error();
    // The file is found to be unwritable before anything is sent, so the server sees no request.
    EXPECT_EQ(server_.Hits("/pack"), 0);
    // An empty target path is a caller's mistake and throws instead of giving a failed request.
    EXPECT_THROW(client_.Download(server_.Url("/pack"), ""), std::invalid_argument);
}

TEST_F(WebClient, AbortEndsRequestAndRemovesPartialDownload) {
    int completions = 0;
    client_.onComplete = [&completions](const engine::WebRequest& request) {
        ++completions;
        // The hook must see a finished request, also when the end comes from an abort.
        EXPECT_TRUE(request.isDone());
    };
    server_.Route("/slow", 200, "late");
    server_.Delay("/slow", 30.0);
    fs::path target = folder_ / "slow.bin";
    WriteFile(target, "keep me");

    auto request = client_.Download(server_.Url("/slow"), target);
    // Waits until the server has the request, so that the abort hits a running transfer and not
    // one still queued. The loop gives up after 5000 turns of at least a millisecond.
    for (int i = 0; i < 5000 && server_.Hits("/slow") == 0; ++i) {
        client_.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(server_.Hits("/slow"), 1);
    client_.Abort(request);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_EQ(request->error(), "request aborted");
    // The hook runs inside Abort; no poll is needed to deliver it.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(client_.inFlight(), 0u);
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"slow.bin"});

    // Aborting a finished request does nothing, and polling afterwards does not report it again.
    client_.Abort(request);
    client_.Poll();
    EXPECT_EQ(completions, 1);

    // Aborted before any poll, so it ends as aborted and not with the refusal of its scheme, and
    // it still counts as one completion.
    auto refused = client_.Get("ftp://127.0.0.1/");
    client_.Abort(refused);
    EXPECT_EQ(refused->error(), "request aborted");
    EXPECT_EQ(completions, 2);
}

// The hook starts a second request while the client is in the middle of polling, so adding to the
// requests in flight must not disturb that pass.
TEST_F(WebClient, CompletionHookSeesEachRequestOnceAndMayStartAnother) {
    server_.Route("/first", 200, "1");
    server_.Route("/second", 200, "2");
    std::vector<std::string> seen;
    std::shared_ptr<engine::WebRequest> second;
    client_.onComplete = [&](const engine::WebRequest& request) {
        seen.push_back(std::string(request.text()));
        // Empty only on the first completion, which stops the hook from starting requests without
        // end.
        if (!second) {
            second = client_.Get(server_.Url("/second"));
            client_.Poll();  // ignored while the outer Poll runs
        }
    };
    auto first = client_.Get(server_.Url("/first"));
    ASSERT_TRUE(Wait(client_, *first));
    ASSERT_TRUE(second);
    ASSERT_TRUE(Wait(client_, *second));
    // Further polls would show a completion being reported twice.
    for (int i = 0; i < 5; ++i) {
        client_.Poll();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

TEST_F(WebClient, SlowRequestDoesNotHoldUpOthers) {
    server_.Route("/slow", 200, "slow");
    server_.Delay("/slow", 30.0);
    server_.Route("/fast", 200, "fast");
    auto slow = client_.Get(server_.Url("/slow"));
    std::vector<std::shared_ptr<engine::WebRequest>> fast;
    for (int i = 0; i < 8; ++i) {
        fast.push_back(client_.Get(server_.Url("/fast")));
    }
    for (const auto& request : fast) {
        ASSERT_TRUE(Wait(client_, *request));
        EXPECT_EQ(request->text(), "fast");
    }
    EXPECT_EQ(server_.Hits("/fast"), 8);
    EXPECT_FALSE(slow->isDone());
    // Only the delayed request is left, so the eight fast ones finished beside it and did not
    // queue behind it.
    EXPECT_EQ(client_.inFlight(), 1u);
    client_.Abort(slow);
    EXPECT_EQ(client_.inFlight(), 0u);
}

// The test's shared pointer outlives the client, and the request must still end in a readable,
// finished state. Unlike Abort, destruction does not call the hook.
TEST_F(WebClient, DestroyingClientAbortsWhatIsInFlight) {
    server_.Route("/slow", 200, "late");
    server_.Delay("/slow", 30.0);
    fs::path target = folder_ / "slow.bin";
    std::shared_ptr<engine::WebRequest> request;
    bool hookCalled = false;
    {
        engine::WebClient client;
        client.onComplete = [&hookCalled](const engine::WebRequest&) { hookCalled = true; };
        request = client.Download(server_.Url("/slow"), target);
        // One poll lets the transfer start before the client goes out of scope.
        client.Poll();
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_FALSE(hookCalled);
    // Neither the target nor a partial file may stay behind.
    EXPECT_TRUE(FilesIn(folder_).empty());
}

} // namespace
