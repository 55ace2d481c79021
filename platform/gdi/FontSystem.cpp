/*
 * Loads one fontconfig configuration for the process and answers font queries from it. The state
 * sits behind a mutex and is filled on first use, either by an explicit InitializeFonts or by
 * whichever query comes first. Each load raises a generation number, and SharedFontMap compares it
 * with the one stored beside the thread's Pango map to decide whether that map must be rebuilt.
 * Family lookups go to fontconfig directly, with a null configuration standing for the system's.
 */
#include "platform/gdi/FontSystem.h"

#include "platform/gdi/FontSystemImpl.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

struct Fonts {
    std::mutex lock; // guards everything below
    // Set after the first attempt even when it failed, so a null config with this flag set means
    // the system's configuration was settled on.
    bool initialized = false;
    FcConfig* config = nullptr;
    std::string path;
    std::uint64_t generation = 0; // counts the configurations loaded
};

// A thread's font map over the process's configuration: Pango's font maps
// are not safe to share between threads (the study server lays out pages on
// several at once).
struct ThreadFontMap {
    PangoFontMap* map = nullptr;
    // The value of Fonts::generation when the map was built; a difference means the map is out of
    // date.
    std::uint64_t generation = 0;
    ThreadFontMap() = default;
    ThreadFontMap(const ThreadFontMap&) = delete;
    ThreadFontMap& operator=(const ThreadFontMap&) = delete;
    ~ThreadFontMap()
    {
        if (map)
            g_object_unref(map);
    }
};

Fonts& State()
{
    static Fonts fonts;
    return fonts;
}

bool Readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

std::string ProgramFolder()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    // readlink does not terminate the buffer with a zero, so the length it returns has to bound
    // the string.
    std::string path(buffer, static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Returns the first readable candidate, so the order is the priority: environment variable,
// folders around the program, then the source tree if it was compiled in. For a program in
// /opt/app/bin the second folder tried is /opt/app/bin/../data, giving
// /opt/app/bin/../data/fonts/fonts.conf. Empty when nothing is found.
std::string FindConfiguration()
{
    const std::string relative = "/fonts/fonts.conf";
    if (const char* dir = std::getenv("SUITE_DATA_DIR"); dir && *dir && Readable(dir + relative))
        return dir + relative;
    const std::string program = ProgramFolder();
    for (const std::string& candidate : {program + "/data", program + "/../data", program + "/../../data",
                                         program + "/../share/quorin/data"})
        if (!program.empty() && Readable(candidate + relative))
            return candidate + relative;
#ifdef SUITE_SOURCE_DATA_DIR
    if (Readable(SUITE_SOURCE_DATA_DIR + relative))
        return SUITE_SOURCE_DATA_DIR + relative;
#endif
    return {};
}

FcConfig* LoadConfiguration(const std::string& path)
{
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    // Parsing only reads the rules and font directories; building then scans those directories,
    // and without it the configuration would hold no fonts to match.
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// Expects the caller to hold fonts.lock; it cannot lock by itself because std::mutex is not
// recursive.
bool InitializeLocked(Fonts& fonts, const std::string& requested)
{
    // An empty request after the first attempt just reports its outcome, so a failed search is not
    // repeated at each query. A named path goes on and reloads.
    if (fonts.initialized && requested.empty())
        return !fonts.path.empty();
    const std::string path = requested.empty() ? FindConfiguration() : requested;
    FcConfig* config = Readable(path) ? LoadConfiguration(path) : nullptr;
    if (fonts.initialized && !config)
        return false; // keep what works
    // The font maps made over the former configuration keep their own reference to it.
    if (fonts.config)
        FcConfigDestroy(fonts.config);
    fonts.config = config;
    // Raised on a failed first attempt too, so it is at least 1 once initialized.
    ++fonts.generation;
    fonts.path = config ? path : std::string();
    fonts.initialized = true;
    return config != nullptr;
}

FcConfig* ConfigForQueries()
{
    Fonts& fonts = State();
    std::lock_guard guard(fonts.lock);
    (void)InitializeLocked(fonts, {});
    return fonts.config; // null = the system's
}

} // namespace

bool InitializeFonts(const std::string& configPath)
{
    Fonts& fonts = State();
    std::lock_guard guard(fonts.lock);
    return InitializeLocked(fonts, configPath);
}

std::string FontConfigurationPath()
{
    Fonts& fonts = State();
    std::lock_guard guard(fonts.lock);
    (void)InitializeLocked(fonts, {});
    return fonts.path;
}

// The returned map is borrowed: after a reload, the next call on the same thread drops this
// reference to it, so callers should fetch it anew rather than store it.
_PangoFontMap* SharedFontMap()
{
    thread_local ThreadFontMap own;
    Fonts& fonts = State();
    std::lock_guard guard(fonts.lock);
    (void)InitializeLocked(fonts, {});
    // The lock is needed even for a cached map because the generation is read here. A map built at
    // generation 1 is replaced on the first call after a reload has made it 2.
    if (own.map && own.generation == fonts.generation)
        return own.map;
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (fonts.config && map && PANGO_IS_FC_FONT_MAP(map))
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), fonts.config);
    if (own.map)
        g_object_unref(own.map);
    own.map = map;
    own.generation = fonts.generation;
    return own.map;
}

// Fontconfig picks the closest installed font, so an unknown face usually yields a substitute's
// family; the result is empty only if no match or no family name comes back.
std::string ResolveFontFamily(const std::string& face)
{
    FcConfig* config = ConfigForQueries();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    // The configuration's own rules must run before the defaults fill in what is still unset, and
    // FcFontMatch expects both steps done.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string family;
    FcChar8* name = nullptr;
    // The name points into the match pattern, so it is copied before that pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        family = reinterpret_cast<const char*>(name);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return family;
}

std::vector<std::string> ListFontFamilies()
{
    FcConfig* config = ConfigForQueries();
    // A pattern without properties matches each font of the configuration; the object set limits
    // the answer to family names.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    std::vector<std::string> families;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        // Index 0 takes just the first family name where a font lists several.
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch && name)
            families.emplace_back(reinterpret_cast<const char*>(name));
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(families.begin(), families.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

} // namespace platform
