#include "catalog/ini_store.h"

#include <filesystem>

namespace nimbix {

std::string ResolveStorePath(const std::string& fileName, const std::string& programFolder) {
    const std::filesystem::path name(fileName);
    if (name.is_absolute() || programFolder.empty()) {
        return fileName;
    }
    return (std::filesystem::path(programFolder) / name).lexically_normal().string();
}

IniStore::IniStore(FileSystem& fileSystem, std::string path)
    : fileSystem_(fileSystem), path_(std::move(path)) {}

IniText IniStore::Load() const {
    FileContent content = fileSystem_.ReadFile(path_);
    if (content.status != FileContent::Status::kOk) {
        return IniText();
    }
    return IniText(content.bytes);
}

IniText IniStore::LoadForEdit() const {
    FileContent content = fileSystem_.ReadFile(path_);
    switch (content.status) {
        case FileContent::Status::kOk:
            return IniText(content.bytes);
        case FileContent::Status::kMissing:
            return IniText();
        case FileContent::Status::kUnreadable:
            break;
    }
    throw StoreWriteError(path_);
}

void IniStore::Store(const IniText& text) {
    std::string error;
    if (!fileSystem_.ReplaceFile(path_, text.ToString(), error)) {
        throw StoreWriteError(path_);
    }
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    std::optional<std::string> value = Load().Find(section, key);
    return value ? *value : std::string(def);
}

int IniStore::ReadInteger(std::string_view section, std::string_view key, int def) const {
    std::optional<std::string> value = Load().Find(section, key);
    if (!value) {
        return def;
    }
    return ParseIniInteger(*value).value_or(def);
}

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::vector<std::string> IniStore::ReadSections() const {
    return Load().Sections();
}

IniText IniStore::ReadAll() const {
    return Load();
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    IniText text = LoadForEdit();
    text.Set(section, key, value);
    Store(text);
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniStore::DeleteKey(std::string_view section, std::string_view key) {
    IniText text = LoadForEdit();
    if (text.Remove(section, key)) {
        Store(text);
    }
}

}  // namespace nimbix

namespace nimbix {

void IniStore::Edit(const std::function<void(IniText&)>& change) {
    IniText text = LoadForEdit();
    change(text);
    Store(text);
}

}  // namespace nimbix
