// The recent layouts as kept, and the short names File > Recent shows for them. Their order
// after saves and loads is checked through the window (tests/desktop/LayoutMenusTest.cpp).

#include "text/RecentLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lattisim {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

TEST(RecentLayouts, PathsAreKeptAbsoluteAndClean) {
    EXPECT_EQ(RecentLayoutPath("/a/./b/../lesson.mnt"), "/a/lesson.mnt");
    EXPECT_EQ(RecentLayoutPath("lesson.mnt"), (fs::current_path() / "lesson.mnt").string());
    RecentLayouts recent;
    recent.Add("/a/lesson.mnt");
    recent.Add("/a/b/../lesson.mnt"); // the same file
    EXPECT_EQ(recent.Paths(), Paths{"/a/lesson.mnt"});
}

// A list read back from the settings is cleaned as if its layouts had been used in its order.
TEST(RecentLayouts, StoredListIsCleaned) {
    EXPECT_EQ(RecentLayouts({"/a.mnt", "", "/b.mnt", "/a.mnt", "/c/../b.mnt", "/c.mnt"}).Paths(),
              (Paths{"/a.mnt", "/b.mnt", "/c.mnt"}));
    Paths ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back("/l" + std::to_string(i) + ".mnt");
    EXPECT_EQ(RecentLayouts(ten).Paths(), Paths(ten.begin(), ten.begin() + 8));
}

TEST(RecentLayouts, ShortNamesTellThePathsApart) {
    const struct {
        const char* Label;
        Paths In;
        Paths Shown;
    } cases[] = {
        {"one", {"/home/t/pile.mnt"}, {"pile.mnt"}},
        {"different names", {"/a/pile.mnt", "/b/runaway.mnt"}, {"pile.mnt", "runaway.mnt"}},
        {"same name in two folders",
         {"/x/lesson1/pile.mnt", "/x/lesson2/pile.mnt", "/y/boil.mnt"},
         {"lesson1/pile.mnt", "lesson2/pile.mnt", "boil.mnt"}},
        {"folders alike but far up",
         {"/a/x/s/pile.mnt", "/b/x/s/pile.mnt"},
         {"a/x/s/pile.mnt", "b/x/s/pile.mnt"}},
        {"one path the tail of another",
         {"/s/pile.mnt", "/t/s/pile.mnt"},
         {"/s/pile.mnt", "t/s/pile.mnt"}},
        {"at the root", {"/pile.mnt", "/a/pile.mnt"}, {"/pile.mnt", "a/pile.mnt"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortLayoutNames(c.In), c.Shown) << c.Label;
}

} // namespace
} // namespace lattisim
