#pragma once

#include "core/text/String.h"

#include <mutex>
#include <vector>

class Object;
class Sheet;

// A writing pass of a sheet's page writers: one pass at a time writes a
// sheet (its lock is re-entrant: a writer may call another one); passes of
// different sheets run side by side, the output flags being each thread's
// own. A pass puts back what it changed on the way (the output flags and the
// mask objects moved onto a page), on every road out.
class PageWritingPass
{
public:
    explicit PageWritingPass(Sheet& sheet);
    ~PageWritingPass();
    PageWritingPass(const PageWritingPass&) = delete;
    PageWritingPass& operator=(const PageWritingPass&) = delete;

    // Moves the mask object onto the page, dy lower; put back by RestoreMasks.
    void PlaceMask(Object& object, int page, int dy);
    void RestoreMasks();

private:
    struct MovedMask
    {
        Object* object;
        int dy;
    };
    std::lock_guard<std::recursive_mutex> guard;
    Sheet& sheet;
    bool outputRendering;
    bool scriptVisibility;
    bool loginPage;
    String loginName;
    String passwordName;
    std::vector<MovedMask> moved;
};

// "_", the unique stamp, 16 random hexadecimal digits, the prefix, the page
// number from 1 and "_": the base of a page's picture names, which a
// respondent must not be able to guess for another one's page.
String MakePageImageBase(const String& prefix, int page);
// 16 lower-case hexadecimal digits from the system's random source.
String RandomHexDigits16();
