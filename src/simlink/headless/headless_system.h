// An in-process stand-in for the parts of Windows that the simulator link uses: registered
// messages, global atoms, named shared memory, top-level windows that answer sent messages,
// registry texts and files. The console host and the tests put the stand-in simulator into it;
// every primitive can be made to fail.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "simlink/platform.h"

namespace volmira {

class HeadlessSystem : public IpcPrimitives, public DetectionPlatform {
  public:
    // What a window does with a sent message: answered with a value, or no answer within the
    // sender's time-out.
    struct Reply {
        bool answered = false;
        uintptr_t value = 0;
    };
    using WindowProc = std::function<Reply(uint32_t message, uintptr_t wParam, intptr_t lParam)>;

    // Faults of the primitives, for the tests.
    struct Failures {
        bool registerMessage = false;
        bool addAtom = false;
        bool createSharedMemory = false;
        bool mapView = false;
        bool send = false;
    };
    Failures fail;
    uint32_t processId = 0x1A2C;

    HeadlessSystem() = default;
    HeadlessSystem(const HeadlessSystem&) = delete;
    HeadlessSystem& operator=(const HeadlessSystem&) = delete;

    // IpcPrimitives
    uint32_t RegisterMessage(const std::string& name) override;
    uint16_t AddGlobalAtom(const std::string& name) override;
    void DeleteGlobalAtom(uint16_t atom) override;
    SharedMemoryHandle CreateSharedMemory(const std::string& name, uint32_t size,
                                          bool& alreadyExisted) override;
    uint8_t* MapView(SharedMemoryHandle memory) override;
    void UnmapView(uint8_t* view) override;
    void CloseSharedMemory(SharedMemoryHandle memory) override;
    bool SendWithTimeout(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                         uint32_t timeoutMs, uintptr_t& answer) override;
    uint32_t CurrentProcessId() override { return processId; }

    // DetectionPlatform
    WindowHandle FindTopLevelWindow(const char* className, const char* caption) override;
    std::string ReadRegistryText(RegistryRoot root, const std::string& keyPath,
                                 const std::string& valueName) override;
    bool FileExists(const std::string& path) override;
    bool WindowExists(WindowHandle window) override;

    // The other side of the primitives. The id of a registered message, whatever the faults
    // of the primitives (the simulator side knows its own message).
    uint32_t MessageId(const std::string& name);
    WindowHandle CreateTopLevelWindow(const std::string& className, const std::string& caption,
                                      WindowProc proc);
    void DestroyWindow(WindowHandle window);
    // The name of an atom (empty when there is none), as the receiver of the message reads it.
    std::string AtomName(uint16_t atom) const;
    int AtomCount() const { return static_cast<int>(atoms_.size()); }
    // Named shared memory opened and mapped by name, as the simulator side does; the view stays
    // valid while the object exists.
    struct View {
        uint8_t* data = nullptr;
        uint32_t size = 0;
    };
    std::optional<View> OpenSharedMemory(const std::string& name);
    bool SharedMemoryExists(const std::string& name) const;
    int MessagesSent() const { return sent_; }
    uint32_t LastTimeoutMs() const { return lastTimeoutMs_; }

    void SetRegistryText(RegistryRoot root, const std::string& keyPath,
                         const std::string& valueName, const std::string& text);
    void DeleteRegistryKey(RegistryRoot root, const std::string& keyPath);
    // Files of the simulated world, by path (letter case ignored); the real file system is
    // asked for any other path.
    void AddFile(const std::string& path);
    void RemoveFile(const std::string& path);

  private:
    struct Memory {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    struct Window {
        std::string className, caption;
        WindowProc proc;
    };
    struct Atom {
        std::string name;
        int references = 0;
    };

    std::map<std::string, uint32_t> messages_;
    std::map<uint16_t, Atom> atoms_;
    std::map<std::string, std::shared_ptr<Memory>> namedMemory_;
    std::map<SharedMemoryHandle, std::shared_ptr<Memory>> handles_;
    std::map<uint8_t*, std::shared_ptr<Memory>> views_;
    std::map<WindowHandle, Window> windows_;       // the newest window is found first
    std::map<std::string, std::string> registry_;  // key path \ value name (upper case) -> text
    std::set<std::string> files_;                  // upper case
    SharedMemoryHandle nextHandle_ = 0x100;
    WindowHandle nextWindow_ = 0x10000;
    int sent_ = 0;
    uint32_t lastTimeoutMs_ = 0;

    void ForgetUnusedMemory(const std::shared_ptr<Memory>& memory);
};

}  // namespace volmira
