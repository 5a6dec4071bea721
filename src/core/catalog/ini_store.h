// A settings store on one INI file: every operation reads the file, does its work and, for a
// write, replaces the file before returning (see FileSystem::ReplaceFile).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/ini_text.h"
#include "ports/file_system.h"

namespace nimbix {

// Raised when a store cannot write its file; the message is "Unable to write to <path>".
class StoreWriteError : public std::runtime_error {
  public:
    explicit StoreWriteError(const std::string& path)
        : std::runtime_error("Unable to write to " + path), path_(path) {}
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A store file name that is not absolute is taken relative to the program folder.
std::string ResolveStorePath(const std::string& fileName, const std::string& programFolder);

class IniStore {
  public:
    IniStore(FileSystem& fileSystem, std::string path);

    const std::string& FileName() const { return path_; }
    // Points the store at another file (for example the developer catalogue).
    void SetFileName(std::string path) { path_ = std::move(path); }

    // The key's text; `def` when the key (or the file) is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal or "0x" hexadecimal; `def` when missing or not an integer.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // ReadInteger with 1 or 0 for the default, then true unless the number is 0.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    std::vector<std::string> ReadSections() const;
    // The whole file in one read, for callers that look up many keys at once.
    IniText ReadAll() const;

    // Writes throw StoreWriteError when the file cannot be written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void DeleteKey(std::string_view section, std::string_view key);
    // Several changes in one read and one replacement of the file: all of them land or none.
    void Edit(const std::function<void(IniText&)>& change);

  private:
    IniText Load() const;
    // The file as it is now, for an edit; throws when an existing file cannot be read, so an
    // edit never replaces content it could not see.
    IniText LoadForEdit() const;
    void Store(const IniText& text);

    FileSystem& fileSystem_;
    std::string path_;
};

}  // namespace nimbix
