/*
 * Splits the wide command line again to find the first argument that the ANSI code page cannot
 * express, and returns it with the offending characters spelled out. The result is empty when
 * every argument converts or the line cannot be split.
 */
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>

#include "navdata/arguments.h"

namespace volmira {

namespace {

// The argument in the code page, or with <U+XXXX> for its characters outside it; `outside`
// tells whether there was one.
std::string Described(const wchar_t* arg, bool& outside) {
    std::string text;
    outside = false;
    for (const wchar_t* p = arg; *p;) {
        // A surrogate pair must be converted as one character. Looking at p[1] stays within the
        // string, as *p is not the terminator.
        const int units = (*p >= 0xD800 && *p < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) ? 2 : 1;
        char bytes[8];
        BOOL usedDefault = FALSE;
        // Without WC_NO_BEST_FIT_CHARS a similar-looking letter could be substituted without
        // usedDefault being set.
        const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, p, units, bytes,
                                          sizeof bytes, nullptr, &usedDefault);
        if (n > 0 && !usedDefault) {
            text.append(bytes, static_cast<size_t>(n));
        } else {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            const unsigned code = units == 2
                                      ? 0x10000u + ((p[0] - 0xD800u) << 10) + (p[1] - 0xDC00u)
                                      : static_cast<unsigned>(*p);
            char name[16];
            std::snprintf(name, sizeof name, "<U+%04X>", code);
            text += name;
            outside = true;
        }
        p += units;
    }
    return text;
}

}  // namespace

std::string ArgumentOutsideCodePage() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args) return {};
    std::string found;
    // Index 0 is the program's name.
    for (int i = 1; i < count && found.empty(); ++i) {
        bool outside = false;
        std::string text = Described(args[i], outside);
        if (outside) found = text;
    }
    LocalFree(args);
    return found;
}

}  // namespace volmira
