#include "services/SettingsRepair.h"
#include "support/FileText.h"
#include "support/StoreReading.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The program runs in the user's locale, where the store's parser counts
/// more characters as spaces than in "C".
class SettingsRepairTest : public testing::Test
{
protected:
    void SetUp() override { m_locale = std::setlocale(LC_ALL, nullptr), std::setlocale(LC_ALL, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, m_locale.c_str()); }

    std::string Path(const char* name) const { return std::string(m_dir.Path(name).fn_str()); }

    wxInitializer m_toolkit;
    TempDir m_dir;
    std::string m_locale;
};

} // namespace

// A text of sound lines stays byte for byte, whatever groups and keys it holds;
// any other keeps only the last sound line of each of the program's keys at the
// root. Either way the store reads the result without a word, and a text kept
// whole reads as the store read it before.
TEST_F(SettingsRepairTest, ASoundTextStaysAndAnyOtherKeepsTheProgramsKeys)
{
    using namespace std::string_literals;
    const std::string longPath = "RecentFile_0=/" + std::string(100000, 'a') + "\n";
    const struct
    {
        std::string stored;
        std::string sane;
    } cases[] = {
        {"psz=12\nshowgrid=0\n", "psz=12\nshowgrid=0\n"},
        {"psz=12\n[Other]\nfoo=bar\n\n# note\n[b]\nk=\n", "psz=12\n[Other]\nfoo=bar\n\n# note\n[b]\nk=\n"},
        {"psz=12\n[a]\nk=1\n[a]\nj=2\n", "psz=12\n"},
        {"psz=12\n[a/b]\nk=1\n", "psz=12\n"},
        {"RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n", "RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n"},
        {"RecentFile_0=/a\"b\\\\\npsz=3", "RecentFile_0=/a\"b\\\\\npsz=3"},
        {"RecentFile_0=/\xc3\xa9t\xc3\xa9.xpm\n", "RecentFile_0=/\xc3\xa9t\xc3\xa9.xpm\n"},
        {longPath, longPath},
        {"psz=4\npsz=12\nshowgrid=1\n", "psz=12\nshowgrid=1\n"},
        {"psz=4\r\nRecentCount=1\r\n", "psz=4\nRecentCount=1\n"},
        {"\xef\xbb\xbfpsz=3\nshowgrid=1\n", "showgrid=1\n"},
        {"=\n = 3\npsz=12\n", "psz=12\n"},
        {"psz 5\npsz=12\n", "psz=12\n"},
        {"psz=12\n[a]\nk=1\n[A]\nK=2\n", "psz=12\n"},
        {"psz=abc\npsz=7\npsz=\"8\nRecentCount=x\n", "psz=7\n"},
        {"a=\\\t\npsz=2\n", "psz=2\n"},
        {"b=\"\\\\\"\"\npsz=2\n", "psz=2\n"},
        {"b=\xe3\x80\x80t\nRecentFile_0=\xe3\x80\x80/t\nRecentFile_1=\"\xe3\x80\x80/t\"\n", "RecentFile_1=\"\xe3\x80\x80/t\"\n"},
        {"x=\"" + std::string(2000, '"') + "\npsz=13\n", "psz=13\n"},
        {"\x01\xff\xfe\0junk\x80\npsz=12\n"s, "psz=12\n"},
        {"RecentFile_0=/a\0b\nRecentFile_1=/\xff\npsz=5\n"s, "psz=5\n"},
        {"psz=1\n[g]\npsz=9\nRecentFile_0=/g\n[\npsz=8\n", "psz=1\n"},
        {"RecentFile_09=/a\nRecentFile_100=/b\nRecentFile_-1=/c\nRecentFile_99=/d\nx=\"\n", "RecentFile_99=/d\n"},
        {"_1__2__3_=\"\npsz=6\n", "psz=6\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.substr(0, 60));
        const std::string sane = SaneSettingsText(c.stored);
        EXPECT_EQ(sane, c.sane);
        const StoreReading after = ReadWithTheStore(sane, m_dir.Path(""));
        EXPECT_EQ(after.assertions + after.complaints, 0);
        if (sane == c.stored)
        {
            EXPECT_EQ(ReadWithTheStore(after.written, m_dir.Path("")).rootKeys, after.rootKeys);
        }
    }
}

// Whatever ~/.Pixwell is, the start reads only a regular file, never waits on
// one, and leaves what is not a file as it was, with its settings unwritten.
TEST_F(SettingsRepairTest, OnlyARegularFileIsReadAndWritten)
{
    const std::string settings = Path(".Pixwell");
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(WriteFileText(settings + ".target", "psz=5\n"));
    const struct
    {
        const char* name;
        const char* linkTo;
        bool writable;
        const char* text;
    } cases[] = {
        {"missing", nullptr, true, ""},
        {"folder", "folder", false, ""},
        {"FIFO", "fifo", false, ""},
        {"/dev/zero", "/dev/zero", false, ""},
        {"/dev/null", "/dev/null", false, ""},
        {"a link to a file", ".Pixwell.target", true, "psz=5\n"},
        {"a dangling link", "gone", true, ""},
        {"a link into a missing folder", "no/such/file", false, ""},
        {"a loop", ".Pixwell", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        unlink(settings.c_str());
        if (c.linkTo)
        {
            ASSERT_EQ(symlink(c.linkTo, settings.c_str()), 0);
        }
        const SettingsFile file = ReadSettingsFile(settings);
        EXPECT_EQ(file.writable, c.writable);
        EXPECT_EQ(file.text, c.text);
    }
    struct stat info;
    EXPECT_EQ(stat(Path("folder").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A damaged file is set aside whole, and what the program keeps of it takes its
// place; a file larger than settings can be, as one appended to again and again,
// keeps the last of the program's keys wherever they stand in it.
TEST_F(SettingsRepairTest, ADamagedFileIsSetAsideAndItsSettingsKept)
{
    std::string appended;
    while (appended.size() <= 3 * MAX_SETTINGS_BYTES)
    {
        appended += "RecentCount=1\nRecentFile_0=/pictures/" + std::to_string(appended.size()) + ".xpm\npsz=6\n";
        for (int key = 0; key < 10000; ++key)
            appended += "Key" + std::to_string(key) + "=value\n";
    }
    appended += "RecentFile_0=/" + std::string(10 << 20, 'a') + "\nshowgrid=0\n";
    const std::string lastRecent = appended.substr(appended.rfind("RecentFile_0=/pictures/"));
    const struct
    {
        std::string stored;
        std::string kept;
    } cases[] = {
        {"psz=4\n[a]\nk=1\n[a]\nk=2\n", "psz=4\n"},
        {appended, "RecentCount=1\n" + lastRecent.substr(0, lastRecent.find('\n') + 1) + "psz=6\nshowgrid=0\n"},
    };
    const std::string settings = Path(".Pixwell");
    for (const auto& c : cases)
    {
        ASSERT_TRUE(WriteFileText(settings, c.stored));
        const SettingsFile file = ReadSettingsFile(settings);
        EXPECT_TRUE(file.writable);
        EXPECT_EQ(file.text, c.kept);
        EXPECT_EQ(ReadFileText(settings), c.kept);
        EXPECT_TRUE(ReadFileText(settings + ".damaged") == c.stored) << "the damaged file is kept aside whole";
    }
}
