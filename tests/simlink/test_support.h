// Small helpers of the simulator link tests: a scratch directory, a shell that records its
// boxes, and a plain data block served as a simulator would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless/headless_shell.h"
#include "simlink/headless/headless_system.h"
#include "simstub/fs6ipc_service.h"

namespace volmira::testing {

// Each object gets its own directory, named after the running test and a counter that goes on
// through the process: the first in a test Foo may be volmira-Foo-0, the next volmira-Foo-1.
class TempDir {
  public:
    TempDir() {
        static int counter = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("volmira-" + std::string(info ? info->name() : "test") + "-" +
                 std::to_string(counter++));
        // The counter starts at 0 in each process, so an earlier run may have left a directory of
        // this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code a failed removal, such as of a file still open, does not throw out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

struct Box {
    MessageKind kind;
    std::string caption, text;
};

class RecordingShell : public HeadlessShell {
  public:
    std::vector<Box> boxes;
    std::vector<std::string> errors;
    void Ask(const Question& q, Answer then) override {
        if (q.kind == MessageKind::Error)
            errors.push_back(q.text);
        else
            boxes.push_back({q.kind, q.caption, q.text});
        // Recorded first, so the entry is already there if the answer runs within this call.
        HeadlessShell::Ask(q, std::move(then));
    }
};

// A window of a HeadlessSystem that serves FS6IPC batches on a plain 64 KiB block, nothing
// else: the values the tests put there stay as they are.
class BlockSimulator {
  public:
    explicit BlockSimulator(HeadlessSystem& system, const char* windowClass = "FS98MAIN",
                            const char* caption = "Microsoft Flight Simulator 98")
        : system_(system) {
        // The handler keeps this object's address: the object must stay where it is and outlive
        // the window's last message.
        window = system.CreateTopLevelWindow(
            windowClass, caption, [this](uint32_t, uintptr_t w, intptr_t) {
                // Counted before the check, so messages that get no answer count too.
                ++messages;
                if (!answering) return HeadlessSystem::Reply{false, 0};
                auto view = system_.OpenSharedMemory(system_.AtomName(static_cast<uint16_t>(w)));
                // An atom that names no shared memory is still answered, but with 0 and without a
                // batch served.
                if (!view) return HeadlessSystem::Reply{true, 0};
                stub::ServeBatch(block.data(), block.size(), view->data, view->size);
                return HeadlessSystem::Reply{true, answer};
            });
    }
    // Stores the low bytes, lowest first: Put(0x10, 2, 0x1234) writes 0x34 at 0x10 and 0x12 at
    // 0x11. The size is at most 8 and the range must end within the block.
    void Put(uint32_t offset, uint32_t size, int64_t value) {
        for (uint32_t i = 0; i < size; ++i)
            block[offset + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    }
    // The bytes are not sign-extended: -1 put with size 2 reads back as 65535.
    int64_t Get(uint32_t offset, uint32_t size) const {
        uint64_t v = 0;
        for (uint32_t i = 0; i < size; ++i)
            v |= static_cast<uint64_t>(block[offset + i]) << (8 * i);
        return static_cast<int64_t>(v);
    }

    std::array<uint8_t, 65536> block{};
    WindowHandle window = 0;
    bool answering = true;
    // The result returned once a batch has been served; changing it leaves the data exchanged as
    // it is.
    uintptr_t answer = 1;
    int messages = 0;

  private:
    HeadlessSystem& system_;
};

}  // namespace volmira::testing
