// The lines of the standard input, read on a thread of their own and handed to the main thread,
// which carries them out between events. A terminal is read only while the program runs in its
// foreground, so that a program started in the background of a shell is not stopped.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace volmira {

class CommandInput {
  public:
    // wake is called on the reader's thread after lines came.
    explicit CommandInput(std::function<void()> wake);
    ~CommandInput();
    CommandInput(const CommandInput&) = delete;
    CommandInput& operator=(const CommandInput&) = delete;

    void Start();
    void Stop();
    // The lines that came since the last call, in order.
    std::vector<std::string> Take();

  private:
    void Read();

    std::function<void()> wake_;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    int stopPipe_[2] = {-1, -1};
};

}  // namespace volmira
