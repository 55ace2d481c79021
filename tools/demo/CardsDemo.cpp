// The one-variable result cards of the sample survey, written as a page with
// their pictures: `make demo` shows what the page objects draw, apart from
// suite_demo, which must stay free of any drawing library.

#include "core/Service.h"
#include "core/io/File.h"
#include "script/ScriptServices.h"
#include "survey/files/DBase.h"
#include "tools/demo/ConsolePrompts.h"
#include "tools/demo/DemoCards.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: cards_demo <output folder>\n");
        return 2;
    }
    InstallScriptServices();
    static ConsolePrompts prompts;
    Service<UserPrompts>::Install(&prompts);
    File path(SUITE_SOURCE_DIR "/data/samples/enquete.que");
    DBase survey(path, "enquete");
    if (!survey.Open(0, false, nullptr))
    {
        std::fprintf(stderr, "%s could not be opened\n", path.GetText());
        return 1;
    }
    WriteDemoCards(survey, argv[1]);
    return 0;
}
