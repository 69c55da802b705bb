/*
 * Makes blocking IPv4 calls with time limits and optional cancellation, and runs small loopback
 * servers to test them against. The TCP and UDP requests share one path: the host is resolved, a
 * non-blocking socket is opened, and each wait goes through a poll that watches the socket and the
 * cancel pipe together. A cancel is a byte left in a pipe, so it stays triggered until Reset
 * drains it. Failures come back as a Result with text. The test server runs its own thread, which
 * its destructor wakes through a second pipe and joins before closing anything.
 */
#include "platform/net/Net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cerrno>
#include <cstring>
#include <thread>

#include <fmt/format.h>

namespace Net {
namespace {

// Owns one descriptor and closes it on every return path; -1 means it holds none. Copying is
// deleted because two owners would close the same number twice, the second time perhaps hitting an
// unrelated file.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Reads the global errno, so call it straight after the failed call, before anything else can
// overwrite it.
std::string Errno(const char* what) { return fmt::format("{0}: {1}", what, std::strerror(errno)); }

Result Fail(std::string text) { return Result{false, std::move(text)}; }

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and never goes negative, since poll takes a negative timeout
// as "wait forever". The cap of 1 << 30 keeps the cast to int from overflowing.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<int64_t>(left, 1 << 30));
}

// Until fd is ready, the deadline passes or the cancel is triggered.
// Until the socket is ready for `events`; else the failure: "Cancelled", or `timedOut` at the deadline.
Result WaitFor(int fd, short events, Clock::time_point deadline, const Cancel* cancel, const char* timedOut) {
    for (;;) {
        if (cancel && cancel->Triggered()) return Fail("Cancelled");
        // Without a cancel the second entry is left out through the count passed to poll.
        pollfd p[2] = {{fd, events, 0}, {cancel ? cancel->WakeFd() : -1, POLLIN, 0}};
        int r = ::poll(p, cancel ? 2 : 1, MsLeft(deadline));
        // A signal only restarts the wait; the time left is worked out again from the deadline, so
        // interruptions do not extend it.
        if (r < 0 && errno == EINTR) continue;
        // Checked before the socket's result, so a cancel wins when both are ready at once.
        if (cancel && (p[1].revents || cancel->Triggered())) return Fail("Cancelled");
        // An error or hang-up on the socket also counts as ready; the caller's next call on the
        // socket reports what happened.
        if (r > 0) return Result{true, {}};
        return Fail(timedOut);
    }
}

Clock::time_point After(int ms) { return Clock::now() + std::chrono::milliseconds(std::max(ms, 0)); }

// Checks the port before the lookup, so 0 or 65536 fails without waiting on a name. addr is
// written only once the host has been resolved.
Result MakeAddress(const std::string& host, int port, sockaddr_in& addr, int timeoutMs, const Cancel* cancel) {
    if (port <= 0 || port > 65535) return Fail(fmt::format("Bad port {0}", port));
    std::string ip;
    Result r = ResolveIPv4(host, ip, timeoutMs, cancel);
    if (!r) return r;
    std::memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, ip.c_str(), &addr.sin_addr);
    return Result{true, {}};
}

}  // namespace

// Both ends are non-blocking: Reset reads until the pipe is empty and would otherwise hang there,
// and Trigger would block on a full pipe.
Cancel::Cancel() { (void)!::pipe2(_pipe, O_CLOEXEC | O_NONBLOCK); }

Cancel::~Cancel() {
    for (int fd : _pipe)
        if (fd >= 0) ::close(fd);
}

// The byte is not consumed by those who wait on it, so one trigger reaches every waiter sharing
// this cancel, and later calls too, until Reset.
void Cancel::Trigger() { (void)!::write(_pipe[1], "x", 1); }

void Cancel::Reset() {
    char drain[64];
    while (::read(_pipe[0], drain, sizeof drain) > 0) {
    }
}

