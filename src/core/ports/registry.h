// The program's own registry: values under key paths in two roots, the user's (writable) and the
// machine's (read-only for the program).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nimbix {

enum class RegistryRoot { kCurrentUser, kLocalMachine };

class Registry {
  public:
    virtual ~Registry() = default;

    virtual std::optional<std::string> ReadValue(RegistryRoot root, std::string_view keyPath,
                                                 std::string_view name) const = 0;
    // Creates the key when missing. Throws StoreWriteError when the value cannot be written.
    virtual void WriteString(RegistryRoot root, std::string_view keyPath, std::string_view name,
                             std::string_view value) = 0;
    virtual void WriteDword(RegistryRoot root, std::string_view keyPath, std::string_view name,
                            std::uint32_t value) = 0;
    virtual void DeleteValue(RegistryRoot root, std::string_view keyPath,
                             std::string_view name) = 0;
};

}  // namespace nimbix
