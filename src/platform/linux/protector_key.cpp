/*
 * Wipes the key bytes on destruction and fills new keys from libsodium's random generator.
 */
#include "platform/linux/protector_key.h"

#include <sodium.h>

namespace nimbix {

ProtectorKey::~ProtectorKey() {
    sodium_memzero(bytes.data(), bytes.size());
}

ProtectorKey ProtectorKey::Random() {
    ProtectorKey key;
    randombytes_buf(key.bytes.data(), key.bytes.size());
    return key;
}

}  // namespace nimbix
