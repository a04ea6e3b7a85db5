// The simulator link's platform pieces with the real Windows API.
#pragma once

#include "simlink/platform.h"

namespace volmira {

// Holds no handles itself, so the caller pairs the calls: MapView with UnmapView,
// CreateSharedMemory with CloseSharedMemory, AddGlobalAtom with DeleteGlobalAtom.
class Win32IpcPrimitives : public IpcPrimitives {
  public:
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
    uint32_t CurrentProcessId() override;
};

// Answers questions about windows, registry and files without keeping anything between calls.
class Win32DetectionPlatform : public DetectionPlatform {
  public:
    WindowHandle FindTopLevelWindow(const char* className, const char* caption) override;
    // Gives an empty string for a missing key, a missing value and a value that is not text, so
    // these look the same as an empty text. Variables in an expandable string stay unexpanded.
    std::string ReadRegistryText(RegistryRoot root, const std::string& keyPath,
                                 const std::string& valueName) override;
    bool FileExists(const std::string& path) override;
    bool WindowExists(WindowHandle window) override;
};

}  // namespace volmira
