// Reading a plan file and writing volnav's outputs, with the reasons a user can act on when it
// cannot be done.
#pragma once

#include <cstdint>
#include <string>

namespace volmira::volnav {

// Far more than any plan file (512 waypoints of a few hundred bytes each): a larger file is not
// a plan, and is not read into memory.
inline constexpr uintmax_t kMaxPlanBytes = 16u << 20;

// The whole plan file. False with the reason: "no such file", "it is a folder", not a regular
// file (a pipe would be read without end), its size beyond kMaxPlanBytes, or the system's.
bool ReadPlanBytes(const std::string& path, std::string& bytes, std::string& problem);

// Why `path` could not be written, after a write of it failed with the system's error number
// `error` (errno, 0 when none was given): "it is a folder", "the file is read-only", "the folder
// X does not exist", else the system's reason.
std::string WriteProblem(const std::string& path, int error);

}  // namespace volmira::volnav
