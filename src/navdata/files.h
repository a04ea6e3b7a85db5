// Files as the system uses them: paths relative to the program directory, a search by
// pattern (wildcards, without regard to letter case), and text read line by line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace volmira {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// a + separator + b; with an empty a, just b.
std::string JoinPath(const std::string& a, const std::string& b);
// The data and plan folders of the program directory: ExeDir\DATA and ExeDir\FLPN.
std::string DataDirectory(const std::string& exeDir);
std::string PlanDirectory(const std::string& exeDir);

// True when a file or directory of that name (wildcards * and ? allowed in the last part) exists.
bool FileExists(const std::string& path);

// The names (without directory) that match the pattern's last part in its directory, as a
// directory search reports them, "." and ".." included when they match. Letter case is ignored.
std::vector<std::string> FindFiles(const std::string& pattern);

// A name that Windows takes as a device whatever the folder: CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9 (CONIN$, CONOUT$), in any letter case, also with an extension or trailing dots
// and blanks ("CON.TXT", "NUL.", "COM1 .VRT").
bool IsDeviceName(const std::string& name);

// A name that stays inside the directory it is joined to and names a file there on both
// systems: not empty, no separator of either system, no drive colon, not "." or "..", not a
// device name.
bool IsPlainFileName(const std::string& name);

// Reads a text file line by line: LF or CR LF ends a line (neither is part of it), a final line
// without its end counts, and a line longer than 255 characters keeps its first 255 (the rest
// of it is skipped). The file is read in large blocks; a line is handed out as a view.
class TextLineReader {
  public:
    TextLineReader() = default;
    ~TextLineReader();
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // False when the file cannot be opened or read (a directory, for one).
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // False at the end of the file. The view stays valid until the next call.
    bool ReadLine(std::string_view& line);
    bool ReadLine(std::string& line);
    void Close();

    static constexpr size_t kMaxLine = 255;

  private:
    bool Fill();

    std::FILE* file_ = nullptr;
    std::vector<char> buffer_;
    size_t pos_ = 0, end_ = 0;
    std::string carry_;  // the start of a line that runs past the end of the buffer
};

// All lines of a text file (as TextLineReader reads them); false when it cannot be opened.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Writes the content to a new file of its own beside the target (created exclusively, never
// through a link, never over a file that is there) and then renames it over the target, so
// that a failed write leaves the old file as it was. False on any failure, and at once when
// the target is read-only.
bool WriteFileReplacing(const std::string& path, std::string_view content);

// The lines, each ended by CR LF, written as WriteFileReplacing does.
bool WriteTextFileReplacing(const std::string& path, const std::vector<std::string>& lines);

}  // namespace volmira
