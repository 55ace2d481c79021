#pragma once

#include "platform/win/WinTypes.h"

#include <functional>
#include <optional>
#include <string>

// The help of the analysis program: a topic chosen by the help context and
// the state of the current result, opened as a page of the documentation in
// the browser; the documentation and the site pages; the help-picture
// dialog; and the help keys of dialogs and menus.
namespace quorin
{

// What the topic of a context depends on, filled by the windows that know it;
// the result's and the side panel's parts are read anew through HelpServices().
struct HelpState
{
    bool hasResultTable = false;
    int resultKind = 0;
    int displayMode = 2;  // 1 chart, 2 table, 3 factorial map
    bool sidePanelHidden = false;
    bool conditionForProfile = false; // the condition editor serves a profile, not strata
    int lexiconView = 0;  // 0 the index, 1 the lexicon, 2 a lexicon table
    int lexiconTableMode = 0; // 0 plain, 1 specificities, 2 summary
    int rememberedMenuItem = -1;
};

HelpState& Help();

// The current result as a topic sees it.
struct HelpResult
{
    int kind = 0;
    int displayMode = 2;
};

// What the topic reads from the program each time it is asked, filled by the
// program's start-up with what the tabulation and the side panel hold; an
// empty entry leaves its part of Help() as the windows set it.
struct HelpHooks
{
    std::function<std::optional<HelpResult>()> currentResult; // none: no current result table
    std::function<bool()> isSidePanelHidden;
};

HelpHooks& HelpServices();

// The viewers that F3 opens, installed by the program.
class HelpViewers
{
public:
    virtual ~HelpViewers() = default;
    virtual bool IsAnyViewerOpen() = 0;
    virtual void ShowShortObservationList() = 0;
    virtual void ShowObservationViewer() = 0;
    virtual void ShowVariableViewer() = 0;
};

std::string HelpTopicName();
// 0 the contents, 1 the search (both the contents here), 4 "MENU<n>" of the
// remembered menu item, others the topic of the context.
void ShowHelp(int kind);
// 1 when the topic map was found (the topic's page, or the contents, opened).
int ShowHelpTopic(const std::string& topic);
// 1 when a documentation page was found (opened or not); the caller then opens the site otherwise.
int ShowDocumentation();
void ShowWebSite();
// 2000 + n, plus 100 times the screen language for English to Spanish.
int HelpPictureNumber(int n);
void ShowHelpPicture(int n);
// The filter of the program's modal loops: true when the key was used.
bool HelpKeyFilter(platform::MSG& msg);
// The page or address last opened for help (what a test checks).
const std::string& LastHelpPage();

} // namespace quorin
