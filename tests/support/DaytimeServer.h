#pragma once
// A daytime server on loopback for tests that reach network time. Its clock starts at 2024-01-01 and moves
// on by `step` seconds at every answer (a minute by default, so the research room earns at every answer).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <thread>

#include "frame/NetworkTime.h"

class MovingDaytimeServer {
public:
    explicit MovingDaytimeServer(int64_t step = 60) {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(_fd, 8);
        socklen_t len = sizeof a;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&a), &len);
        _port = ntohs(a.sin_port);
        _thread = std::thread([this, step] {
            for (int64_t t = 1704067200; !_stop; t += step) {
                const int c = ::accept(_fd, nullptr, nullptr);
                if (c < 0) break;
                const std::time_t now = static_cast<std::time_t>(t);
                std::tm utc{};
                gmtime_r(&now, &utc);
                char line[96];
                std::strftime(line, sizeof line, "\n60310 %y-%m-%d %H:%M:%S 00 0 0 123.4 UTC(NIST) *\n", &utc);
                ::send(c, line, std::strlen(line), MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~MovingDaytimeServer() {
        _stop = true;
        ::shutdown(_fd, SHUT_RDWR);
        ::close(_fd);
        _thread.join();
    }
    int Port() const { return _port; }

    // Network time from this server for the life of the returned guard.
    struct Use {
        explicit Use(const MovingDaytimeServer& server) {
            NetworkTimeSettings time;
            time.Server = "127.0.0.1";
            time.Port = server.Port();
            time.ObsolescenceSeconds = 0;
            NetworkTime::Configure(time);
        }
        ~Use() { NetworkTime::Configure({}); }
    };

private:
    int _fd = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
