// nimbix-server: the product server for a real deployment.
//   nimbix-server [--address A] [--port N] [--root https://host/] [--release DIR]
//                 [--cert FILE --key FILE] [--signing-key FILE]
// With --signing-key (a secret key made by nimbix-keygen), every release file NAME also has its
// signature at download/NAME.sig.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/linux/release_signing.h"
#include "server/http_transport.h"
#include "server/product_pages.h"

namespace {
// The signal handler touches only this flag; main polls it.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
    nimbix::server::TransportOptions options;
    // The default port is 8080 unless --port is given.
    options.port = 8080;
    std::string root = "https://nimbix.example.org/";
    std::string release;
    std::string signingKey;
    // Options are read in name/value pairs, so an unknown name is reported first; an odd count is
    // rejected after the loop.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--address") {
            options.address = value;
        } else if (name == "--port") {
            options.port = std::atoi(value.c_str());
        } else if (name == "--root") {
            root = value;
        } else if (name == "--release") {
            release = value;
        } else if (name == "--cert") {
            options.certificateFile = value;
        } else if (name == "--key") {
            options.keyFile = value;
        } else if (name == "--signing-key") {
            signingKey = value;
        } else {
            std::fprintf(stderr, "unknown option %s\n", name.c_str());
            return 2;
        }
    }
    if ((argc - 1) % 2 != 0) {
        std::fprintf(
            stderr,
            "usage: %s [--address A] [--port N] [--root URL] [--release DIR] [--cert F --key F] "
            "[--signing-key F]\n",
            argv[0]);
        return 2;
    }
    nimbix::server::ProductPages pages(root, release);
    std::unique_ptr<nimbix::ReleaseSigner> signer;
    if (!signingKey.empty()) {
        signer = std::make_unique<nimbix::ReleaseSigner>(signingKey);
        // A key file without a usable key ends the program before anything is served.
        if (!signer->HasKey()) {
            std::fprintf(stderr, "nimbix-server: %s holds no signing key\n", signingKey.c_str());
            return 1;
        }
        // The lambda holds `signer` by reference and runs on the server's thread.
        pages.signFile = [&signer](const std::string& path) { return signer->SignFile(path); };
    }
    // Declared after `signer` and `pages`, so it is destroyed first; its destructor stops and
    // joins the server thread while both still exist.
    nimbix::server::HttpTransport transport(pages, options);
    std::string error;
    if (!transport.Start(error)) {
        std::fprintf(stderr, "nimbix-server: %s\n", error.c_str());
        return 1;
    }
    // Port() is the port actually bound.
    std::printf("nimbix-server on %s:%d\n", options.address.c_str(), transport.Port());
    std::fflush(stdout);
    // The handlers are installed only after the server starts; before that, SIGINT and SIGTERM end
    // the process at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // The server runs on the transport's thread; this one only waits, checking the flag every 200
    // ms, and returning lets the transport's destructor stop the server.
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 0;
}
