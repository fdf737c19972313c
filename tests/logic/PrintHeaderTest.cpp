/*
 * Pins the exact text of a printout's header line, where an empty path becomes "untitled" and
 * single digits gain zeros.
 */
#include "help/ImagePrintout.h"

#include <gtest/gtest.h>

TEST(PrintHeaderTest, TheLineNamesTheDocumentAndTheTime)
{
    const wxDateTime when(15, wxDateTime::Dec, 2026, 9, 5, 7);
    EXPECT_EQ(ImagePrintout::HeaderText("", when), "untitled  Tue 15 Dec 2026  09:05:07 ");
    EXPECT_EQ(ImagePrintout::HeaderText("/home/u/icon.xpm", when), "/home/u/icon.xpm  Tue 15 Dec 2026  09:05:07 ");
}
