// The program's version: CMake's project(VERSION), which the build hands to every target as
// VOLMIRA_VERSION (the resource scripts get it from version.rc.h, written from the same value).
#pragma once

namespace volmira {

inline constexpr const char kVersion[] = VOLMIRA_VERSION;

}  // namespace volmira
