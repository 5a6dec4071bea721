#include "catalog/ini_store.h"

#include <gtest/gtest.h>

#include "fake_file_system.h"

namespace nimbix {
namespace {

constexpr const char* kPath = "/opt/nimbix/setting.ini";

class IniStoreTest : public ::testing::Test {
  protected:
    testing::FakeFileSystem fs_;
    IniStore store_{fs_, kPath};
    void Given(const std::string& content) { fs_.files[kPath] = content; }
    const std::string& OnDisk() { return fs_.files[kPath]; }
};

TEST_F(IniStoreTest, ReadingRules) {
    Given(
        "\xCA\xE0\xF2\xE0\xEB\xEE\xE3 = ignored before any section\n"
        "[Gmail]\n"
        "  URL  =  https://mail.example.com/mail/  \n"
        "url=second occurrence loses\n"
        "#Start=True\n"
        "no equals sign here\n"
        "Empty=\n"
        "Caption=a=b\n"
        "\t[ build ]\n"
        "Version=ver. 4.1.19\n"
        "[gmail]\n"
        "Later=the first section of a name wins\n");
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"GMAIL", "url", "https://mail.example.com/mail/"},
        {"Gmail", "Start", "default"},
        {"Gmail", "#Start", "True"},
        {"Gmail", "no equals sign here", "default"},
        {"Gmail", "Empty", ""},
        {"Gmail", "Caption", "a=b"},
        {"Build", "Version", "ver. 4.1.19"},
        {"Gmail", "Later", "default"},
        {"Missing", "URL", "default"},
        {"", "\xCA\xE0\xF2\xE0\xEB\xEE\xE3", "default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store_.ReadString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(store_.ReadSections(), (std::vector<std::string>{"Gmail", "build", "gmail"}));
}

TEST_F(IniStoreTest, IntegersAndBooleans) {
    Given(
        "[S]\nDec=42\nNeg=-7\nHex=0x1F\nHexUpper=0XfF\nAllBits=0xFFFFFFFF\nTrue=True\n"
        "Spaces= 12 \nFloat=1.5\nBig=99999999999\nLongHex=0x123456789\nBare=0x\nZero=0\n"
        "Plus=+3\nMinus=-\nMin=-2147483648\n");
    const struct {
        const char* key;
        int def;
        int expected;
    } integers[] = {
        {"Dec", 0, 42},     {"Neg", 0, -7},    {"Hex", 0, 31},      {"HexUpper", 0, 255},
        {"AllBits", 0, -1}, {"True", 5, 5},    {"Spaces", 0, 12},   {"Float", 9, 9},
        {"Big", 9, 9},      {"LongHex", 9, 9}, {"Bare", 9, 9},      {"Zero", 9, 0},
        {"Plus", 0, 3},     {"Minus", 9, 9},   {"Missing", -1, -1}, {"Min", 0, -2147483647 - 1},
    };
    for (const auto& c : integers) {
        EXPECT_EQ(store_.ReadInteger("S", c.key, c.def), c.expected) << c.key;
    }
    // Booleans are numbers: "True" is not one and gives the default.
    EXPECT_TRUE(store_.ReadBool("S", "Dec", false));
    EXPECT_TRUE(store_.ReadBool("S", "Neg", false));
    EXPECT_FALSE(store_.ReadBool("S", "Zero", true));
    EXPECT_FALSE(store_.ReadBool("S", "True", false));
    EXPECT_TRUE(store_.ReadBool("S", "True", true));
    EXPECT_TRUE(store_.ReadBool("S", "Missing", true));
}

TEST_F(IniStoreTest, WritesKeepTheRestOfTheFile) {
    Given(
        "; settings of Nimbix\n"
        "[NimbixForm]\n"
        ".Left=10\n"
        "\n"
        "[~Gmail]\n"
        "PosNum=1\n"
        "IgnoreURL0=ads\n"
        "\n"
        "[Atom]\n"
        "U0=a@b.c\n");
    store_.WriteInteger("~gmail", "posnum", 3);
    store_.WriteBool("~Gmail", "Start", true);
    store_.WriteString("UpExe", "MD5", "0123");
    store_.WriteInteger("NimbixForm", ".WindowState", 2);
    EXPECT_EQ(OnDisk(),
              "; settings of Nimbix\n"
              "[NimbixForm]\n"
              ".Left=10\n"
              ".WindowState=2\n"
              "\n"
              "[~Gmail]\n"
              "PosNum=3\n"
              "IgnoreURL0=ads\n"
              "Start=1\n"
              "\n"
              "[Atom]\n"
              "U0=a@b.c\n"
              "\n"
              "[UpExe]\n"
              "MD5=0123\n");
    store_.DeleteKey("~Gmail", "IgnoreURL0");
    store_.DeleteKey("~Gmail", "NotThere");
    store_.DeleteKey("NoSection", "Key");
    EXPECT_EQ(store_.ReadString("~Gmail", "IgnoreURL0", "gone"), "gone");
    EXPECT_EQ(store_.ReadInteger("~Gmail", "PosNum", 0), 3);
    EXPECT_EQ(fs_.writes, 5) << "deleting a missing key writes nothing";
}

TEST_F(IniStoreTest, FirstWriteCreatesTheFile) {
    store_.WriteString("Atom", "U0", "someone@example.com");
    EXPECT_EQ(OnDisk(), "[Atom]\nU0=someone@example.com\n");
    EXPECT_EQ(store_.ReadString("atom", "u0", ""), "someone@example.com");
}

TEST_F(IniStoreTest, CrLfFilesStayCrLf) {
    Given("[A]\r\nx=1\r\n");
    store_.WriteString("A", "y", "2");
    store_.WriteString("A", "x", "3");
    EXPECT_EQ(OnDisk(), "[A]\r\nx=3\r\ny=2\r\n");
}

TEST_F(IniStoreTest, ValuesCannotAddLines) {
    store_.WriteString("Atom", "U0", "me@example.com\n[Atom]\nU1=evil");
    EXPECT_EQ(store_.ReadString("Atom", "U1", "none"), "none");
    EXPECT_EQ(store_.ReadSections().size(), 1u);
    EXPECT_EQ(store_.ReadString("Atom", "U0", ""), "me@example.com [Atom] U1=evil");
}

TEST_F(IniStoreTest, FailedWritesRaiseAndLeaveTheFile) {
    Given("[A]\nx=1\n");
    fs_.failWrites = true;
    try {
        store_.WriteString("A", "x", "2");
        FAIL() << "no error";
    } catch (const StoreWriteError& e) {
        EXPECT_STREQ(e.what(), "Unable to write to /opt/nimbix/setting.ini");
    }
    EXPECT_THROW(store_.WriteBool("A", "b", true), StoreWriteError);
    EXPECT_THROW(store_.DeleteKey("A", "x"), StoreWriteError);
    EXPECT_EQ(OnDisk(), "[A]\nx=1\n");
}

TEST_F(IniStoreTest, AnUnreadableFileIsNeverOverwritten) {
    Given("[Atom]\nU0=keep@example.com\n");
    fs_.unreadable.insert(kPath);
    EXPECT_EQ(store_.ReadString("Atom", "U0", "default"), "default");
    EXPECT_THROW(store_.WriteString("Atom", "U1", "x"), StoreWriteError);
    EXPECT_EQ(OnDisk(), "[Atom]\nU0=keep@example.com\n");
}

TEST(StorePaths, RelativeNamesResolveAgainstTheProgramFolder) {
    EXPECT_EQ(ResolveStorePath("setting.ini", "/opt/nimbix"), "/opt/nimbix/setting.ini");
    EXPECT_EQ(ResolveStorePath("Init/!default.ini", "/opt/nimbix/"),
              "/opt/nimbix/Init/!default.ini");
    EXPECT_EQ(ResolveStorePath("/etc/nimbix/tmp.ini", "/opt/nimbix"), "/etc/nimbix/tmp.ini");
}

}  // namespace
}  // namespace nimbix
