#pragma once

#include "core/text/String.h"

// One call of a sheet writer of the exports: the output kind (5 text,
// 1 HTML page, 6 EMF picture, 7 PNG picture) with the HTML page's three
// switches, the file name without extension, the prefix of the written file
// names, the title, the observation (-1 none) and the page (-1 all).
struct SheetExportRequest
{
    int kind = 5;
    bool switches[3] = {false, false, false};
    String baseFile;
    String prefix;
    String title;
    int observation = -1;
    int page = -1;
};
