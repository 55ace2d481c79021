/*
 * Checks that one Open call on the static file cache tells a regular file, a folder, a missing
 * name and another kind of node apart. A small site tree is built on disk, one cache serves the
 * whole table, and its count is read at the end.
 */
#include "web/http/static/StaticFileCache.h"

#include "tests/web/ServerTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{

// One look at a path tells the static handler what it names: only a regular
// file is opened and kept.
TEST(StaticFileCache, OpenTellsWhatThePathNames)
{
    SiteTree site;
    site.Write("Pages/page.htm", "abc");
    site.Write("Pages/folder/index.htm", "i");
    // Opening a FIFO for reading normally blocks until a writer comes, so the kind must be known
    // before the open.
    ASSERT_EQ(mkfifo(site.Path("Pages/pipe").c_str(), 0600), 0);
    struct Case
    {
        const char* path;
        StaticFileCache::Found found;
        bool opened;
    };
    const Case cases[] = {
        {"Pages/page.htm", StaticFileCache::Found::File, true},
        {"Pages/folder", StaticFileCache::Found::Folder, false},
        {"Pages/missing.htm", StaticFileCache::Found::Nothing, false},
        {"Pages/pipe", StaticFileCache::Found::Other, false},
    };
    StaticFileCache cache;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        StaticFileCache::Found found = StaticFileCache::Found::Nothing;
        const std::shared_ptr<const CachedFile> file = cache.Open(site.Path(c.path), "text/html", &found);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(file != nullptr, c.opened);
    }
    // The four cases share the cache, so 1 means that the folder, the missing name and the pipe
    // left no entry.
    EXPECT_EQ(cache.Count(), 1u);
}

} // namespace
