// The four windows of volmira.exe on the window layer: the ND window (TfrmND), the FMS window
// (TfrmFMS), the start dialog (TfrmStart) and the holder of the font strips (TGText). Their
// controls call the core's handlers through RunHandler, so that an error ends only the handler.
#pragma once

#include <memory>
#include <vector>

#include "app/keyboard.h"
#include "simlink/win32/win32_platform.h"
#include "vcl.h"

namespace volmira {

struct Core;
class Win32Shell;

// The timers of the ND window by their Win32 timer ids.
inline constexpr UINT_PTR kTimerNd = 1, kTimerVs = 2, kTimerKeyHook = 3;

// The global key state: GetAsyncKeyState, and the keyboard layout's key of a scan code.
class Win32KeyboardState : public KeyboardState {
  public:
    bool KeyPressed(KeyCode key) override;
    KeyCode KeyOfScanCode(int scanCode) override;
};

struct NdWindow {
    NdWindow(Core& core, Win32Shell& shell);
    ~NdWindow();

    Core& core;
    // The platform pieces of the FS6IPC client and of the simulator detection, and the key state.
    Win32IpcPrimitives ipc;
    Win32DetectionPlatform detection;
    Win32KeyboardState keyboard;

    vcl::Form form;
    vcl::PopupMenu mnuND, mnuFMS;
    vcl::Panel pnlND;
    vcl::Image imgND;
    vcl::Panel pnlCDU;
    vcl::Image imgCDU;
};

struct FmsWindow {
    FmsWindow(Core& core, Win32Shell& shell);

    Core& core;
    vcl::Form form;
    vcl::PopupMenu mnuFMS;
    vcl::Panel pnlFMS;
    vcl::Image imgFMS;
    vcl::Image imgCDU;
    vcl::Image imgActive;
    std::vector<std::unique_ptr<vcl::Image>> keys;  // in the order of CduKey

  private:
    void MakeKeys();
};

struct StartDialog {
    StartDialog(Core& core, Win32Shell& shell);
    ~StartDialog();

    Core& core;
    vcl::Form form;
    HWND rdoNormal = nullptr, rdoMini = nullptr, btnStart = nullptr, btnCancel = nullptr;
    Picture picture;

    void FormCreate();
    void btnStartClick();
    void btnCancelClick();

  private:
    HFONT font_ = nullptr;
};

// TGText: the invisible holder of the font strips; its creation runs the start-up when the
// command line named the size.
struct GTextWindow {
    GTextWindow(Core& core, const std::string& sizeArgument);

    vcl::Form form;
};

}  // namespace volmira
