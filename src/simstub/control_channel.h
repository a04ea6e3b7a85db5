// The stand-in's control channel: a second FS6IPC service on a control window of its own, with
// its own 64 KiB control block, through which a test or a person gives the stand-in its text
// commands ("set hdg=90", "fault late", "print", ...) while it runs. The service of the
// control window is never subject to the stand-in's faults.
//
// Control block:
//   0x0000  uint32  command sequence number (the sender writes it last)
//   0x0004  uint32  command length
//   0x0008  text    command, at most kMaxCommand bytes
//   0x1000  uint32  reply sequence number (the command's, once carried out)
//   0x1004  uint32  reply status: 1 carried out, 0 refused
//   0x1008  uint32  reply length
//   0x100C  text    reply, at most kMaxReply bytes
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "simlink/fs6ipc_client.h"
#include "simstub/fs6ipc_service.h"

namespace volmira::stub {

inline constexpr uint32_t kControlBlockSize = 0x10000;
inline constexpr uint32_t kCommandSequence = 0x0000;
inline constexpr uint32_t kCommandLength = 0x0004;
inline constexpr uint32_t kCommandText = 0x0008;
inline constexpr uint32_t kMaxCommand = 0x1000 - kCommandText;
inline constexpr uint32_t kReplySequence = 0x1000;
inline constexpr uint32_t kReplyStatus = 0x1004;
inline constexpr uint32_t kReplyLength = 0x1008;
inline constexpr uint32_t kReplyText = 0x100C;
// The reply must fit in one read record of a 64 KiB view, with the end mark.
inline constexpr uint32_t kMaxReply = kControlBlockSize - kReplyText;
inline constexpr const char* kControlWindowClass = "FsStubControl";

using CommandRunner = std::function<bool(const std::string& command, std::string& reply)>;

class ControlBlock {
  public:
    // Serves the batch on the control block; when it brought a new command sequence number,
    // runs the command and writes the reply. Answers 1 for a complete batch, else 0.
    uint32_t Serve(uint8_t* view, size_t viewSize, const CommandRunner& run);

  private:
    std::array<uint8_t, kControlBlockSize> block_{};
    uint32_t lastSequence_ = 0;
};

// Sends one command through a client opened on the control window. False when the command
// was refused (reply says why) or the stand-in did not answer.
bool SendStandInCommand(FS6IPC_Client& client, const std::string& command, std::string& reply);

}  // namespace volmira::stub
