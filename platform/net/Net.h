#pragma once
// Small blocking sockets with time-outs: TCP read-until-close and one UDP request/reply, plus name lookup.
// Every operation is bounded in time, and every reply in size, so a silent peer cannot hold a caller.
#include <cstdint>
#include <string>
#include <vector>

namespace Net {

// connectMs bounds the name lookup and the connection (or the send), readMs the whole reply however the
// peer drips it.
struct Timeouts {
    int connectMs = 5000;
    int readMs = 5000;
};

// Ends blocking operations from another thread: once triggered, every operation given it returns at once
// with "Cancelled". Reset makes it usable again.
class Cancel {
public:
    Cancel();
    ~Cancel();
    Cancel(const Cancel&) = delete;
    Cancel& operator=(const Cancel&) = delete;
    void Trigger();
    void Reset();
    bool Triggered() const;
    int WakeFd() const { return _pipe[0]; }

private:
    int _pipe[2] = {-1, -1};
};

constexpr size_t MaxReplyBytes = 1024;

struct Result {
    bool ok = false;
    std::string error;  // why it failed; empty on success
    explicit operator bool() const { return ok; }
};

// First IPv4 address of a host name (or a dotted address), as dotted text. A lookup that hangs is given up
// after timeoutMs.
Result ResolveIPv4(const std::string& host, std::string& address, int timeoutMs = 5000, const Cancel* cancel = nullptr);

// Connects to host:port over TCP and reads until the peer closes, at most maxBytes (more is an error).
// `out` holds what was read, also on failure.
Result TcpReadAll(const std::string& host, int port, std::string& out, Timeouts timeouts = {},
                  size_t maxBytes = MaxReplyBytes, const Cancel* cancel = nullptr);

// Sends one datagram to host:port (IPv4) and waits for one reply of at most maxBytes.
Result UdpRequest(const std::string& host, int port, const std::vector<uint8_t>& request,
                  std::vector<uint8_t>& reply, Timeouts timeouts = {}, size_t maxBytes = MaxReplyBytes,
                  const Cancel* cancel = nullptr);

// Tests: small loopback servers on an ephemeral port, answering from a thread of their own.
class LoopbackServer {
public:
    enum class Kind { Tcp, Udp };
    // Answers every request (a TCP connection or a datagram) with `reply`; a `silent` server never answers.
    LoopbackServer(Kind kind, std::vector<uint8_t> reply, bool silent = false);
    // A TCP server that sends its reply one byte every dripMs and never closes first.
    static LoopbackServer Dripping(std::vector<uint8_t> reply, int dripMs);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    int Port() const { return _port; }
    int Connections() const;  // requests seen

private:
    struct Impl;
    LoopbackServer(Kind kind, std::vector<uint8_t> reply, bool silent, int dripMs);
    Impl* _impl;
    int _port = 0;
};

}  // namespace Net