// A poll with zero timeout looks without reading, which leaves the byte in place for others.
bool Cancel::Triggered() const {
    pollfd p{_pipe[0], POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

Result ResolveIPv4(const std::string& host, std::string& address, int timeoutMs, const Cancel* cancel) {
    if (host.empty()) return Fail("Empty host name");
    in_addr direct{};
    // A dotted address is returned as it is, with no thread started and neither the timeout nor
    // the cancel consulted.
    if (::inet_pton(AF_INET, host.c_str(), &direct) == 1) {
        address = host;
        return Result{true, {}};
    }
    // The system lookup cannot be interrupted, so it runs on a thread of its own that the caller stops
    // waiting for; a late answer is dropped.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int rc = 0;
        std::string address;
    };
    // Shared by the caller and the detached thread, so whichever finishes last frees it. The
    // thread also has its own copy of host, because the caller may have returned long before the
    // lookup ends.
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        addrinfo* list = nullptr;
        int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
        std::string text;
        if (rc == 0 && list) {
            char buffer[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr, buffer, sizeof buffer);
            text = buffer;
        } else if (rc == 0) {
            // Success with an empty list is turned into an error, so that rc == 0 always comes
            // with an address.
            rc = EAI_NONAME;
        }
        if (list) ::freeaddrinfo(list);
        // Taken only after the slow lookup, so the waiting caller can get the mutex back to check
        // its cancel and deadline.
        std::lock_guard lock(lookup->mutex);
        lookup->rc = rc;
        lookup->address = std::move(text);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    const auto deadline = After(timeoutMs);
    std::unique_lock lock(lookup->mutex);
    // The finished flag is tested first, so an answer that has already arrived is used even if the
    // deadline has just passed.
    while (!lookup->finished) {
        if (cancel && cancel->Triggered()) return Fail("Cancelled");
        if (Clock::now() >= deadline) return Fail(fmt::format("Name lookup of {0} timed out", host));
        // Short waits, so a cancel is seen promptly.
        lookup->done.wait_for(lock, std::chrono::milliseconds(10));
    }
    if (lookup->rc != 0) return Fail(fmt::format("Cannot resolve {0}: {1}", host, ::gai_strerror(lookup->rc)));
    address = lookup->address;
    return Result{true, {}};
}

// A non-blocking socket of that type, and the peer's address (looked up within the connect time).
Result OpenSocket(const std::string& host, int port, int type, Timeouts timeouts, const Cancel* cancel, sockaddr_in& addr,
                  Fd& s) {
    Result r = MakeAddress(host, port, addr, timeouts.connectMs, cancel);
    if (!r) return r;
    // Stored straight in the caller's Fd, which then closes it whatever fails later. That Fd must
    // come in empty, as assigning the number does not close an earlier one.
    s.fd = ::socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s.fd < 0) return Fail(Errno("socket"));
    return Result{true, {}};
}

Result TcpReadAll(const std::string& host, int port, std::string& out, Timeouts timeouts, size_t maxBytes,
                  const Cancel* cancel) {
    out.clear();
    // One deadline for the lookup and the connection together.
    const auto connectDeadline = After(timeouts.connectMs);
    sockaddr_in addr{};
    Fd s(-1);
    if (Result r = OpenSocket(host, port, SOCK_STREAM, timeouts, cancel, addr, s); !r) return r;
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A non-blocking connect normally reports EINPROGRESS; the outcome is known once the
        // socket becomes writable.
        if (errno != EINPROGRESS) return Fail(Errno("connect"));
        if (Result w = WaitFor(s.fd, POLLOUT, connectDeadline, cancel, "Connect timed out"); !w) return w;
        // A socket turns writable when the connection fails as well, so SO_ERROR has to tell the
        // two apart.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            // Put into errno because Errno() takes its text from there.
            errno = err;
            return Fail(Errno("connect"));
        }
    }
    char buffer[512];
    // The whole reply has readMs, not each piece of it.
    const auto replyDeadline = After(timeouts.readMs);
    for (;;) {
        if (Result w = WaitFor(s.fd, POLLIN, replyDeadline, cancel, "Read timed out"); !w) return w;
        ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return Fail(Errno("recv"));
        }
        // The peer closing its side marks the end of the reply; a peer that stays open runs into
        // the read deadline, and out keeps what had arrived.
        if (n == 0) break;
        // With maxBytes 1000 and 512 bytes held, another 512 would make 1024, so 488 are kept and
        // the call fails with out exactly full. The size never passes maxBytes, so the subtraction
        // cannot wrap. A reply of exactly 1000 bytes succeeds.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            out.append(buffer, maxBytes - out.size());
            return Fail(fmt::format("Reply longer than {0} bytes", maxBytes));
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    return Result{true, {}};
}

