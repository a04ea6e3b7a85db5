/*
 * Carries out the simulator link's platform calls with the ANSI Windows functions, casting handles
 * to and from the interface's own types. The classes keep no state: handles, views and atoms
 * belong to the caller, who must release them. Failures come back as zero, null, false or an empty
 * string.
 */
#include "simlink/win32/win32_platform.h"

#include <windows.h>

#include <vector>

#include "navdata/files.h"

namespace volmira {

uint32_t Win32IpcPrimitives::RegisterMessage(const std::string& name) {
    return RegisterWindowMessageA(name.c_str());
}

uint16_t Win32IpcPrimitives::AddGlobalAtom(const std::string& name) {
    // Windows counts the references to a global atom, so each successful add needs its own
    // DeleteGlobalAtom.
    return GlobalAddAtomA(name.c_str());
}

void Win32IpcPrimitives::DeleteGlobalAtom(uint16_t atom) {
    GlobalDeleteAtom(atom);
}

SharedMemoryHandle Win32IpcPrimitives::CreateSharedMemory(const std::string& name, uint32_t size,
                                                          bool& alreadyExisted) {
    HANDLE h =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
    // The last error must be read straight after the creation, before another call can change it.
    // If the name existed, the handle is to that object, which keeps its own size.
    alreadyExisted = h != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    return reinterpret_cast<SharedMemoryHandle>(h);
}

uint8_t* Win32IpcPrimitives::MapView(SharedMemoryHandle memory) {
    // A length of 0 maps the whole object, and write access includes reading.
    return static_cast<uint8_t*>(
        MapViewOfFile(reinterpret_cast<HANDLE>(memory), FILE_MAP_WRITE, 0, 0, 0));
}

void Win32IpcPrimitives::UnmapView(uint8_t* view) {
    UnmapViewOfFile(view);
}

void Win32IpcPrimitives::CloseSharedMemory(SharedMemoryHandle memory) {
    CloseHandle(reinterpret_cast<HANDLE>(memory));
}

bool Win32IpcPrimitives::SendWithTimeout(WindowHandle window, uint32_t message, uintptr_t wParam,
                                         intptr_t lParam, uint32_t timeoutMs, uintptr_t& answer) {
    DWORD_PTR result = 0;
    const LRESULT ok = SendMessageTimeoutA(reinterpret_cast<HWND>(window), message, wParam, lParam,
                                           SMTO_BLOCK, timeoutMs, &result);
    // Zero means failure or time-out, and the caller's answer is left untouched. A window that
    // itself answers 0 still succeeds, because its answer comes through result.
    if (ok == 0) return false;
    answer = result;
    return true;
}

uint32_t Win32IpcPrimitives::CurrentProcessId() {
    return GetCurrentProcessId();
}

WindowHandle Win32DetectionPlatform::FindTopLevelWindow(const char* className,
                                                        const char* caption) {
    // A null parent searches the top-level windows; a null class name or caption matches any.
    return reinterpret_cast<WindowHandle>(FindWindowExA(nullptr, nullptr, className, caption));
}

std::string Win32DetectionPlatform::ReadRegistryText(RegistryRoot, const std::string& keyPath,
                                                     const std::string& valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS)
        return std::string();
    std::string text;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        // The first query only gets the size. Stored text need not end in a NUL, so the buffer has
        // one byte more. If the value grows in between, the second query fails and the text stays
        // empty.
        std::vector<char> buffer(size + 1, '\0');
        DWORD got = size;
        if (RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(buffer.data()), &got) == ERROR_SUCCESS) {
            buffer[got < size ? got : size] = '\0';
            text = buffer.data();  // up to the first NUL; the stored one is not part of it
        }
    }
    RegCloseKey(key);
    return text;
}

bool Win32DetectionPlatform::WindowExists(WindowHandle window) {
    return IsWindow(reinterpret_cast<HWND>(window)) != FALSE;
}

bool Win32DetectionPlatform::FileExists(const std::string& path) {
    // The qualified name picks the free function; without it the method would call itself.
    return volmira::FileExists(path);
}

}  // namespace volmira
