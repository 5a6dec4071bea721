/*
 * Answers registry reads from two INI stores chosen by root and sends every write to the user's
 * store.
 */
#include "app/ini_registry.h"

namespace nimbix {

IniRegistry::IniRegistry(FileSystem& fileSystem, std::string userFile, std::string machineFile)
    : user_(fileSystem, std::move(userFile)), machine_(fileSystem, std::move(machineFile)) {}

std::optional<std::string> IniRegistry::ReadValue(RegistryRoot root, std::string_view keyPath,
                                                  std::string_view name) const {
    // Any root other than the current user reads the machine file.
    const IniStore& store = root == RegistryRoot::kCurrentUser ? user_ : machine_;
    return store.ReadAll().Find(keyPath, name);
}

IniStore& IniRegistry::Writable(RegistryRoot root) {
    if (root != RegistryRoot::kCurrentUser) {
        // A write to any other root throws with the machine file's name, so that file is never
        // changed here.
        throw StoreWriteError(machine_.FileName());
    }
    return user_;
}

void IniRegistry::WriteString(RegistryRoot root, std::string_view keyPath, std::string_view name,
                              std::string_view value) {
    Writable(root).WriteString(keyPath, name, value);
}

void IniRegistry::WriteDword(RegistryRoot root, std::string_view keyPath, std::string_view name,
                             std::uint32_t value) {
    // DWORD values are stored as decimal text, so 10001 is kept as "10001".
    Writable(root).WriteString(keyPath, name, std::to_string(value));
}

void IniRegistry::DeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view name) {
    // Deleting a value removes that key from the section named by the key path.
    Writable(root).DeleteKey(keyPath, name);
}

}  // namespace nimbix
