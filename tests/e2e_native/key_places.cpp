// The places of the CDU's keys on its body, for the end-to-end test of the native program:
// one line a key, "NAME LEFT TOP WIDTH HEIGHT" (the control names, imgL1, imgMenu, ...).
#include <cstdio>

#include "display/keys.h"

int main() {
    using namespace volmira;
    for (int k = 0; k < kCduKeyCount; ++k) {
        const CduKeyInfo& info = KeyInfo(static_cast<CduKey>(k));
        std::printf("%s %d %d %d %d\n", info.name, info.x, info.y, KeyWidth(info.family),
                    KeyHeight(info.family));
    }
    return 0;
}
