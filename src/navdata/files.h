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

// True for a regular file (also through a link to one): not a directory, a FIFO or a device.
// The file is not opened.
bool IsRegularFile(const std::string& path);

// The names that FindFiles gives for the pattern, without those of anything but regular files,
// so that a list offers nothing that cannot be read.
std::vector<std::string> FindRegularFiles(const std::string& pattern);

// Opens a regular file for reading in binary mode, never waiting on the open: anything else (a
// directory, a FIFO) is refused. nullptr when it cannot be opened.
std::FILE* OpenFileForReading(const std::string& path);

enum class WholeFile { Read, Missing, Unreadable };
// Reads the whole of a regular file, never waiting on the open. Missing when nothing has the
// name; Unreadable when something that is not a regular file has it (a directory, a FIFO), or
// the file cannot be opened or read to its end: the content is then empty.
WholeFile ReadWholeFile(const std::string& path, std::string& content);

// A name that Windows takes as a device whatever the folder: CON, PRN, AUX, NUL, COM0 to COM9,
// LPT0 to LPT9 (CONIN$, CONOUT$), in any letter case, also with an extension or trailing dots
// and blanks ("CON.TXT", "NUL.", "COM1 .VRT").
bool IsDeviceName(const std::string& name);

// A name that stays inside the directory it is joined to and names a file there on both
// systems: not empty, not only dots ("." and ".." are the directories), no separator of either
// system, no drive colon, none of the characters that Windows refuses in a file name (the
// wildcards * and ?, < > " |), no control character, not a device name. The control characters
// are those of the Windows character set the system's texts are in: 0x01 to 0x1F, 0x7F, and the
// bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D that Windows-1252 leaves undefined, which Windows turns
// into the control characters U+0081 to U+009D (its other bytes from 0x80 to 0x9F are letters
// and signs: the Euro sign, Š, Œ, ...).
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

    // False when the file cannot be opened or read: anything but a regular file (a directory, a
    // FIFO, which is never waited on), or a file this process may not read.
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
// that a failed write leaves the old file as it was. The new file takes the old one's mode
// (its permission bits; on Windows its hidden, system and archive attributes). False on any
// failure, and at once when the target is read-only.
bool WriteFileReplacing(const std::string& path, std::string_view content);

// The lines, each ended by CR LF, written as WriteFileReplacing does.
bool WriteTextFileReplacing(const std::string& path, const std::vector<std::string>& lines);

}  // namespace volmira
