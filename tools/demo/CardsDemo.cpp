// The one-variable result cards of the sample survey, written as a page with
// their pictures: `make demo` shows what the page objects draw, apart from
// suite_demo, which must stay free of any drawing library.

#include "core/Service.h"
#include "core/io/File.h"
#include "core/text/NumberText.h"
#include "script/ScriptServices.h"
#include "survey/files/DBase.h"
#include "tools/demo/ConsolePrompts.h"
#include "tools/demo/DemoCards.h"
#include "ui/draw/PlatformObjects.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: cards_demo <survey.que> <output folder>\n");
        return 2;
    }
    InstallScriptServices();
    // Fonts and their measures, as the study application starts them: without
    // them the charts' labels and bars measure nothing.
    StartDrawingObjects(96);
    static ConsolePrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    // The study's language is French: numbers are shown with its ','.
    SetDecimalChars('*', ',');
    File path(argv[1]);
    DBase survey(path, path.GetNameWithoutExtension());
    if (!survey.Open(0, false, nullptr))
    {
        std::fprintf(stderr, "%s could not be opened\n", path.GetText());
        return 1;
    }
    WriteDemoCards(survey, argv[2]);
    StopDrawingObjects();
    return 0;
}
