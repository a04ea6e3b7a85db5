/*
 * Serves the simulator link's platform calls from in-memory maps, so both ends of the exchange run
 * inside one process. One side creates an atom and shared memory, then sends a message; the window
 * procedure runs as a direct call and can reach the same bytes through the atom's name. The maps
 * are shared state without a lock here. Shared memory keeps its name as long as a handle or a
 * mapped view refers to it. The fault flags are tested before a primitive changes its map.
 */
#include "simlink/headless/headless_system.h"

#include "navdata/files.h"
#include "navdata/text.h"

namespace volmira {
namespace {

// The root takes no part in the key. The two backslashes between path and value name keep a key
// apart from its subkeys: value X of A is stored as A\\X, value X of A\B as A\B\\X.
std::string RegistryName(RegistryRoot, const std::string& keyPath, const std::string& valueName) {
    return Upper(keyPath) + "\\\\" + Upper(valueName);
}

}  // namespace

uint32_t HeadlessSystem::RegisterMessage(const std::string& name) {
    if (fail.registerMessage) return 0;
    return MessageId(name);
}

uint32_t HeadlessSystem::MessageId(const std::string& name) {
    auto it = messages_.find(name);
    if (it != messages_.end()) return it->second;
    // Entries are never removed, so the map's size gives an unused number: the first name gets
    // 0xC000, the second 0xC001. A known name returns above with its old id, which lets sender and
    // receiver agree.
    const uint32_t id = 0xC000 + static_cast<uint32_t>(messages_.size());
    messages_[name] = id;
    return id;
}

uint16_t HeadlessSystem::AddGlobalAtom(const std::string& name) {
    if (fail.addAtom || name.empty() || name.size() > 255) return 0;
    // Names that differ only in letter case share one atom, which keeps the first spelling. Each
    // further add must be matched by its own delete.
    for (auto& [atom, entry] : atoms_) {
        if (Upper(entry.name) == Upper(name)) {
            ++entry.references;
            return atom;
        }
    }
    // The counter is wider than an atom because a 16-bit one would wrap from 0xFFFF to 0 and never
    // end the loop. Numbers freed by a delete are taken again, lowest first.
    for (uint32_t a = 0xC000; a <= 0xFFFF; ++a) {
        const uint16_t atom = static_cast<uint16_t>(a);
        if (atoms_.count(atom) == 0) {
            atoms_[atom] = Atom{name, 1};
            return atom;
        }
    }
    return 0;
}

void HeadlessSystem::DeleteGlobalAtom(uint16_t atom) {
    auto it = atoms_.find(atom);
    if (it == atoms_.end()) return;
    if (--it->second.references <= 0) atoms_.erase(it);
}

std::string HeadlessSystem::AtomName(uint16_t atom) const {
    auto it = atoms_.find(atom);
    return it == atoms_.end() ? std::string() : it->second.name;
}

SharedMemoryHandle HeadlessSystem::CreateSharedMemory(const std::string& name, uint32_t size,
                                                      bool& alreadyExisted) {
    alreadyExisted = false;
    if (fail.createSharedMemory || size == 0) return 0;
    std::shared_ptr<Memory> memory;
    auto it = namedMemory_.find(name);
    if (it != namedMemory_.end()) {
        // An existing object keeps its own size and contents; the requested size is ignored, and
        // the caller learns of it only through this flag.
        alreadyExisted = true;
        memory = it->second;
    } else {
        memory = std::make_shared<Memory>();
        memory->name = name;
        memory->bytes.assign(size, 0);
        namedMemory_[name] = memory;
    }
    const SharedMemoryHandle handle = nextHandle_++;
    handles_[handle] = memory;
    return handle;
}

uint8_t* HeadlessSystem::MapView(SharedMemoryHandle memory) {
    if (fail.mapView) return nullptr;
    auto it = handles_.find(memory);
    if (it == handles_.end()) return nullptr;
    uint8_t* view = it->second->bytes.data();
    // The bytes are not resized after creation, so the pointer stays good. This entry shares
    // ownership, which lets the view outlast the handle it was mapped from.
    views_[view] = it->second;
    return view;
}

void HeadlessSystem::UnmapView(uint8_t* view) {
    auto it = views_.find(view);
    if (it == views_.end()) return;
    // The copy is taken before the erase, which destroys the map's own pointer and would leave a
    // reference to it dangling.
    std::shared_ptr<Memory> memory = it->second;
    views_.erase(it);
    ForgetUnusedMemory(memory);
}

void HeadlessSystem::CloseSharedMemory(SharedMemoryHandle handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return;
    std::shared_ptr<Memory> memory = it->second;
    handles_.erase(it);
    ForgetUnusedMemory(memory);
}

// The name goes away with the last handle and view, as a named object of the system does.
void HeadlessSystem::ForgetUnusedMemory(const std::shared_ptr<Memory>& memory) {
    for (const auto& [h, m] : handles_)
        if (m == memory) return;
    for (const auto& [v, m] : views_)
        if (m == memory) return;
    auto it = namedMemory_.find(memory->name);
    if (it != namedMemory_.end() && it->second == memory) namedMemory_.erase(it);
}

// Adds neither a handle nor a view, so opening by name does not prolong the object's life.
std::optional<HeadlessSystem::View> HeadlessSystem::OpenSharedMemory(const std::string& name) {
    auto it = namedMemory_.find(name);
    if (it == namedMemory_.end()) return std::nullopt;
    return View{it->second->bytes.data(), static_cast<uint32_t>(it->second->bytes.size())};
}

bool HeadlessSystem::SharedMemoryExists(const std::string& name) const {
    return namedMemory_.count(name) > 0;
}

bool HeadlessSystem::SendWithTimeout(WindowHandle window, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam, uint32_t timeoutMs, uintptr_t& answer) {
    // Attempts are counted and their time-out recorded even when the send then fails.
    ++sent_;
    lastTimeoutMs_ = timeoutMs;
    if (fail.send) return false;
    auto it = windows_.find(window);
    if (it == windows_.end() || !it->second.proc) return false;
    // The procedure may destroy its own window: keep it alive for the call.
    WindowProc proc = it->second.proc;
    // The call runs on the sender's thread and no time is measured: an unanswered reply stands for
    // the time-out. The answer is written only on success.
    const Reply reply = proc(message, wParam, lParam);
    if (!reply.answered) return false;
    answer = reply.value;
    return true;
}

WindowHandle HeadlessSystem::CreateTopLevelWindow(const std::string& className,
                                                  const std::string& caption, WindowProc proc) {
    // Handles only grow and are not reused, so map order is creation order: 0x10000, then 0x10010.
    // The search relies on this when it walks backwards, and 0 stays free to mean no window.
    const WindowHandle handle = nextWindow_;
    nextWindow_ += 0x10;
    windows_[handle] = Window{className, caption, std::move(proc)};
    return handle;
}

void HeadlessSystem::DestroyWindow(WindowHandle window) {
    windows_.erase(window);
}

bool HeadlessSystem::WindowExists(WindowHandle window) {
    return windows_.count(window) > 0;
}

WindowHandle HeadlessSystem::FindTopLevelWindow(const char* className, const char* caption) {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const Window& w = it->second;
        // Class names are matched without regard to case, captions exactly.
        if (className && Upper(w.className) != Upper(className)) continue;
        if (caption && w.caption != caption) continue;
        return it->first;
    }
    return 0;
}

