#include "apps/PackageRootSplitter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

struct Split
{
    std::set<std::string> roots;
    std::set<std::string> shared;
    friend bool operator==(const Split &, const Split &) = default;
};

// The list fed in pieces of `width` bytes (0: whole).
Split splitInPieces(std::string_view list, size_t width, std::string_view location)
{
    PackageRootSplitter splitter(location, true);
    if (width == 0) {
        splitter.feed(list);
    } else {
        for (size_t at = 0; at < list.size(); at += width)
            splitter.feed(list.substr(at, width));
    }
    splitter.finish();
    return {splitter.roots(), splitter.shared()};
}

} // namespace

// However the stream is cut, lines cut in two included, the roots and the
// shared paths are those of the whole list; a last line without its "\n"
// counts as well.
TEST(PackageRootSplitterTest, PiecesOfAnySizeGiveTheRootsOfTheWholeList)
{
    const std::string list = "Applications/Foo.app/Contents/MacOS/Foo\n"
                             "Applications/Foo.app/Contents/Info.plist\n"
                             "\n"
                             "usr/local/share/man/man3/foo.3\n"
                             "usr/local/share/man/man3/bar.3\n"
                             "Library/LaunchDaemons/com.foo.helper.plist\n"
                             "System/Library/Extensions/Foo.kext\n"
                             "opt/foo/bin/foo\n"
                             "Library/Application Support/Foo/data/x";
    const Split whole = splitInPieces(list, 0, "/");
    EXPECT_EQ(whole.roots, (std::set<std::string>{"Applications/Foo.app", "Library/Application Support/Foo",
                                                  "Library/LaunchDaemons/com.foo.helper.plist", "opt/foo",
                                                  "usr/local/share/man/man3"}));
    EXPECT_EQ(whole.shared, (std::set<std::string>{"opt/foo/bin", "opt/foo/bin/foo", "usr/local/share/man/man3/bar.3",
                                                   "usr/local/share/man/man3/foo.3"}));
    for (size_t width = 1; width <= list.size(); ++width)
        EXPECT_EQ(splitInPieces(list, width, "/"), whole) << "pieces of " << width << " bytes";
    // Behind an install location, cut the same ways.
    const std::string app = "Foo.app/Contents/MacOS/Foo\nBar.app/x\n";
    const Split underApplications = splitInPieces(app, 0, "/Applications");
    EXPECT_EQ(underApplications.roots, (std::set<std::string>{"Applications/Bar.app", "Applications/Foo.app"}));
    for (size_t width = 1; width <= app.size(); ++width)
        EXPECT_EQ(splitInPieces(app, width, "/Applications"), underApplications) << width;
}
