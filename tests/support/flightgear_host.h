// What a test that starts a FlightGear of its own asks of the machine first: the memory free,
// and a port of its range on the loopback address that nothing listens on.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace volmira::testing {

// MemAvailable of /proc/meminfo in kB; 0 when it cannot be read.
inline double AvailableMemoryKb() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    double kb = 0;
    while (meminfo >> key >> kb) {
        if (key == "MemAvailable:") return kb;
        meminfo.ignore(256, '\n');
    }
    return 0;
}

// The first port of first..last on 127.0.0.1 that can be bound now; 0 when none.
inline uint16_t FreeLoopbackPort(uint16_t first, uint16_t last) {
    for (unsigned port = first; port <= last; ++port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        close(fd);
        if (bound) return static_cast<uint16_t>(port);
    }
    return 0;
}

}  // namespace volmira::testing
