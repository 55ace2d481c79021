#pragma once

#include "core/text/String.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinTypes.h"

#include <vector>

class Profile;
class Question;
class Sheet;
class Statistics;
class Survey;
class Translation;

// The pop-up menu that gives a profile in a few clicks: a profile already
// used on the sheet, a category of a closed question, a rule on another
// question, or a new rule in the profile dialog. The questions come 20 at a
// time, with items to page through them.
class ProfileMenu
{
public:
    static constexpr unsigned OtherProfileId = 1;
    static constexpr unsigned NextQuestionsId = 2;
    static constexpr unsigned PreviousQuestionsId = 3;
    static constexpr unsigned FirstNumberedId = 10;
    static constexpr int QuestionsPerPage = 20;
    static constexpr int MostUsedProfiles = 50;

    ProfileMenu(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                Sheet* sheet);
    virtual ~ProfileMenu() = default;

    // Shows the menu at the screen point; true when the profile changed.
    bool Run(const platform::Point& at);

    // The menu of the current page of questions (the caller destroys it).
    platform::HMENU Build();
    int GetOffset() const { return offset; }

protected:
    // The chosen command, 0 for none.
    virtual unsigned Track(platform::HMENU menu, const platform::Point& at);
    // The profile dialog on the profile; true on OK.
    virtual bool EditInDialog();
    // The profile dialog on a one-condition rule for the question, in its
    // compact layout; true on OK.
    virtual bool EditQuestionInDialog(const Question& question);

private:
    struct Choice
    {
        const Profile* used = nullptr;
        const Question* question = nullptr;
        int category = 0; // 1-based; 0 for the question itself
    };
    bool Take(const Choice& choice);

    Profile& profile;
    Survey* survey;
    Statistics* statistics;
    const Translation* translation;
    Sheet* sheet;
    int offset = 0;
    std::vector<Choice> choices; // by command - FirstNumberedId
};

// The profile dialog in that compact layout on a one-condition rule for the
// question; true on OK.
bool EditQuestionProfile(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                         const Question& question, int compactLayout);

// The menu at (x, y) over the profile, the sheet's profiles in use and the
// survey's questions; true when the profile changed.
bool ShowProfileMenu(Profile& profile, Survey* survey, Statistics* statistics, Sheet* sheet, int x, int y);
