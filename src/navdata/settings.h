// Volmira.ini: one initialisation file of sections and keys, read straight from the disk at
// every read (nothing is cached) and changed key by key in place.
//
// The format as Windows reads it: "[NAME]" opens a section (a line without its "]" does not);
// "KEY=VALUE" lines inside it give values (lines before the first section belong to none); names
// match without regard to case; blanks around names and values are not part of them, and one
// pair of matching quotes around a value is dropped. When a section or a key appears twice, the
// first one counts. A write rewrites only the line of its key (or adds one) and keeps every other
// byte of the file; the new file replaces the old one only once it is complete, and the read,
// the change and the replace of one write hold the file's update lock (FileUpdateLock), so that
// two programs writing keys of one file lose none of each other's. A file that is
// there but cannot be read whole (no read permission, a read error, a directory or a FIFO of the
// name) reads as missing and is never written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace volmira {

class Settings {
  public:
    Settings() = default;
    explicit Settings(std::string path) : path_(std::move(path)) {}

    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& Path() const { return path_; }

    // Section and key without regard to case; blanks around the value are not part of it.
    // Integers: optional leading "-", digits up to the first other character; no digits read 0.
    // The default applies only when the file, the section or the key is missing.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    // At most 254 characters of the value.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Creates the file, the section or the key as needed; the rest of the file stays as it was.
    // A failed write is silent (false is returned for the tests), except for a file that cannot
    // be read: that write is refused and a warning is kept for the user, once for this object.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);
    bool WriteInteger(const std::string& section, const std::string& key, int32_t value);

    // The warning about a file that cannot be read, once it is there: handed out once (the
    // program shows it in a box when the handler that wrote has ended).
    std::optional<std::string> TakeWarning() { return std::exchange(warning_, std::nullopt); }

    static constexpr size_t kMaxText = 254;

  private:
    std::string path_;
    std::optional<std::string> warning_;
    bool warned_ = false;
};

// The integer of an integer key's text by the rule above.
int32_t SettingsIntegerValue(const std::string& text);

}  // namespace volmira
