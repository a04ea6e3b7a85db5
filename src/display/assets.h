// The delivered pictures of both windows (font strips, CDU body and keys, CDU screen
// backgrounds, ND backgrounds and symbols), made when the program starts, and the pictures
// that are drawn from them (the ND, the two CDU screens).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "display/font.h"
#include "display/keys.h"
#include "display/picture.h"

namespace volmira {

// The ND pictures that exist once per size.
struct NdSizePictures {
    Picture background;  // imgNDNormal / imgNDMini
    Picture head;        // imgHeadNormal / imgHeadMini: heading box overlay
    Picture headMask;    // imgHeadNormalMask / imgHeadMiniMask
    Picture tri;         // imgTriNormal / imgTriMini: aircraft symbol
    Picture trk;         // imgTRKNormal / imgTRKMini
    Picture north;       // imgNormalN / imgMiniN
    Picture wpt;         // imgNormalWPT / imgMiniWPT
    Picture rng;         // imgNormalRNG / imgMiniRNG
};

struct DisplayAssets {
    DisplayAssets();  // makes every delivered picture

    Font font;  // TGText

    // FMS window.
    Picture fms;          // imgFMS, 224 x 370: the CDU body
    KeyPictures keys;     // every key picture and which one each key shows
    Picture cduBack;      // imgCDUBack, 168 x 165
    Picture cduMiniBack;  // imgCDUminiBack, 138 x 96

    // ND window.
    NdSizePictures ndNormal, ndMini;
    Picture lnavOff, lnavOn1, lnavOn2;  // imgLNAVOff, imgLNAVOn1, imgLNAVOn2
    Picture vnavOff, vnavOn;            // imgVNAVOff, imgVNAVOn
    Picture symOn, symOff, symMask;     // imgSymOn, imgSymOff, imgSymm
    Picture tc, tcMask, td, tdMask;     // imgTC, imgTCm, imgTD, imgTDm

    // The drawn pictures.
    Picture nd;       // imgND of the ND window
    Picture cdu;      // imgCDU of the FMS window, 168 x 165
    Picture miniCdu;  // imgCDU of the ND window (the progress screen), 138 x 96

    const NdSizePictures& NdPictures(bool mini) const { return mini ? ndMini : ndNormal; }
    NdSizePictures& NdPictures(bool mini) { return mini ? ndMini : ndNormal; }

    // Every delivered picture with its name, for writing them out and looking at them.
    std::vector<std::pair<std::string, const Picture*>> Named() const;
};

}  // namespace volmira
