// volmira-pictures OUTDIR: writes every delivered picture (font strips, CDU body and keys,
// screen backgrounds, ND pictures, the finger cursor) as OUTDIR/<name>.png, and the whole
// CDU as it looks at start as OUTDIR/fms-composed.png.
#include <cstdio>
#include <string>

#include "display/assets.h"
#include "display/cdu_render.h"
#include "display/png.h"
#include "resources/pictures.h"

int main(int argc, char** argv) {
    using namespace volmira;
    if (argc != 2) {
        std::fputs("usage: volmira-pictures OUTDIR\n", stderr);
        return 2;
    }
    const std::string dir = argv[1];
    DisplayAssets assets;
    int failed = 0, written = 0;
    auto write = [&](const std::string& name, const Picture& p) {
        if (WritePng(p, dir + "/" + name + ".png")) {
            ++written;
        } else {
            std::fprintf(stderr, "volmira-pictures: cannot write %s/%s.png\n", dir.c_str(),
                         name.c_str());
            ++failed;
        }
    };
    for (const auto& [name, picture] : assets.Named())
        write(name, *picture);
    write("IDC_FINGER", CursorPicture(FingerCursor(), Rgb(200, 168, 128)));
    write("fms-composed", ComposeFmsPicture(assets));
    std::printf("%d pictures written to %s\n", written, dir.c_str());
    return failed ? 1 : 0;
}
