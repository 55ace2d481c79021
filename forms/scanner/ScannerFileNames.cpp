/*
 * Builds the names of scanned page images and the folder that holds them, by text work alone: the
 * disk is not touched, so whether a name is already taken is not known here.
 */
#include "forms/scanner/ScannerFileNames.h"

#include <cstdio>

namespace
{

bool ScannerFileNamesIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool ScannerFileNamesIsSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

String NextScannedImageName(const String& path)
{
    // Without a dot in the last path component, dot stays at the end of the text. The search stops
    // at a separator, so "a.b/scan" gives "a.b/scan1".
    const char* text = path.GetText();
    int dot = path.GetLength();
    for (int i = path.GetLength() - 1; i >= 0 && !ScannerFileNamesIsSeparator(text[i]); --i)
        if (text[i] == '.')
        {
            dot = i;
            break;
        }
    int first = dot;
    while (first > 0 && ScannerFileNamesIsDigit(text[first - 1]))
        --first;
    // For "scan009.tif", first is 4 and dot is 7: width 3 and number 9 give "010". The width is a
    // minimum, so "scan999.tif" becomes "scan1000.tif".
    const int width = dot - first;
    unsigned long long number = 0;
    for (int i = first; i < dot; ++i)
        number = number * 10 + static_cast<unsigned>(text[i] - '0');
    char digits[32];
    std::snprintf(digits, sizeof digits, "%0*llu", width > 0 ? width : 1, width > 0 ? number + 1 : 1ULL);
    return path.Left(first) + digits + path.MidToEnd(dot);
}

String ScannedPageImageName(int formNumber, int observationNumber, int page)
{
    char name[64];
    // Observation and page count from 0 in the program and from 1 in the name: form 12,
    // observation 0, page 2 give "12.1.3.bmp".
    std::snprintf(name, sizeof name, "%d.%d.%d.bmp", formNumber, observationNumber + 1, page + 1);
    return name;
}

String FailedPageImageName(int hour, int minute, int second)
{
    char name[32];
    std::snprintf(name, sizeof name, "~%02d.%02d.%02d.bmp", hour, minute, second);
    return name;
}

String ScannedImageFolder(const String& setting, const String& studyFolder)
{
    String folder = setting.IsEmpty() ? String("Scanner") : setting;
    // A leading separator or a drive colon in second place makes the folder absolute. The default
    // above guarantees a first character to test.
    const bool absolute = ScannerFileNamesIsSeparator(folder[0]) || (folder.GetLength() > 1 && folder[1] == ':');
    if (absolute || studyFolder.IsEmpty())
        return folder;
    String base = studyFolder;
    if (!ScannerFileNamesIsSeparator(base[base.GetLength() - 1]))
        base += "/";
    return base + folder;
}
