// Our registry-file importer on any text: it never writes into the machine's store, and a text
// it refuses writes nothing at all.
#include <cstdlib>
#include <map>
#include <string>

#include "tuning/registry_import.h"

namespace {

// A fake registry whose reads always find nothing, and which counts every write and delete.
class CountingRegistry : public nimbix::Registry {
  public:
    std::optional<std::string> ReadValue(nimbix::RegistryRoot, std::string_view,
                                         std::string_view) const override {
        // Every read reports an absent value, so the importer never sees existing data.
        return std::nullopt;
    }
    void WriteString(nimbix::RegistryRoot root, std::string_view, std::string_view,
                     std::string_view) override {
        Count(root);
    }
    void WriteDword(nimbix::RegistryRoot root, std::string_view, std::string_view,
                    std::uint32_t) override {
        Count(root);
    }
    void DeleteValue(nimbix::RegistryRoot root, std::string_view, std::string_view) override {
        Count(root);
    }
    int writes = 0;

  private:
    // A write or delete aimed at any root other than the current user aborts, which turns it into
    // a fuzzer finding.
    void Count(nimbix::RegistryRoot root) {
        if (root != nimbix::RegistryRoot::kCurrentUser) {
            std::abort();
        }
        ++writes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CountingRegistry registry;
    const nimbix::RegistryImportResult result = nimbix::ImportRegistryText(
        registry, std::string_view(reinterpret_cast<const char*>(data), size));
    // A refused text must have written nothing. An accepted one must have made exactly
    // result.values writes; for example, 3 imported values means 3 calls.
    if ((!result.ok && registry.writes != 0) || (result.ok && registry.writes != result.values)) {
        std::abort();
    }
    return 0;
}
