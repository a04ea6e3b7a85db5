// A TCP connection to another program, with waits bounded by a time-out. Made by the
// platform's sockets: POSIX natively, Winsock on Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace volmira::stub {

class TcpConnection {
  public:
    virtual ~TcpConnection() = default;
    // False when the bytes could not all be sent.
    virtual bool Send(const std::string& bytes) = 0;
    // Waits up to timeoutMs for bytes: their count, 0 when none came in time, -1 when the
    // connection was closed or failed.
    virtual int Receive(char* buffer, int size, int timeoutMs) = 0;
};

// Why a connection could not be made.
enum class ConnectError {
    None,
    Unresolved,  // the host name does not resolve
    Refused,     // nobody listens at the port, or the connection failed
    TimedOut,    // no answer within the time-out
};

// Connects to host:port (a name, a dotted IPv4 address or an IPv6 address without brackets)
// within timeoutMs, trying each address the name resolves to in turn; nullptr when it cannot,
// with the reason in error.
std::unique_ptr<TcpConnection> ConnectTcp(const std::string& host, uint16_t port, int timeoutMs,
                                          ConnectError* error = nullptr);

}  // namespace volmira::stub
