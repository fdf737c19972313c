#include "app/RecentList.h"

#include <gtest/gtest.h>

namespace {

struct RecentList
{
    wxString files[MAX_RECENT_FILES];
    int count = 0;

    void Add(const wxString& path) { MoveToFront(files, count, path); }
    std::vector<wxString> Shown() const
    {
        return count > 0 ? std::vector<wxString>(files, files + count) : std::vector<wxString>();
    }
};

} // namespace

TEST(RecentListTest, NewPathsGoToTheFrontAndTheTenthDropsTheOldest)
{
    RecentList list;
    for (int i = 1; i <= 10; ++i)
        list.Add(wxString::Format("/f%d", i));
    EXPECT_EQ(list.count, 9);
    EXPECT_EQ(list.Shown(), (std::vector<wxString>{"/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3", "/f2"}));
}

TEST(RecentListTest, AKnownPathMovesUpWithoutGrowingTheList)
{
    RecentList list;
    for (const char* p : {"/a", "/b", "/c", "/d"})
        list.Add(p);
    list.Add("/b");
    EXPECT_EQ(list.Shown(), (std::vector<wxString>{"/b", "/d", "/c", "/a"}));
    list.Add("/b");
    EXPECT_EQ(list.Shown(), (std::vector<wxString>{"/b", "/d", "/c", "/a"}));
    list.Add("/B");
    EXPECT_EQ(list.count, 5) << "letter case makes a different path";
}

TEST(RecentListTest, ANegativeCountClimbsBackOneOpenAtATime)
{
    RecentList list;
    list.count = -2;
    list.Add("/a");
    EXPECT_EQ(list.count, -1);
    EXPECT_EQ(list.files[0], "/a");
    list.Add("/b");
    list.Add("/c");
    EXPECT_EQ(list.Shown(), (std::vector<wxString>{"/c"}));
    list.Add("/d");
    EXPECT_EQ(list.Shown(), (std::vector<wxString>{"/d", "/c"}));
}
