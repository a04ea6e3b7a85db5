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
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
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
        return n > 0 ? static_cast<int>(n) : -1;
    }

  private:
    int fd_;
};

}  // namespace

std::unique_ptr<TcpConnection> ConnectTcp(const std::string& host, uint16_t port, int timeoutMs) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return nullptr;
    const int fd = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (fd < 0) {
        freeaddrinfo(found);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int result = connect(fd, found->ai_addr, found->ai_addrlen);
    freeaddrinfo(found);
    if (result < 0 && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        result = poll(&p, 1, timeoutMs) == 1 &&
                         getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0
                     ? 0
                     : -1;
    }
    if (result != 0) {
        close(fd);
        return nullptr;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return std::make_unique<PosixConnection>(fd);
}

}  // namespace volmira::stub
