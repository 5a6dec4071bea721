// The per-user secret key of the data protector and the places it is kept.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace nimbix {

// 32 key bytes, wiped when the object goes.
struct ProtectorKey {
    static constexpr std::size_t kSize = 32;
    std::array<std::uint8_t, kSize> bytes{};

    ProtectorKey() = default;
    ProtectorKey(const ProtectorKey&) = default;
    ProtectorKey& operator=(const ProtectorKey&) = default;
    ~ProtectorKey();

    static ProtectorKey Random();
};

// One place that can hold the user's key.
class ProtectorKeySource {
  public:
    virtual ~ProtectorKeySource() = default;

    // The key when one is kept here; nothing when there is none or the place is out of reach.
    virtual std::optional<ProtectorKey> Find() = 0;
    // The key kept here, made and kept on first use. Nothing (with `error`) when this place
    // cannot keep a key.
    virtual std::optional<ProtectorKey> FindOrCreate(std::string& error) = 0;
};

}  // namespace nimbix
