// volmira.exe's own resources: the finger cursor "IDC_FINGER" made from its drawing, and the
// version of the build (CMake's project(VERSION), 2.5.4).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "navdata/version.h"
#include "resources/pictures.h"

namespace volmira {
namespace {

// Each test gets its own load of the program: SetUp maps it as data, so its resources can be read
// without any of its code being run, and TearDown frees it.
class ProgramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        module_ = LoadLibraryExA(VOLMIRA_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << VOLMIRA_EXE;
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, with the handle still null.
        if (module_) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
};

// The rows of a 1-bit bitmap of the cursor's size, from the top.
std::vector<uint8_t> PlaneOf(HBITMAP bitmap, int row0) {
    constexpr int n = CursorImage::kSize;
    HDC dc = GetDC(nullptr);
    // Rows of a DIB are padded to 32 bits, so 4 bytes hold a row of up to 32 pixels; the buffer
    // has room for both planes.
    std::vector<uint8_t> bits(static_cast<size_t>(n) * 2 * 4);
    // GetDIBits writes two colours behind the header for a 1-bit bitmap, but BITMAPINFO declares
    // room for one.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = n;
    info.header.biHeight = -2 * n;  // top-down: the AND plane, then the XOR plane
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    GetDIBits(dc, bitmap, 0, 2 * n, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    std::vector<uint8_t> plane;
    // row0 picks the plane: 0 for AND, kSize for XOR. Copying n / 8 bytes of each row leaves out
    // any padding.
    for (int y = row0; y < row0 + n; ++y)
        for (int b = 0; b < n / 8; ++b)
            plane.push_back(bits[static_cast<size_t>(y) * 4 + b]);
    return plane;
}

TEST_F(ProgramFile, FingerCursorIsTheDrawnHand) {
    // LR_MONOCHROME matters for the mask: a black and white cursor has both planes in hbmMask, one
    // above the other. The sizes of 0 with LR_DEFAULTSIZE take the system's cursor size.
    HCURSOR cursor = static_cast<HCURSOR>(
        LoadImageA(module_, "IDC_FINGER", IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_MONOCHROME));
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    const CursorImage& hand = FingerCursor();
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(static_cast<int>(info.xHotspot), hand.hotX);
    EXPECT_EQ(static_cast<int>(info.yHotspot), hand.hotY);
    ASSERT_NE(info.hbmMask, nullptr);
    EXPECT_EQ(PlaneOf(info.hbmMask, 0),
              std::vector<uint8_t>(hand.andPlane.begin(), hand.andPlane.end()));
    EXPECT_EQ(PlaneOf(info.hbmMask, CursorImage::kSize),
              std::vector<uint8_t>(hand.xorPlane.begin(), hand.xorPlane.end()));
    // GetIconInfo hands out copies of the bitmaps, which the caller must delete apart from the
    // cursor.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    DestroyCursor(cursor);
}

TEST(ProgramVersion, IsTheProjectsVersion) {
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(kVersion, "%u.%u.%u", &major, &minor, &patch), 3) << kVersion;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(VOLMIRA_EXE, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(VOLMIRA_EXE, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The pointers that VerQueryValueA gives point into data, which must outlive them.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The major number is in the high word: 2.5.4 gives 0x00020005 here and 0x00040000 below.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::string(text), kVersion);
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_EQ(std::string(text), kVersion);
}

}  // namespace
}  // namespace volmira
