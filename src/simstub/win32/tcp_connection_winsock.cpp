/*
 * Opens TCP connections with a time limit and wraps the socket in a TcpConnection. ConnectTcp
 * starts Winsock, resolves the host and tries its addresses in turn through ConnectOne until one
 * answers. The socket stays non-blocking afterwards, so Send and Receive do their waiting in
 * select. The connection object owns the socket and closes it when destroyed.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "simstub/tcp_connection.h"

namespace volmira::stub {
namespace {

bool StartWinsock() {
    // Runs once in the process, on the first call; a failure is remembered too and not tried
    // again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

class WinsockConnection : public TcpConnection {
  public:
    explicit WinsockConnection(SOCKET s) : s_(s) {}
    ~WinsockConnection() override { closesocket(s_); }

    bool Send(const std::string& bytes) override {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, so the loop goes on from what was accepted.
            const int n = send(s_, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
            if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
                fd_set out;
                FD_ZERO(&out);
                FD_SET(s_, &out);
                timeval t{1, 0};
                // Waits up to one second for room in the send buffer. The limit applies to each
                // wait, not to the whole message.
                if (select(0, nullptr, &out, nullptr, &t) <= 0) return false;
                continue;
            }
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    int Receive(char* buffer, int size, int timeoutMs) override {
        fd_set in;
        FD_ZERO(&in);
        FD_SET(s_, &in);
        // Splits milliseconds into seconds and microseconds: 2500 gives 2 and 500000.
        timeval t{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready = select(0, &in, nullptr, nullptr, &t);
        if (ready == 0) return 0;
        if (ready < 0) return -1;
        const int n = recv(s_, buffer, size, 0);
        if (n == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
        // recv returns 0 when the peer has closed. That becomes -1 here, because 0 tells the
        // caller that nothing has arrived yet.
        return n > 0 ? n : -1;
    }

  private:
    SOCKET s_;
};

// One address within timeoutMs: the socket, or INVALID_SOCKET with the reason.
SOCKET ConnectOne(const addrinfo& a, int timeoutMs, ConnectError& error) {
    // The reason for every failure below except a timeout of select.
    error = ConnectError::Refused;
    const SOCKET s = socket(a.ai_family, a.ai_socktype, a.ai_protocol);
    if (s == INVALID_SOCKET) return s;
    // Makes connect return at once, so that select can enforce the time limit.
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    int result = connect(s, a.ai_addr, static_cast<int>(a.ai_addrlen));
    if (result == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
        fd_set out, failed;
        FD_ZERO(&out);
        FD_SET(s, &out);
        // Winsock reports a failed connect in the exception set; without it a refusal would look
        // like a timeout.
        FD_ZERO(&failed);
        FD_SET(s, &failed);
        timeval t{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready = select(0, nullptr, &out, &failed, &t);
        if (ready == 0) error = ConnectError::TimedOut;
        result = ready == 1 && FD_ISSET(s, &out) ? 0 : -1;
    }
    if (result != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    error = ConnectError::None;
    return s;
}

}  // namespace

std::unique_ptr<TcpConnection> ConnectTcp(const std::string& host, uint16_t port, int timeoutMs,
                                          ConnectError* error) {
    // Stays Unresolved only if the name lookup fails. Otherwise it ends as the result of the last
    // address tried. The time limit applies to each address, so two silent ones at 3000 ms take
    // about 6 seconds.
    ConnectError why = ConnectError::Unresolved;
    SOCKET s = INVALID_SOCKET;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (!StartWinsock()) {
        why = ConnectError::Refused;
    } else if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0) {
        for (const addrinfo* a = found; a && s == INVALID_SOCKET; a = a->ai_next)
            s = ConnectOne(*a, timeoutMs, why);
        freeaddrinfo(found);
    }
    if (error) *error = why;
    if (s == INVALID_SOCKET) return nullptr;
    // Turns off Nagle's algorithm, so short messages are not held back to be merged with later
    // ones.
    const BOOL one = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
    return std::make_unique<WinsockConnection>(s);
}

}  // namespace volmira::stub
