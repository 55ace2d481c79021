#pragma once

#include "core/io/File.h"
#include "core/time/DateTime.h"
#include "import/ImportNetWait.h"
#include "import/ImportType.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the web engines share: pages downloaded into a local cache (at most
// MaxPageBytes each, read back for every record), their links, and the
// fixed variables of one record a page. Only http, https and ftp addresses
// are downloaded: a link found in a page never makes the import read a
// local file.
class ImportNet : public ImportType
{
public:
    // Makes the progress shown during an open (title, total).
    using WaitMaker = std::function<std::unique_ptr<ImportNetWait>(const String& title, int total)>;

    explicit ImportNet(WaitMaker maker = nullptr);
    ~ImportNet() override;
    ImportNet(const ImportNet&) = delete;
    ImportNet& operator=(const ImportNet&) = delete;

    // Deletes the cache files and forgets the pages.
    void Close() override;
    // The variables (URL, SITE ... META, and NB_APPELANTS for an
    // exploration); the number of pages.
    int ReadFields(const String& table, Strings& names, Strings& labels) override;
    void ReadRecord(int n, Strings& values) override;

    // Downloads one page into the cache; its text, empty when it failed, was
    // abandoned or the wait stopped (then nothing is added).
    String Download(const String& url, ImportNetWait& wait);
    // Adds the page's links not yet in the list (case and accents ignored);
    // relative links need a page address with scheme and host.
    static void ExtractLinks(const String& page, const String& pageUrl, Strings& links);
    // The cached text of page n; empty when it does not open.
    String ReadCachedPage(int n) const;
    const Strings& GetPages() const { return pages; }

    static constexpr int MaxPageBytes = 32000;
    static constexpr int BlockBytes = 1024;
    // The start page, a links file and a results page are read whole up to
    // this size.
    static constexpr int MaxIndexBytes = 1 << 20;

protected:
    std::unique_ptr<ImportNetWait> MakeWait(const char* title, int total) const;
    // An index page (start page, results page), at most MaxIndexBytes.
    static String ReadIndexPage(const String& url);
    // The data source less its ".net".
    static String WithoutNetExtension(const String& source);
    // Appended after the common values of record n.
    virtual void AppendOwnValues(int, Strings&) const {}
    virtual bool HasCallers() const { return false; }

    Strings pages;
    std::vector<File> cacheFiles;
    std::vector<std::optional<DateTime>> dates;

private:
    WaitMaker maker;
};

// "scheme://host" and ":port" when the address has one; empty without scheme.
String NetOrigin(const String& url);
// Whether the engines download from that address (http, https, ftp).
bool IsDownloadableAddress(const String& url);

// Crawls a site from its start page, depth first (options "explore" and the
// depth, 0 for no limit); the start page itself gives no record.
class ImportNetExplore : public ImportNet
{
public:
    using ImportNet::ImportNet;
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
    void Close() override;
    const std::vector<int>& GetCallers() const { return callers; }

    // Deepest level followed when the depth is unlimited: the crawl recurses
    // once a level, and a hostile site could chain pages without end.
    static constexpr int MaxLevels = 1000;

protected:
    void AppendOwnValues(int n, Strings& values) const override;
    bool HasCallers() const override { return true; }

private:
    void Explore(const String& page, const String& pageUrl, int depth, int level, Strings& list,
                 ImportNetWait& wait);
    void CountCallers(const String& startUrl);

    std::vector<int> callers;
};

// Downloads every page linked from a local HTML file (options "links").
class ImportNetLinks : public ImportNet
{
public:
    using ImportNet::ImportNet;
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
};

// Asks a web search engine and downloads the pages it finds (options
// "search", the mode 0 all the words, 1 any of them, 2 the exact phrase,
// and the page limit).
class ImportNetSearch : public ImportNet
{
public:
    // engine: "http://host[:port]" of the search engine.
    explicit ImportNetSearch(String engine, WaitMaker maker = nullptr);
    [[nodiscard]] bool Open(const String& source, const String& options, Strings& tables, String& error,
                            bool& cancelled) override;
    // The query address of the first results page.
    String MakeQuery(const String& text, int mode) const;

    static constexpr const char* DefaultEngine = "http://www.google.com";

private:
    // Downloads the new results of one results page; the number of new pages.
    int ReadResults(const String& results, int limit, int& count, ImportNetWait& wait);

    String engine;
};
