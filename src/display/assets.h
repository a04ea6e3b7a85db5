// The delivered pictures of both windows: font strips, CDU body and keys, ND backgrounds
// and symbols.
#pragma once

namespace volmira {

struct DisplayAssets {};

}  // namespace volmira
