// The program's side of the FS6IPC protocol: batches of read and write records in a named
// shared memory area, carried out by the simulator on one registered window message.
//
// Wire format (all fields little-endian, records back to back from the first byte):
//   read:  1, offset, n, destination (4 bytes), n data bytes filled by the simulator
//   write: 2, offset, n, n data bytes
//   end:   0
// The shared memory is named "FsasmLib:IPC:%X:%X" (process id, instance number); its name is
// held in a global atom that the message "FsasmLib:IPC" carries as its first parameter.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "simlink/platform.h"

namespace volmira {

class FS6IPC_Client {
  public:
    static constexpr const char* kMessageName = "FsasmLib:IPC";
    static constexpr uint32_t kReadRecord = 1;
    static constexpr uint32_t kWriteRecord = 2;
    static constexpr uint32_t kEndOfBatch = 0;
    static constexpr uint32_t kReadHeader = 16;
    static constexpr uint32_t kWriteHeader = 12;
    static constexpr uint32_t kDefaultTimeoutMs = 2000;

    explicit FS6IPC_Client(IpcPrimitives* primitives = nullptr) : ipc_(primitives) {}
    virtual ~FS6IPC_Client();
    FS6IPC_Client(const FS6IPC_Client&) = delete;
    FS6IPC_Client& operator=(const FS6IPC_Client&) = delete;

    void SetPrimitives(IpcPrimitives* primitives) { ipc_ = primitives; }

    // Creates the lock, then connects to the window with shared memory of size bytes. False
    // (and closed) when the client is open already, or a primitive fails, or shared memory of
    // that name exists already.
    bool Open(WindowHandle window, uint32_t size, uint32_t timeoutMs);
    void Close();
    // The owner marks the lock as its own after Open, whatever Open returned; Close then
    // deletes it.
    void MarkLockCreated() { lockCreated_ = true; }

    // Takes the lock and starts a new batch at the first byte of the view.
    bool BeginRequests();
    // Appends a read record; Process copies the size bytes to destination, which must stay
    // valid until then. False (nothing queued) when closed or when the record and the end mark
    // would not fit in the view.
    bool QueueRead(uint32_t offset, uint32_t size, void* destination);
    // Appends a write record holding a copy of the size bytes at source. False as QueueRead.
    bool QueueWrite(uint32_t offset, uint32_t size, const void* source);
    // Ends the batch, sends it, delivers the read results and releases the lock. True only when
    // the simulator answered 1 and the whole batch came back well formed.
    bool Process();

    bool IsOpen() const { return view_ != nullptr; }
    uint32_t InstanceNumber() const { return instance_; }
    uint32_t TimeoutMs() const { return timeoutMs_; }
    WindowHandle TargetWindow() const { return window_; }
    uint32_t MessageId() const { return messageId_; }
    uint16_t Atom() const { return atom_; }
    const uint8_t* View() const { return view_; }
    uint32_t ViewSize() const { return viewSize_; }
    // Bytes of the batch queued so far (the end mark not counted).
    uint32_t BatchLength() const { return cursor_; }
    bool LockCreated() const { return lockCreated_; }

    // The process-wide instance counter: the number the next Open of a closed client takes.
    static uint32_t InstanceCounter();

  private:
    struct PendingRead {
        uint8_t* destination;
        uint32_t size;
    };

    bool Fits(uint64_t recordSize) const;
    bool DeliverReads();
    void ReleaseLock();
    void ResetBatch();

    IpcPrimitives* ipc_ = nullptr;
    uint32_t instance_ = 0;
    WindowHandle window_ = 0;
    uint32_t timeoutMs_ = kDefaultTimeoutMs;
    uint32_t messageId_ = 0;
    uint16_t atom_ = 0;
    SharedMemoryHandle mapping_ = 0;
    uint8_t* view_ = nullptr;
    uint32_t viewSize_ = 0;
    uint32_t cursor_ = 0;  // offset of the next free byte in the view
    std::unique_ptr<std::recursive_mutex> lock_;
    int lockDepth_ = 0;
    bool lockCreated_ = false;
    // The destinations of the queued reads, in request order. The destination field of the
    // records is never read back: the other process can write anything there.
    std::vector<PendingRead> pending_;
};

}  // namespace volmira
