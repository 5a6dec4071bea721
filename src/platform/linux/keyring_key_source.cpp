/*
 * Keeps the protector key hex-encoded in the Secret Service through libsecret, in an item keyed by
 * one "account" attribute. Lookup first checks that a session bus exists. It then separates a
 * keyring that could not be asked from one that answered with no item. FindOrCreate stores a new
 * random key only when the keyring answered cleanly and held nothing. A stored value that does not
 * decode to exactly the key size is reported as damaged and is never replaced.
 */
#include "platform/linux/keyring_key_source.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace nimbix {

namespace {

const SecretSchema* KeySchema() {
    // Built once; the zero-initialised remaining attributes end the list, since libsecret stops at
    // the first attribute without a name.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.nimbix.ProtectorKey";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "account";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// Takes ownership of the GError and frees it; a null error yields the text "unknown".
std::string TakeError(GError* error) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : "unknown";
    if (error != nullptr) {
        g_error_free(error);
    }
    return "desktop keyring: " + text;
}

}  // namespace

KeyringKeySource::KeyringKeySource(std::string account) : account_(std::move(account)) {}

// Either the bus address is in the environment or the standard socket exists at
// $XDG_RUNTIME_DIR/bus.
bool KeyringKeySource::SessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return true;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime != nullptr &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

std::optional<ProtectorKey> KeyringKeySource::Lookup(std::string& error, bool& reachable) {
    reachable = false;
    if (!SessionBusAvailable()) {
        error = "desktop keyring: no session bus";
        return std::nullopt;
    }
    GError* gerror = nullptr;
    gchar* hex = secret_password_lookup_sync(KeySchema(), nullptr, &gerror, "account",
                                             account_.c_str(), nullptr);
    if (gerror != nullptr) {
        error = TakeError(gerror);
        return std::nullopt;
    }
    // From here the keyring has answered; a null result means no item exists for this account.
    reachable = true;
    if (hex == nullptr) {
        return std::nullopt;
    }
    ProtectorKey key;
    std::size_t length = 0;
    // The value must decode to exactly 32 bytes: 62 hex characters decode to 31 and fail the
    // length test, and text that is not hex fails the decode itself.
    const bool ok = sodium_hex2bin(key.bytes.data(), key.bytes.size(), hex, std::strlen(hex),
                                   nullptr, &length, nullptr) == 0 &&
                    length == key.bytes.size();
    secret_password_free(hex);
    if (!ok) {
        error = "desktop keyring: the stored key is damaged";
        return std::nullopt;
    }
    return key;
}

std::optional<ProtectorKey> KeyringKeySource::Find() {
    std::string error;
    bool reachable = false;
    return Lookup(error, reachable);
}

std::optional<ProtectorKey> KeyringKeySource::FindOrCreate(std::string& error) {
    bool reachable = false;
    std::optional<ProtectorKey> found = Lookup(error, reachable);
    // A damaged stored key sets the error text, so it is never overwritten with a new one.
    if (found || !reachable || !error.empty()) {
        return found;
    }
    ProtectorKey key = ProtectorKey::Random();
    // 64 hex characters plus the terminating NUL.
    char hex[ProtectorKey::kSize * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, key.bytes.data(), key.bytes.size());
    GError* gerror = nullptr;
    const gboolean stored = secret_password_store_sync(
        KeySchema(), SECRET_COLLECTION_DEFAULT, "Nimbix password protection key", hex, nullptr,
        &gerror, "account", account_.c_str(), nullptr);
    sodium_memzero(hex, sizeof hex);
    if (!stored || gerror != nullptr) {
        error = TakeError(gerror);
        return std::nullopt;
    }
    return key;
}

}  // namespace nimbix
