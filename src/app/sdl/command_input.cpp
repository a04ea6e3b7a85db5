/*
 * A reader thread waits on standard input and on a stop pipe together, cuts the input into lines
 * and queues them under a mutex for Take. Stop writes to the pipe to end a blocked wait, then
 * joins the thread.
 */
#include "command_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace volmira {

CommandInput::CommandInput(std::function<void()> wake) : wake_(std::move(wake)) {}

CommandInput::~CommandInput() {
    Stop();
}

void CommandInput::Start() {
    // A repeated Start changes nothing until Stop has joined the reader. Without a pipe no reader
    // starts, as nothing could wake it to stop.
    if (reader_.joinable() || pipe(stopPipe_) != 0) return;
    reader_ = std::thread([this] { Read(); });
}

void CommandInput::Stop() {
    if (reader_.joinable()) {
        const char stop = 1;
        if (write(stopPipe_[1], &stop, 1) < 0) {
            // The reader then ends with the process.
            reader_.detach();
        } else {
            reader_.join();
        }
    }
    for (int& fd : stopPipe_) {
        if (fd >= 0) close(fd);
        // Lets Stop run again from the destructor without closing a descriptor twice.
        fd = -1;
    }
}

std::vector<std::string> CommandInput::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    lines.swap(lines_);
    return lines;
}

void CommandInput::Read() {
    std::string pending;
    char buffer[4096];
    for (;;) {
        // A terminal of which the program is not the foreground: looked at again later.
        const bool background = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) != getpgrp();
        pollfd fds[2] = {{stopPipe_[0], POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // In the background only the stop pipe is polled, with the foreground checked again every
        // 500 ms.
        const int ready = poll(fds, background ? 1 : 2, background ? 500 : -1);
        if (ready < 0 && errno != EINTR) return;
        if (fds[0].revents) return;
        if (background || ready <= 0 || !fds[1].revents) continue;
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the end of the input
        pending.append(buffer, static_cast<size_t>(n));
        bool any = false;
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::lock_guard<std::mutex> lock(mutex_);
            // From "ab\ncd" the line "ab" is queued and "cd" waits for more input.
            lines_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            any = true;
        }
        // The lock is released by now, so wake_ may itself call Take.
        if (any) wake_();
    }
    // A last line without a newline still counts.
    if (!pending.empty()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(pending);
        }
        wake_();
    }
}

}  // namespace volmira
