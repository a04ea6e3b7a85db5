/*
 * Passes text commands and their replies through a block of bytes, with ControlBlock at the
 * serving end and SendStandInCommand at the sending end. The sequence number drives the exchange:
 * a changed one makes Serve run the command, and the same number in the reply shows whose reply it
 * is. The sender needs up to four batches in order: read the number, write the command, read the
 * reply header, read the text.
 */
#include "simstub/control_channel.h"

#include <algorithm>
#include <cstring>

#include "simlink/byte_order.h"

namespace volmira::stub {

uint32_t ControlBlock::Serve(uint8_t* view, size_t viewSize, const CommandRunner& run) {
    // The batch is served before any command runs, so a reply can be read only by a later batch.
    const BatchResult r = ServeBatch(block_.data(), block_.size(), view, viewSize);
    const uint32_t sequence = GetLe32(block_.data() + kCommandSequence);
    if (sequence != lastSequence_) {
        lastSequence_ = sequence;
        // The clipped length keeps the command text from running into the reply area.
        const uint32_t length = std::min(GetLe32(block_.data() + kCommandLength), kMaxCommand);
        const std::string command(reinterpret_cast<const char*>(block_.data() + kCommandText),
                                  length);
        std::string reply;
        const bool ok = run(command, reply);
        if (reply.size() > kMaxReply) reply.resize(kMaxReply);
        std::memcpy(block_.data() + kReplyText, reply.data(), reply.size());
        PutLe32(block_.data() + kReplyLength, static_cast<uint32_t>(reply.size()));
        PutLe32(block_.data() + kReplyStatus, ok ? 1 : 0);
        PutLe32(block_.data() + kReplySequence, sequence);
    }
    return r.complete ? 1 : 0;
}

bool SendStandInCommand(FS6IPC_Client& client, const std::string& command, std::string& reply) {
    reply.clear();
    if (command.size() > kMaxCommand) {
        reply = "command too long";
        return false;
    }
    uint8_t word[4];
    if (!client.BeginRequests() || !client.QueueRead(kCommandSequence, 4, word) ||
        !client.Process()) {
        reply = "the stand-in does not answer on its control window";
        return false;
    }
    uint32_t sequence = GetLe32(word) + 1;
    // A fresh block holds 0 as its last number, so 0 is skipped on wrap: 0xFFFFFFFF is followed by
    // 1.
    if (sequence == 0) sequence = 1;
    uint8_t length[4], sequenceBytes[4];
    PutLe32(length, static_cast<uint32_t>(command.size()));
    PutLe32(sequenceBytes, sequence);
    client.BeginRequests();
    client.QueueWrite(kCommandLength, 4, length);
    client.QueueWrite(kCommandText, static_cast<uint32_t>(command.size()), command.data());
    client.QueueWrite(kCommandSequence, 4, sequenceBytes);
    if (!client.Process()) {
        reply = "the stand-in did not take the command";
        return false;
    }
    uint8_t header[3][4];
    client.BeginRequests();
    client.QueueRead(kReplySequence, 4, header[0]);
    client.QueueRead(kReplyStatus, 4, header[1]);
    client.QueueRead(kReplyLength, 4, header[2]);
    // Another number here means the reply belongs to a different command.
    if (!client.Process() || GetLe32(header[0]) != sequence) {
        reply = "no reply from the stand-in";
        return false;
    }
    const uint32_t n = std::min(GetLe32(header[2]), kMaxReply);
    std::string text(n, '\0');
    if (n > 0) {
        client.BeginRequests();
        if (!client.QueueRead(kReplyText, n, text.data()) || !client.Process()) {
            reply = "the reply of the stand-in did not come";
            return false;
        }
    }
    reply = text;
    // A refused command still delivers its reply text, together with false.
    return GetLe32(header[1]) == 1;
}

}  // namespace volmira::stub
