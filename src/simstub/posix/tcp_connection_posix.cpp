/*
 * Opens TCP connections with a time limit and wraps the socket in an object that owns it.
 * ConnectTcp resolves the host and tries its addresses in turn through ConnectOne, which leaves
 * the socket non-blocking. Send and Receive rely on that and use poll to limit their waits.
 */
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "simstub/tcp_connection.h"

namespace volmira::stub {
namespace {

class PosixConnection : public TcpConnection {
  public:
    explicit PosixConnection(int fd) : fd_(fd) {}
    ~PosixConnection() override { close(fd_); }

    bool Send(const std::string& bytes) override {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // MSG_NOSIGNAL turns a connection closed by the peer into an error return; otherwise
            // SIGPIPE could end the process.
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                // The send buffer is full: wait up to a second for room. On false, part of the
                // bytes may already have gone out.
                pollfd p{fd_, POLLOUT, 0};
                if (poll(&p, 1, 1000) <= 0) return false;
                continue;
            }
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    int Receive(char* buffer, int size, int timeoutMs) override {
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, timeoutMs);
        if (ready == 0) return 0;
        if (ready < 0) return errno == EINTR ? 0 : -1;
        const ssize_t n = recv(fd_, buffer, static_cast<size_t>(size), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // recv gives 0 when the peer has closed, which becomes -1 here, since 0 tells the caller
        // that nothing has come yet.
        return n > 0 ? static_cast<int>(n) : -1;
    }

  private:
    int fd_;
};

// One address within timeoutMs: the socket, or -1 with the reason.
int ConnectOne(const addrinfo& a, int timeoutMs, ConnectError& error) {
    const int fd = socket(a.ai_family, a.ai_socktype, a.ai_protocol);
    if (fd < 0) {
        error = ConnectError::Refused;
        return -1;
    }
    // Non-blocking, so that connect returns at once with EINPROGRESS and the poll below sets the
    // limit.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int result = connect(fd, a.ai_addr, a.ai_addrlen);
    error = ConnectError::Refused;
    if (result < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int failure = 0;
        socklen_t length = sizeof failure;
        // A failed attempt also makes the socket writable, so SO_ERROR has to say whether the
        // connection stands.
        const int ready = poll(&p, 1, timeoutMs);
        if (ready == 0) error = ConnectError::TimedOut;
        result = ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 &&
                         failure == 0
                     ? 0
                     : -1;
    }
    if (result != 0) {
        close(fd);
        return -1;
    }
    error = ConnectError::None;
    return fd;
}

}  // namespace

std::unique_ptr<TcpConnection> ConnectTcp(const std::string& host, uint16_t port, int timeoutMs,
                                          ConnectError* error) {
    ConnectError why = ConnectError::Unresolved;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int fd = -1;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) == 0) {
        // Each address gets the full timeoutMs, so two dead ones can take twice as long; why keeps
        // the reason of the last one tried, or Unresolved if the lookup failed.
        for (const addrinfo* a = found; a && fd < 0; a = a->ai_next)
            fd = ConnectOne(*a, timeoutMs, why);
        freeaddrinfo(found);
    }
    if (error) *error = why;
    if (fd < 0) return nullptr;
    const int one = 1;
    // Small requests go out at once instead of being held back to be joined with later ones.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return std::make_unique<PosixConnection>(fd);
}

}  // namespace volmira::stub
