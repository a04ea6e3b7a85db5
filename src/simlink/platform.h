// What the simulator link asks of the platform: the IPC primitives of the FS6IPC client, and
// the window search, registry read and file test of the simulator detection. The Win32
// versions call the real API (win32/); the headless ones serve an in-process world (headless/).
#pragma once

#include <cstdint>
#include <string>

namespace volmira {

// A window of the platform, as a number (HWND on Windows; an id of the headless platform).
using WindowHandle = uintptr_t;
// A named shared memory object (a mapping handle on Windows); 0 is none.
using SharedMemoryHandle = uintptr_t;

class IpcPrimitives {
  public:
    virtual ~IpcPrimitives() = default;

    // The system-wide id of a registered window message; 0 when it cannot be registered.
    virtual uint32_t RegisterMessage(const std::string& name) = 0;
    // A global atom holding the name; 0 when it cannot be added.
    virtual uint16_t AddGlobalAtom(const std::string& name) = 0;
    virtual void DeleteGlobalAtom(uint16_t atom) = 0;
    // Page-file backed, read-write shared memory of size bytes under the name. 0 on failure;
    // alreadyExisted tells whether an object of that name existed before (the handle then
    // refers to it).
    virtual SharedMemoryHandle CreateSharedMemory(const std::string& name, uint32_t size,
                                                  bool& alreadyExisted) = 0;
    // The whole object mapped for writing; nullptr on failure.
    virtual uint8_t* MapView(SharedMemoryHandle memory) = 0;
    virtual void UnmapView(uint8_t* view) = 0;
    virtual void CloseSharedMemory(SharedMemoryHandle memory) = 0;
    // Sends the message and blocks (no other messages are handled meanwhile) until the
    // receiver answers or timeoutMs has passed. False when sending fails or times out.
    virtual bool SendWithTimeout(WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam, uint32_t timeoutMs, uintptr_t& answer) = 0;
    virtual uint32_t CurrentProcessId() = 0;
};

enum class RegistryRoot { LocalMachine };

class DetectionPlatform {
  public:
    virtual ~DetectionPlatform() = default;

    // The first top-level window of that class and caption; nullptr for either means any.
    // 0 when there is none.
    virtual WindowHandle FindTopLevelWindow(const char* className, const char* caption) = 0;
    // The text value, or the empty text when the key cannot be opened or the value does not
    // exist. The key is opened without being created, and closed again.
    virtual std::string ReadRegistryText(RegistryRoot root, const std::string& keyPath,
                                         const std::string& valueName) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // True while the window exists (the simulator has not closed it).
    virtual bool WindowExists(WindowHandle window) = 0;
};

}  // namespace volmira
