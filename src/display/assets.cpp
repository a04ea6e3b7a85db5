/*
 * Builds the pictures the displays draw with and lists them by name. The constructor makes the
 * font strips, panels and key pictures, then puts the keys and the three screens into their
 * starting state. Named pairs the stored pictures with names for looking them up or going through
 * them.
 */
#include "display/assets.h"

#include "resources/pictures.h"

namespace volmira {

DisplayAssets::DisplayAssets() {
    MakeFontStrips(font);
    MakeCduPictures(*this);
    MakeNdPictures(*this);
    // Comes after the pictures are made and before the first SetOn, which picks a key by its
    // CduKey.
    keys.Index();
    // The keys as the windows are created: in step with the menu's first check marks (MAP,
    // HDG, SCALE, MENU); start-up sets them again through the display controls and the pages.
    for (CduKey k : {kKeyMap, kKeyHdg, kKeyScale, kKeyMenu})
        keys.SetOn(k, true);
    // The three screens start as bare backgrounds, so they have contents before the first page or
    // map is drawn.
    cdu = cduBack;
    miniCdu = cduMiniBack;
    nd = ndNormal.background;
}

// The pointers lead into this object and hold as long as it lives; the caller must not free them.
// The screens cdu, miniCdu and nd are not in the list.
std::vector<std::pair<std::string, const Picture*>> DisplayAssets::Named() const {
    std::vector<std::pair<std::string, const Picture*>> v = {
        {"MASK1", &font.MASK1},   {"GRAY1", &font.GRAY1},   {"DGRAY1", &font.DGRAY1},
        {"GREEN1", &font.GREEN1}, {"MASK2", &font.MASK2},   {"GRAY2", &font.GRAY2},
        {"DGRAY2", &font.DGRAY2}, {"GREEN2", &font.GREEN2}, {"WHITE2", &font.WHITE2},
        {"RED2", &font.RED2},     {"MASK3", &font.MASK3},   {"WHITE3", &font.WHITE3},
        {"imgFMS", &fms},         {"imgCDUBack", &cduBack}, {"imgCDUminiBack", &cduMiniBack},
    };
    // Bound by reference so that the address is that of the stored picture, not of a loop copy
    // that ends with each pass.
    for (const KeyPicture& k : keys.pictures)
        v.emplace_back(k.name, &k.picture);
    // Both sizes have the same set of pictures, so one loop names them all, with the size inside
    // the name: "imgHeadNormalMask", "imgMiniWPT".
    const std::pair<const char*, const NdSizePictures*> sizes[2] = {{"Normal", &ndNormal},
                                                                    {"Mini", &ndMini}};
    for (const auto& [n, s] : sizes) {
        std::string size = n;
        v.emplace_back("imgND" + size, &s->background);
        v.emplace_back("imgHead" + size, &s->head);
        v.emplace_back("imgHead" + size + "Mask", &s->headMask);
        v.emplace_back("imgTri" + size, &s->tri);
        v.emplace_back("imgTRK" + size, &s->trk);
        v.emplace_back("img" + size + "N", &s->north);
        v.emplace_back("img" + size + "WPT", &s->wpt);
        v.emplace_back("img" + size + "RNG", &s->rng);
    }
    // These symbols exist in one size and carry fixed names.
    v.insert(v.end(), {{"imgLNAVOff", &lnavOff},
                       {"imgLNAVOn1", &lnavOn1},
                       {"imgLNAVOn2", &lnavOn2},
                       {"imgVNAVOff", &vnavOff},
                       {"imgVNAVOn", &vnavOn},
                       {"imgSymOn", &symOn},
                       {"imgSymOff", &symOff},
                       {"imgSymm", &symMask},
                       {"imgTC", &tc},
                       {"imgTCm", &tcMask},
                       {"imgTD", &td},
                       {"imgTDm", &tdMask}});
    return v;
}

}  // namespace volmira