std::string HeadlessSystem::ReadRegistryText(RegistryRoot root, const std::string& keyPath,
                                             const std::string& valueName) {
    auto it = registry_.find(RegistryName(root, keyPath, valueName));
    return it == registry_.end() ? std::string() : it->second;
}

void HeadlessSystem::SetRegistryText(RegistryRoot root, const std::string& keyPath,
                                     const std::string& valueName, const std::string& text) {
    registry_[RegistryName(root, keyPath, valueName)] = text;
}

void HeadlessSystem::DeleteRegistryKey(RegistryRoot root, const std::string& keyPath) {
    // With an empty value name the prefix ends in the two backslashes, so deleting A removes A\\X
    // but leaves AB\\X and A\B\\X.
    const std::string prefix = RegistryName(root, keyPath, "");
    for (auto it = registry_.begin(); it != registry_.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0)
            it = registry_.erase(it);
        else
            ++it;
    }
}

void HeadlessSystem::AddFile(const std::string& path) {
    files_.insert(Upper(path));
}
void HeadlessSystem::RemoveFile(const std::string& path) {
    // Only the simulated entry goes; a real file at that path is still found afterwards.
    files_.erase(Upper(path));
}

bool HeadlessSystem::FileExists(const std::string& path) {
    if (files_.count(Upper(path)) > 0) return true;
    // The qualified name selects the free function; unqualified, it would find this member and
    // recurse.
    return volmira::FileExists(path);
}

}  // namespace volmira
