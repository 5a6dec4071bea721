// nimbix-keygen: makes a release key pair.
//   nimbix-keygen SECRET_KEY_FILE [--header FILE]
// The secret key goes into SECRET_KEY_FILE (created, never overwritten, readable by the owner
// only); the public key is printed, and with --header also written as a C++ header that defines
// NIMBIX_RELEASE_PUBLIC_KEY_HEX. Builds take the public key as NIMBIX_RELEASE_PUBLIC_KEY;
// nimbix-server signs its release folder with --signing-key SECRET_KEY_FILE.
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/linux/release_signing.h"

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--header")) {
        std::fprintf(stderr, "usage: %s SECRET_KEY_FILE [--header FILE]\n", argv[0]);
        return 2;
    }
    std::string publicHex;
    std::string secretHex;
    if (!nimbix::MakeReleaseKeyPair(publicHex, secretHex)) {
        std::fprintf(stderr, "nimbix-keygen: the crypto library does not start\n");
        return 1;
    }
    const int fd = ::open(argv[1], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(argv[1]);
        sodium_memzero(secretHex.data(), secretHex.size());
        return 1;
    }
    secretHex += "\n";
    const bool written =
        ::write(fd, secretHex.data(), secretHex.size()) == static_cast<ssize_t>(secretHex.size()) &&
        ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(secretHex.data(), secretHex.size());
    if (!written) {
        std::fprintf(stderr, "nimbix-keygen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 4) {
        std::ofstream header(argv[3], std::ios::trunc);
        header
            << "// Made by nimbix-keygen.\n#pragma once\n#define NIMBIX_RELEASE_PUBLIC_KEY_HEX \""
            << publicHex << "\"\n";
        if (!header) {
            std::fprintf(stderr, "nimbix-keygen: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    std::printf("%s\n", publicHex.c_str());
    return 0;
}
