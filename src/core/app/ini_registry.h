// The registry kept in two INI files: the user's (written by the program) and the machine's
// (read only). A key path is a section, a value name a key; DWORD values are decimal text.
#pragma once

#include "catalog/ini_store.h"
#include "ports/registry.h"

namespace nimbix {

class IniRegistry : public Registry {
  public:
    IniRegistry(FileSystem& fileSystem, std::string userFile, std::string machineFile);

    std::optional<std::string> ReadValue(RegistryRoot root, std::string_view keyPath,
                                         std::string_view name) const override;
    void WriteString(RegistryRoot root, std::string_view keyPath, std::string_view name,
                     std::string_view value) override;
    void WriteDword(RegistryRoot root, std::string_view keyPath, std::string_view name,
                    std::uint32_t value) override;
    void DeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view name) override;

  private:
    IniStore& Writable(RegistryRoot root);

    IniStore user_;
    IniStore machine_;
};

}  // namespace nimbix
