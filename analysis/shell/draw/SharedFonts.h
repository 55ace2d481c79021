#pragma once

#include "platform/win/WinTypes.h"

// The fonts the program's windows share: made at start-up (the interface ones
// first, the document ones once the preferences are read), made again when
// the preferences change, deleted at exit.
namespace quorin
{

enum class SharedFont
{
    Link,           // Arial 11 points underlined
    Interface,      // the interface font in the screen's character set
    InterfaceBold,
    Questionnaire,  // the questionnaire font preference
    QuestionnaireBold,
    Analysis,       // the analysis font preference
    AnalysisBold,
    Small,          // Arial 9 points
    Fixed,          // "Courier New" 10 points
    Listing,        // "Courier New" at the listing size
    ListingBold,
    Count
};

void CreateInterfaceFonts();
void CreateDocumentFonts();
// Null before the fonts are made and after DeleteSharedGdi.
platform::HFONT GetSharedFont(SharedFont font);
void DeleteSharedGdi();

} // namespace quorin
