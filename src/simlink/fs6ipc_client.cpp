#include "simlink/fs6ipc_client.h"

#include <cstring>

#include "navdata/format.h"
#include "simlink/byte_order.h"

namespace volmira {
namespace {

// Shared by all clients of the process, by design: the number goes into the names of the shared
// memory a client makes, and two clients of one process must never make the same name. Each
// Open of a closed client takes the next number.
uint32_t g_instanceCounter = 0;

}  // namespace

uint32_t FS6IPC_Client::InstanceCounter() {
    return g_instanceCounter;
}

FS6IPC_Client::~FS6IPC_Client() {
    Close();
}

bool FS6IPC_Client::Open(WindowHandle window, uint32_t size, uint32_t timeoutMs) {
    if (IsOpen()) return false;
    lockCreated_ = false;
    ReleaseLock();
    lock_ = std::make_unique<std::recursive_mutex>();
    window_ = window;
    timeoutMs_ = timeoutMs;
    instance_ = g_instanceCounter++;
    if (!ipc_) return false;
    messageId_ = ipc_->RegisterMessage(kMessageName);
    if (messageId_ == 0) return false;
    const std::string name =
        Format("FsasmLib:IPC:%X:%X", static_cast<uint32_t>(ipc_->CurrentProcessId()), instance_);
    atom_ = ipc_->AddGlobalAtom(name);
    if (atom_ == 0) {
        Close();
        return false;
    }
    bool existed = false;
    mapping_ = ipc_->CreateSharedMemory(name, size, existed);
    if (mapping_ == 0 || existed) {
        Close();
        return false;
    }
    view_ = ipc_->MapView(mapping_);
    if (!view_) {
        Close();
        return false;
    }
    viewSize_ = size;
    pending_.reserve(size / kReadHeader + 1);  // every read record takes 16 bytes at least
    ResetBatch();
    return true;
}

void FS6IPC_Client::Close() {
    window_ = 0;
    messageId_ = 0;
    ResetBatch();
    if (atom_ != 0) {
        ipc_->DeleteGlobalAtom(atom_);
        atom_ = 0;
    }
    if (view_) {
        ipc_->UnmapView(view_);
        view_ = nullptr;
        viewSize_ = 0;
    }
    if (mapping_ != 0) {
        ipc_->CloseSharedMemory(mapping_);
        mapping_ = 0;
    }
    if (lockCreated_) {
        ReleaseLock();
        lock_.reset();
        lockCreated_ = false;
    }
}

bool FS6IPC_Client::BeginRequests() {
    if (!IsOpen()) return false;
    lock_->lock();
    ++lockDepth_;
    ResetBatch();
    return true;
}

bool FS6IPC_Client::Fits(uint64_t recordSize) const {
    return static_cast<uint64_t>(cursor_) + recordSize + 4 <= viewSize_;
}

bool FS6IPC_Client::QueueRead(uint32_t offset, uint32_t size, void* destination) {
    if (!IsOpen()) return false;
    if (size > 0 && !destination) return false;
    if (!Fits(static_cast<uint64_t>(kReadHeader) + size)) return false;
    uint8_t* p = view_ + cursor_;
    PutLe32(p, kReadRecord);
    PutLe32(p + 4, offset);
    PutLe32(p + 8, size);
    // Any value may stand here; the low half of the address is what a 32-bit program puts.
    PutLe32(p + 12, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(destination)));
    pending_.push_back({static_cast<uint8_t*>(destination), size});
    cursor_ += kReadHeader + size;
    return true;
}

bool FS6IPC_Client::QueueWrite(uint32_t offset, uint32_t size, const void* source) {
    if (!IsOpen()) return false;
    if (size > 0 && !source) return false;
    if (!Fits(static_cast<uint64_t>(kWriteHeader) + size)) return false;
    uint8_t* p = view_ + cursor_;
    PutLe32(p, kWriteRecord);
    PutLe32(p + 4, offset);
    PutLe32(p + 8, size);
    if (size > 0) std::memcpy(p + kWriteHeader, source, size);
    cursor_ += kWriteHeader + size;
    return true;
}

bool FS6IPC_Client::Process() {
    if (!IsOpen()) return false;
    bool ok = false;
    if (static_cast<uint64_t>(cursor_) + 4 <= viewSize_) {
        PutLe32(view_ + cursor_, kEndOfBatch);
        uintptr_t answer = 0;
        if (ipc_->SendWithTimeout(window_, messageId_, atom_, 0, timeoutMs_, answer)) {
            const bool wellFormed = DeliverReads();
            ok = wellFormed && answer == 1;
        }
    }
    ResetBatch();
    if (lockDepth_ > 0) {
        --lockDepth_;
        lock_->unlock();
    }
    return ok;
}

// Walks the batch as the simulator left it. Every field is read once and checked against the
// view before use; read data goes only to the queued destinations, in order, and only when the
// record still has the size that was queued. False at the first record that is not sound, or
// when the end mark comes before all queued reads.
bool FS6IPC_Client::DeliverReads() {
    uint64_t pos = 0;
    size_t next = 0;
    for (;;) {
        if (pos + 4 > viewSize_) return false;
        const uint32_t id = GetLe32(view_ + pos);
        if (id == kEndOfBatch) return next == pending_.size();
        if (id == kReadRecord) {
            if (pos + kReadHeader > viewSize_) return false;
            const uint32_t n = GetLe32(view_ + pos + 8);
            if (n > viewSize_ - pos - kReadHeader) return false;
            if (next >= pending_.size() || pending_[next].size != n) return false;
            if (n > 0) std::memcpy(pending_[next].destination, view_ + pos + kReadHeader, n);
            ++next;
            pos += kReadHeader + static_cast<uint64_t>(n);
        } else if (id == kWriteRecord) {
            if (pos + kWriteHeader > viewSize_) return false;
            const uint32_t n = GetLe32(view_ + pos + 8);
            if (n > viewSize_ - pos - kWriteHeader) return false;
            pos += kWriteHeader + static_cast<uint64_t>(n);
        } else {
            return false;
        }
    }
}

// Releases every level this thread holds (the lock is re-entrant).
void FS6IPC_Client::ReleaseLock() {
    while (lockDepth_ > 0) {
        --lockDepth_;
        lock_->unlock();
    }
}

void FS6IPC_Client::ResetBatch() {
    cursor_ = 0;
    pending_.clear();
}

}  // namespace volmira
