/*
 * Checks the order, the bound and the stored form of a list of recent paths. Shown copies a list
 * out through its count and entries, head first, so that tests compare whole lists; Loaded fills
 * one from config text held in memory. The cases move paths to the front, load hand-written stores
 * and read a saved list back.
 */
#include "app/RecentList.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <vector>

namespace {

std::vector<wxString> Shown(const RecentList& list)
{
    std::vector<wxString> shown;
    for (int i = 0; i < list.GetCount(); ++i)
        shown.push_back(list.GetEntry(i));
    return shown;
}

RecentList Loaded(const wxString& stored)
{
    wxStringInputStream text(stored);
    wxFileConfig config(text);
    RecentList list;
    list.Load(config);
    return list;
}

} // namespace

TEST(RecentListTest, NewPathsGoToTheFrontAndTheTenthDropsTheOldest)
{
    RecentList list;
    // Ten different paths meet a bound of nine, so /f1, the first one in, falls off the end.
    for (int i = 1; i <= 10; ++i)
        list.MoveToFront(wxString::Format("/f%d", i));
    EXPECT_EQ(list.GetCount(), 9);
    EXPECT_EQ(Shown(list), (std::vector<wxString>{"/f10", "/f9", "/f8", "/f7", "/f6", "/f5", "/f4", "/f3", "/f2"}));
}

TEST(RecentListTest, AKnownPathMovesUpWithoutGrowingTheList)
{
    RecentList list;
    for (const char* p : {"/a", "/b", "/c", "/d"})
        list.MoveToFront(p);
    list.MoveToFront("/b");
    EXPECT_EQ(Shown(list), (std::vector<wxString>{"/b", "/d", "/c", "/a"}));
    list.MoveToFront("/b");
    EXPECT_EQ(Shown(list), (std::vector<wxString>{"/b", "/d", "/c", "/a"}));
    list.MoveToFront("/B");
    EXPECT_EQ(list.GetCount(), 5) << "letter case makes a different path";
}

// What a hand-edited store can hold, and the list each becomes; an open after
// it always shows at the head.
TEST(RecentListTest, StoredListsAreTakenWithinBounds)
{
    // A negative or non-numeric count gives an empty list. A missing entry keeps its place as an
    // empty string, and a count of 12 is cut to nine, which drops RecentFile_9.
    const struct
    {
        const char* stored;
        std::vector<wxString> shown;
    } rows[] = {
        {"", {}},
        {"RecentCount=2\nRecentFile_0=/a\nRecentFile_1=/b\n", {"/a", "/b"}},
        {"RecentCount=2\nRecentFile_0=/a\n", {"/a", ""}},
        {"RecentCount=-2\nRecentFile_0=/a\n", {}},
        {"RecentCount=x\nRecentFile_0=/a\n", {}},
        {"RecentCount=12\nRecentFile_0=/a\nRecentFile_8=/i\nRecentFile_9=/j\n", {"/a", "", "", "", "", "", "", "", "/i"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        RecentList list = Loaded(row.stored);
        EXPECT_EQ(Shown(list), row.shown);
        list.MoveToFront("/new");
        EXPECT_EQ(list.GetEntry(0), "/new");
        // A full list stays at its bound: nine entries plus one still make nine, while two make
        // three.
        EXPECT_EQ(list.GetCount(), std::min<int>(row.shown.size() + 1, MAX_RECENT_FILES));
    }
}

TEST(RecentListTest, SavedListReadsBackAsItself)
{
    RecentList list;
    for (const char* p : {"/c", "/R&D.png", "/a"})
        list.MoveToFront(p);
    wxStringInputStream empty("");
    wxFileConfig config(empty);
    list.Save(config);
    // The default of -1 tells a missing count from a stored one.
    EXPECT_EQ(config.ReadLong("RecentCount", -1), 3);
    EXPECT_EQ(config.Read("RecentFile_1", ""), "/R&D.png");
    RecentList back;
    back.Load(config);
    EXPECT_EQ(Shown(back), Shown(list));
}
