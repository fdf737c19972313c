#include "services/SettingsRepair.h"
#include "support/FileText.h"
#include "support/StoreReading.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/init.h>

#include <clocale>

namespace {

/// The program runs in the user's locale, where the store's parser counts
/// more characters as spaces than in "C".
class SettingsRepairTest : public testing::Test
{
protected:
    void SetUp() override { m_locale = std::setlocale(LC_ALL, nullptr), std::setlocale(LC_ALL, "C.UTF-8"); }
    void TearDown() override { std::setlocale(LC_ALL, m_locale.c_str()); }

    wxInitializer m_toolkit;
    TempDir m_dir;
    std::string m_locale;
};

} // namespace

// The store reads the repaired text without a word, every key it read from the
// stored one (when that did not assert) reads the same, and so does what the
// store writes of it; only the lines it complains about, or cannot write back,
// are said again as the store writes them, or else gone; a group given twice
// keeps its keys; the rest stay byte for byte.
TEST_F(SettingsRepairTest, OnlyWhatTheStoreComplainsAboutGoes)
{
    using namespace std::string_literals;
    const struct
    {
        std::string stored;
        std::string sane;
    } cases[] = {
        {"psz=12\nshowgrid=0\n", "psz=12\nshowgrid=0\n"},
        {"psz=12\n[Other]\nfoo=bar\n", "psz=12\n[Other]\nfoo=bar\n"},
        {"\xef\xbb\xbfw=", "\xef\xbb\xbfw="},
        {"[]\nx=", "[]\nx="},
        {"\rs=", "\rs="},
        {"\xe3\x80\x80s=", "\xe3\x80\x80s="},
        {"a=\\\t", "a=\\\t"},
        {"b=\"\\\\\"", "b=\"\\\\\""},
        {"RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n", "RecentFile_0=\" /a \\\"b\\\" \\\\c \"\npsz=12\n"},
        {"RecentFile_0=/" + std::string(100000, 'a') + "\n", "RecentFile_0=/" + std::string(100000, 'a') + "\n"},
        {"[\nd=", "d="},
        {"d=\xe2\x80\x83\"s", "d=\xe2\x80\x83\"s"},
        {"b=\xe3\x80\x80\"t\npsz=2\n", "b=\xe3\x80\x80\"t\npsz=2\n"},
        {"E=\ne=", "e="},
        {"z=4\nz=\r2", "z=\r"},
        {"psz=4\r\npsz=12\r\n", "psz=12\r\n"},
        {"=\n = 3\npsz=12\n", "psz=12\n"},
        {"# note\n\npsz 5\npsz=12\n", "# note\n\npsz=12\n"},
        {"psz=12\n[a]\nk=1\n[a]\nk=2\n", "psz=12\n[a]\nk=2\n"},
        {"!psz=3\npsz=12\n", "!psz=3\n"},
        {"a=x\\\nb=\"x\"y\npsz=12\n", "a=x\nb=xy\npsz=12\n"},
        {"[a] x\nk=1\n[b\n", "[a]\nk=1\n"},
        {"\x01\xff\xfe\0junk\x80\npsz=12\n"s, "psz=12\n"},
        {"a=x\0y\nb=2\n"s, "a=x\nb=2\n"},
        {"# a\0b\nb=2\n"s, "b=2\n"},
        {"[a]\nk=1\n[b]\nj=1\n[A]\nk=2\nm=3\n", "[a]\nk=2\nm=3\n[b]\nj=1\n"},
        {"[a]\n[..]\nk=1\n", "[a]\n[]\nk=1\n"},
        {"foo=\n!foo=\xed\nc=\nfoo=", "!foo=\xc3\xad\nc=\n"},
        {"[a/b/c].\nk=1\n", "[a/b/c]\nk=1\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.substr(0, 60));
        const std::string sane = SaneSettingsText(c.stored);
        EXPECT_EQ(sane, c.sane);
        const StoreReading after = ReadWithTheStore(sane, m_dir.Path(""));
        EXPECT_EQ(after.assertions + after.complaints, 0);
        const StoreReading before = ReadWithTheStore(c.stored, m_dir.Path(""));
        if (before.assertions == 0)
        {
            EXPECT_EQ(after.rootKeys, before.rootKeys);
        }
        EXPECT_EQ(ReadWithTheStore(after.written, m_dir.Path("")).rootKeys, after.rootKeys);
    }
}

// A key given on every line, as a damaged file can repeat it: the repair reads
// each line a bounded number of times, so its work grows with the file, never
// faster, and the last value stays.
TEST_F(SettingsRepairTest, WorkGrowsWithTheFileAlone)
{
    const auto repeated = [](int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "psz=" + std::to_string(i % 19 + 1) + "\n";
        return text;
    };
    SettingsRepairWork work1600;
    EXPECT_EQ(SaneSettingsText(repeated(1600), &work1600), "psz=4\n");
    EXPECT_LE(work1600.readings, 3u * 1600 + 10);
    EXPECT_LE(work1600.bytes, 80u * repeated(1600).size());
    SettingsRepairWork work3200;
    SaneSettingsText(repeated(3200), &work3200);
    EXPECT_LE(work3200.readings, 2 * work1600.readings + 10);
    EXPECT_LE(work3200.bytes, 2 * work1600.bytes + 1000);
}

// A file larger than a settings file can be, as one appended to again and
// again, each time with new values: it is kept aside whole, and the start
// keeps every key it held, each with the value the store read from it.
TEST_F(SettingsRepairTest, AnOversizedFileOfRepeatedKeysKeepsWhatTheStoreReadOfIt)
{
    const size_t keys = 2000;
    std::string stored;
    for (int round = 0; stored.size() <= MAX_SETTINGS_BYTES; ++round)
    {
        for (size_t key = 0; key < keys; ++key)
            stored += "Key" + std::to_string(key) + "=/pictures/round-" + std::to_string(round) + "/picture.xpm\n";
    }
    const wxString path = m_dir.Path(".Pixwell");
    ASSERT_TRUE(WriteFileText(path, stored));
    RepairSettingsFile(std::string(path.fn_str()));
    EXPECT_EQ(ReadFileText(path + ".damaged"), stored);
    const StoreReading repaired = ReadWithTheStore(ReadFileText(path), m_dir.Path(""));
    EXPECT_EQ(repaired.assertions + repaired.complaints, 0);
    const StoreReading before = ReadWithTheStore(stored, m_dir.Path(""));
    EXPECT_EQ(before.rootKeys.size(), keys);
    EXPECT_EQ(repaired.rootKeys.size(), keys);
    EXPECT_TRUE(repaired.rootKeys == before.rootKeys) << "a key reads otherwise than the store read it from the file";
}
