/*
 * Checks the MD5 helpers against fixed expected digests and against each other. MD5Buffer over a
 * whole buffer is the reference that incremental MD5Context updates, MD5Stream and MD5File must
 * all reproduce. RandomBytes supplies repeatable data, so a failing length or cut point can be
 * rerun with the same bytes. Md5FileTest gives each process its own temporary folder for the file
 * cases. MD5Hex is expected to produce lower-case text.
 */
#include "update/md5.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace nimbix {
namespace {

TEST(Md5Rfc, TestSuiteOfAppendixA5) {
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // Each pair is checked two ways, through MD5Text on the C string and through MD5Buffer with an
    // explicit length, so both entry points must match the expected hex, including for the empty
    // input.
    for (const auto& [text, hex] : suite) {
        EXPECT_EQ(MD5Text(text), hex) << '"' << text << '"';
        const std::string s(text);
        EXPECT_EQ(MD5Hex(MD5Buffer(s.data(), s.size())), hex);
    }
}

// A fixed seed gives the same bytes on every run; static_cast<char> keeps only the low 8 bits of
// each 32-bit draw.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(rng());
    }
    return bytes;
}

TEST(Md5Context, PiecewiseUpdatesEqualOneBuffer) {
    // Lengths around the 56- and 64-byte padding edges, fed in every split.
    for (std::size_t size : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        // Seeding with the size gives each length its own data.
        const std::string data = RandomBytes(size, static_cast<unsigned>(size));
        // With 55 bytes, the 0x80 pad byte and the 8-byte length fill one 64-byte block exactly,
        // while 56 bytes push the length into a second block; the listed sizes sit on both sides
        // of these edges.
        const MD5Digest whole = MD5Buffer(data.data(), data.size());
        // Cut points step by 7 from 0, so the first Update may be empty; for example, size 64 is
        // split at 0, 7, ..., 63 and the second Update takes the rest.
        for (std::size_t cut = 0; cut <= size; cut += 7) {
            MD5Context context;
            context.Update(data.data(), cut);
            context.Update(data.data() + cut, size - cut);
            EXPECT_EQ(context.Finish(), whole) << size << " cut at " << cut;
        }
    }
}

TEST(Md5Hex, LowerCaseOnly) {
    MD5Digest digest;
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // The bytes run from 0xAB to 0xBA (0xAB + 15), so every hex letter a to f appears and any
        // upper-case output fails.
        digest[i] = static_cast<std::uint8_t>(0xAB + i);
    }
    EXPECT_EQ(MD5Hex(digest), "abacadaeafb0b1b2b3b4b5b6b7b8b9ba");
}

TEST(Md5Stream, KeepsThePositionAndDigestsTheWholeStream) {
    const std::string data = RandomBytes(10000, 1);
    std::istringstream stream(data);
    // The digest must still cover the bytes before the current position, and tellg must be back at
    // 1234 afterwards.
    stream.seekg(1234);
    EXPECT_EQ(MD5Stream(stream), MD5Buffer(data.data(), data.size()));
    EXPECT_EQ(stream.tellg(), std::streampos(1234));
    // A stream at its end (eof set) is read again from the start and put back.
    std::string rest((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    EXPECT_EQ(MD5Stream(stream), MD5Buffer(data.data(), data.size()));
}

class Md5FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder is named after the process id so that parallel test runs do not share files;
        // TearDown removes it with everything inside.
        dir_ =
            std::filesystem::temp_directory_path() / ("nimbix-md5-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path = dir_ / name;
        // The temporary ofstream closes at the end of this statement, so the bytes are on disk
        // before the path is returned; binary mode writes them unchanged.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::filesystem::path dir_;
};

TEST_F(Md5FileTest, BlockSizesGiveTheBufferDigest) {
    // The sizes sit around one and three multiples of 4096, plus the empty file, and each is
    // compared with the in-memory digest.
    for (std::size_t size : {0u, 1u, 4095u, 4096u, 4097u, 3u * 4096u, 100000u}) {
        const std::string data = RandomBytes(size, static_cast<unsigned>(size) + 7);
        const std::string path = Write("f" + std::to_string(size), data);
        EXPECT_EQ(MD5File(path), MD5Buffer(data.data(), data.size())) << size;
    }
}

TEST_F(Md5FileTest, UnreadableFilesRaiseAnErrorNamingThem) {
    const std::string missing = (dir_ / "missing.exe").string();
    try {
        MD5File(missing);
        FAIL() << "no error for a missing file";
    } catch (const std::runtime_error& e) {
        // The error message must contain the full path of the file.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
    // A directory must also throw.
    EXPECT_THROW(MD5File(dir_.string()), std::runtime_error) << "a folder is not a file";
}

}  // namespace
}  // namespace nimbix
