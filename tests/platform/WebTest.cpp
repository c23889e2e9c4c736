/*
 * Exercises the posting calls of `Web` against real sockets on the loopback address, without any
 * outside host. A test starts a local peer, posts to it with a callback that fills a `Delivery`,
 * and then drives `Web::waitAll` so that the callback runs on the test's own thread. The peer
 * decides the outcome: `OneShotServer` answers from a thread of its own, a bare `Listener` stays
 * silent or is closed to refuse, and an `openssl` child process offers a self-signed certificate.
 * A `Delivery` has to outlive its post, because the callback writes into it by reference.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/CurlLibrary.h"
#include "platform/ScratchDir.h"
#include "platform/Web.h"

// POSIX leaves this declaration to the program. It is handed to the spawn call so that child
// processes get the same environment as the test.
extern char** environ;

using platform::Web;
using platform::WebResult;

namespace {

using SteadyClock = std::chrono::steady_clock;

// A listening socket on 127.0.0.1 with a port the kernel picks.
class Listener {
  public:
    Listener() {
        // The close-on-exec flag keeps a spawned program from inheriting the socket, which would
        // hold the port open after close() here.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        // The address was bound with port 0, so the port picked by the kernel is known only after
        // asking for the socket's name.
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~Listener() { close(); }
    // Can be called repeatedly: the descriptor becomes -1, so the destructor does not close it a
    // second time. The port number is kept, so url() still names the now closed port.
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd() const { return fd_; }
    int port() const { return port_; }
    std::string url(const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + "/mobile_card.api.post.v2.php";
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Answers one request with a fixed body and keeps what it received.
class OneShotServer {
  public:
    explicit OneShotServer(std::string answer) : answer_(std::move(answer)) {
        thread_ = std::thread([this] { serve(); });
    }
    // The thread is no longer joinable if request() has already waited for it; destroying a
    // joinable std::thread would end the program.
    ~OneShotServer() {
        listener_.close();
        if (thread_.joinable()) thread_.join();
    }
    std::string url() const { return listener_.url(); }
    // Joining first means that the serving thread has finished writing the text before it is read,
    // so the string needs no lock. It blocks until that thread ends.
    std::string request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }
    bool answered() const { return answered_; }

  private:
    void serve() {
        pollfd p{listener_.fd(), POLLIN, 0};
        // Waits at most 10 s for a connection, so the thread ends, and can be joined, even if no
        // client comes.
        if (::poll(&p, 1, 10000) != 1) return;
        const int client = ::accept(listener_.fd(), nullptr, nullptr);
        if (client < 0) return;
        char buf[4096];
        // The full length is unknown until the headers are in, so the loop starts with the largest
        // possible value and reads on.
        size_t expected = std::string::npos;
        while (request_.size() < expected) {
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) break;
            request_.append(buf, static_cast<size_t>(n));
            // One recv may bring only part of the request. The total is the header end, plus 4 for
            // the blank line's bytes, plus the announced body: a header end at offset 150 with a
            // length of 20 gives 174. The 16 skipped below is the length of "Content-Length: ".
            const auto end = request_.find("\r\n\r\n");
            const auto len = request_.find("Content-Length: ");
            if (end != std::string::npos && len != std::string::npos)
                expected = end + 4 + std::stoul(request_.substr(len + 16));
        }
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
        ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        answered_ = true;
        ::close(client);
    }
    Listener listener_;
    std::string answer_;
    std::string request_;
    std::atomic<bool> answered_{false};
    // Started in the constructor's body, when the listener and the answer that it uses are already
    // constructed.
    std::thread thread_;
};

struct Delivery {
    // Empty until the callback has run, so tests assert the call count before they dereference it.
    std::optional<WebResult> result;
    std::thread::id thread;
    SteadyClock::time_point at;
    int calls = 0;
};

// The returned callback holds a reference to `d`, not a copy. Counting calls lets a test tell one
// delivery from none or several.
std::function<void(const WebResult&)> recordInto(Delivery& d) {
    return [&d](const WebResult& r) {
        d.result = r;
        d.thread = std::this_thread::get_id();
        d.at = SteadyClock::now();
        ++d.calls;
    };
}

TEST(Web, UrlEncodeKeepsUnreservedCharactersAndEscapesTheRest) {
    EXPECT_EQ(Web::urlEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Web::urlEncode("a b&c=d+e/f?"), "a%20b%26c%3Dd%2Be%2Ff%3F");
    EXPECT_EQ(Web::urlEncode("Có"), "C%C3%B3");
    EXPECT_EQ(Web::urlEncode(""), "");
}

TEST(Web, AnAnswerIsDeliveredOnTheMainThreadByPump) {
    OneShotServer server("00|a|b");
    Delivery d;
    Web::postForm(server.url(), {{"func", "CardCharge"}, {"pin_card", "12 34&5"}, {"client_email", ""}}, 5.0,
                  recordInto(d));
    EXPECT_EQ(Web::pending(), 1u);
    const std::string request = server.request();  // the worker has posted and got its answer
    // The server has sent its answer by now, but the worker may still be reading it. The pause
    // gives it time to finish, so a count of 0 shows that completion alone does not run the
    // callback.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(d.calls, 0) << "answers wait for pump()";

    Web::waitAll(5.0);
    ASSERT_EQ(d.calls, 1);
    EXPECT_EQ(d.thread, std::this_thread::get_id());
    EXPECT_TRUE(d.result->ok);
    EXPECT_EQ(d.result->status, 200);
    EXPECT_EQ(d.result->body, "00|a|b");
    EXPECT_EQ(Web::pending(), 0u);
    // A search from position 0 backwards can match only at the very start, so this checks the
    // request line as a prefix.
    EXPECT_EQ(request.rfind("POST /mobile_card.api.post.v2.php HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
    // The space and the ampersand inside a value are escaped, so "12 34&5" cannot split into two
    // fields, and an empty value still sends its name and equals sign.
    EXPECT_NE(request.find("\r\n\r\nfunc=CardCharge&pin_card=12%2034%265&client_email="), std::string::npos)
        << request;
}

TEST(Web, PostsToAClosedPortEndAsTransportErrors) {
    Listener closed;
    const std::string url = closed.url();
    closed.close();  // nothing listens there any more
    Delivery d[3];
    for (auto& one : d) Web::postForm(url, {{"a", "b"}}, 5.0, recordInto(one));
    EXPECT_EQ(Web::pending(), 3u);
    Web::waitAll(10.0);
    EXPECT_EQ(Web::pending(), 0u);
    for (auto& one : d) {
        ASSERT_EQ(one.calls, 1);
        EXPECT_EQ(one.thread, std::this_thread::get_id());
        EXPECT_FALSE(one.result->ok);
        EXPECT_FALSE(one.result->error.empty());
        EXPECT_TRUE(one.result->body.empty());
    }
}

TEST(Web, AServerThatNeverAnswersEndsWithinTheTimeOut) {
    Listener silent;  // the kernel accepts the connection; nobody ever reads or answers
    Delivery d;
    const auto start = SteadyClock::now();
    Web::postForm(silent.url(), {{"a", "b"}}, 1.0, recordInto(d));
    Web::waitAll(10.0);
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->ok);
    EXPECT_NE(d.result->error.find("Timeout"), std::string::npos) << d.result->error;
    // Measured to the moment the callback ran. The lower bound rules out a connection that failed
    // at once, which would also be reported as not ok.
    const double seconds = std::chrono::duration<double>(d.at - start).count();
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 4.0);  // the 1 s time-out plus scheduling slack, far below the 10 s wait
}

// Returns the exit status, or -1 if the program cannot be started or is ended by a signal. With
// `background` set it returns 0 once the child is started, and the caller then has to stop the
// child and wait for it.
int runProgram(const std::vector<std::string>& args, pid_t* background = nullptr) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // The spawn call finds the end of the arguments by this null entry. The pointers lead into
    // `args`, which outlives the call.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    if (background) {
        *background = pid;
        return 0;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Tells whether something accepts connections on the port, by opening one and closing it at once.
bool canConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

TEST(Web, ASelfSignedCertificateIsRefused) {
    if (runProgram({"openssl", "version"}) != 0) GTEST_SKIP() << "the openssl command is not installed";
    ScratchDir dir;
    const std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
    ASSERT_EQ(
        runProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1"}),
        0);
    int port = 0;
    {
        // Destroyed at the end of this block, which frees the port for the server started below.
        Listener probe;  // a port that is free right now
        port = probe.port();
    }
    pid_t server = 0;
    ASSERT_EQ(runProgram({"openssl", "s_server", "-accept", std::to_string(port), "-cert", cert, "-key", key,
                          "-www", "-quiet"},
                         &server),
              0);
    bool up = false;
    // Tries up to 100 times with 50 ms between tries, about 5 s in all, because the child needs
    // time before it listens.
    for (int i = 0; i < 100 && !(up = canConnect(port)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    Delivery d;
    if (up) {
        Web::postForm("https://127.0.0.1:" + std::to_string(port) + "/", {{"a", "b"}}, 5.0, recordInto(d));
        Web::waitAll(10.0);
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    // Asserted only after the child is stopped and reaped: a failing ASSERT leaves the test at
    // once and would leave the server running.
    ASSERT_TRUE(up) << "openssl s_server did not start";
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->ok);
    // The text separates a refused certificate from other failures, such as a time-out or a
    // refused connection.
    EXPECT_NE(d.result->error.find("certificate"), std::string::npos) << d.result->error;
}

TEST(Web, AnUnsupportedSchemeIsATransportError) {
    Delivery d;
    Web::postForm("file:///etc/passwd", {}, 2.0, recordInto(d));
    Web::waitAll(5.0);
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->ok);
    EXPECT_TRUE(d.result->body.empty());
}

}  // namespace

// Without its network library a post fails as a transport error naming the library, and reaches
// no server; once the library can be opened again, posts go out again.
TEST(Web, WithoutTheNetworkLibraryAPostIsATransportErrorThatReachesNoServer) {
    Listener server;
    platform::CurlLibrary::setSystemFile("libtwinlink-absent.so.0");
    Delivery d;
    Web::postForm(server.url(), {{"a", "b"}}, 5.0, recordInto(d));
    Web::waitAll(10.0);
    ASSERT_EQ(d.calls, 1);
    EXPECT_FALSE(d.result->ok);
    EXPECT_NE(d.result->error.find("the network library libtwinlink-absent.so.0 cannot be loaded"), std::string::npos)
        << d.result->error;
    // A zero time-out only asks whether a connection is waiting to be accepted. None may be, since
    // the post has already ended.
    pollfd waiting{server.fd(), POLLIN, 0};
    EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "a connection reached the server";

    platform::CurlLibrary::setSystemFile("");
    // With the port closed the second post still fails, but for a different reason, so the error
    // text shows whether the library was the cause.
    server.close();
    Delivery again;
    Web::postForm(server.url(), {{"a", "b"}}, 5.0, recordInto(again));
    Web::waitAll(10.0);
    ASSERT_EQ(again.calls, 1);
    EXPECT_FALSE(again.result->ok);
    EXPECT_EQ(again.result->error.find("network library"), std::string::npos) << again.result->error;
}