Result UdpRequest(const std::string& host, int port, const std::vector<uint8_t>& request, std::vector<uint8_t>& reply,
                  Timeouts timeouts, size_t maxBytes, const Cancel* cancel) {
    reply.clear();
    // Covers the lookup and the wait to send; the wait for the reply gets its own readMs, counted
    // from after the send.
    const auto sendDeadline = After(timeouts.connectMs);
    sockaddr_in addr{};
    Fd s(-1);
    if (Result r = OpenSocket(host, port, SOCK_DGRAM, timeouts, cancel, addr, s); !r) return r;
    // Connected UDP: replies from any other peer are dropped by the kernel.
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return Fail(Errno("connect"));
    if (Result w = WaitFor(s.fd, POLLOUT, sendDeadline, cancel, "Send timed out"); !w) return w;
    if (::send(s.fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size()))
        return Fail(Errno("send"));
    if (Result w = WaitFor(s.fd, POLLIN, After(timeouts.readMs), cancel, "Receive timed out"); !w) return w;
    // One spare byte reveals an oversized datagram, which recv would otherwise cut silently: with
    // maxBytes 512, reading 513 bytes means it was too long.
    std::vector<uint8_t> buffer(maxBytes + 1);
    ssize_t n = ::recv(s.fd, buffer.data(), buffer.size(), 0);
    if (n < 0) return Fail(Errno("recv"));
    if (static_cast<size_t>(n) > maxBytes) return Fail(fmt::format("Reply longer than {0} bytes", maxBytes));
    reply.assign(buffer.begin(), buffer.begin() + n);
    return Result{true, {}};
}

// ---- loopback servers for tests

struct LoopbackServer::Impl {
    Kind kind;
    std::vector<uint8_t> reply;
    // Peers are accepted, or datagrams read, and counted, but get no answer.
    bool silent;
    // Pause before each byte of a TCP reply; 0 sends the reply in one go. Five bytes at 100 ms
    // take about half a second.
    int dripMs = 0;
    int fd = -1;
    int wake[2] = {-1, -1};
    // Atomic because the server thread counts while the owner's thread reads.
    std::atomic<int> connections{0};
    std::thread thread;

    void Run() {
        std::vector<int> held;  // a silent TCP server keeps its peers open
        for (;;) {
            pollfd p[2] = {{fd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            // Looked at before the socket, so a stop is not delayed by waiting peers.
            if (p[1].revents) break;
            if (!(p[0].revents & POLLIN)) continue;
            if (kind == Kind::Tcp) {
                int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c < 0) continue;
                ++connections;
                if (silent) {
                    held.push_back(c);
                    continue;
                }
                if (dripMs > 0) {
                    // One byte at a time; the peer is kept open after the last one.
                    for (uint8_t b : reply) {
                        // Polling the wake pipe doubles as the pause, so the destructor can end a
                        // drip at once. No other peer is served meanwhile.
                        pollfd w{wake[0], POLLIN, 0};
                        if (::poll(&w, 1, dripMs) > 0) {
                            ::close(c);
                            // This return skips the closing loop at the end of Run, so the held
                            // peers are closed here.
                            for (int h : held) ::close(h);
                            return;
                        }
                        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a
                        // SIGPIPE that would end the process.
                        if (::send(c, &b, 1, MSG_NOSIGNAL) != 1) break;
                    }
                    held.push_back(c);
                    continue;
                }
                if (!reply.empty()) (void)!::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(c);
            } else {
                uint8_t buffer[1500];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
                if (n < 0) continue;
                ++connections;
                if (silent) continue;
                (void)!::sendto(fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
            }
        }
        for (int c : held) ::close(c);
    }
};

LoopbackServer::LoopbackServer(Kind kind, std::vector<uint8_t> reply, bool silent)
    : LoopbackServer(kind, std::move(reply), silent, 0) {}

LoopbackServer LoopbackServer::Dripping(std::vector<uint8_t> reply, int dripMs) {
    return LoopbackServer(Kind::Tcp, std::move(reply), false, dripMs);
}

LoopbackServer::LoopbackServer(Kind kind, std::vector<uint8_t> reply, bool silent, int dripMs) : _impl(new Impl) {
    _impl->kind = kind;
    _impl->reply = std::move(reply);
    _impl->silent = silent;
    _impl->dripMs = dripMs;
    _impl->fd = ::socket(AF_INET, (kind == Kind::Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(_impl->fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Listening starts before the constructor returns, so a client may connect right away and wait
    // in the queue until the thread accepts it.
    if (kind == Kind::Tcp) ::listen(_impl->fd, 8);
    socklen_t len = sizeof addr;
    ::getsockname(_impl->fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _port = ntohs(addr.sin_port);
    (void)!::pipe2(_impl->wake, O_CLOEXEC);
    // Started last, since Run uses the socket, the wake pipe and the settings without locking. It
    // captures the Impl pointer rather than this, so the thread does not depend on the server
    // object's own address.
    _impl->thread = std::thread([impl = _impl] { impl->Run(); });
}

LoopbackServer::~LoopbackServer() {
    (void)!::write(_impl->wake[1], "x", 1);
    // The descriptors and the Impl may only go once the thread has ended, as it uses them until
    // then.
    _impl->thread.join();
    ::close(_impl->fd);
    ::close(_impl->wake[0]);
    ::close(_impl->wake[1]);
    delete _impl;
}

int LoopbackServer::Connections() const { return _impl->connections.load(); }

}  // namespace Net
