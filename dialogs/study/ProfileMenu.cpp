/*
 * Builds a pop-up menu, waits for one command and turns it into a change of the given profile. Run
 * loops over this: Build fills the menu and, in step with it, the choices vector; Track returns a
 * command id; a paging id moves the offset and goes round again, while a numbered id leads Take to
 * the choice at that index. The choice is written into the profile directly or goes through the
 * modal profile dialog. Numbered ids are positions in choices, so they hold only until the next
 * Build.
 */
#include "dialogs/study/ProfileMenu.h"

#include "dialogs/study/ProfileDialog.h"
#include "platform/win/Input.h"
#include "platform/win/Menus.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "study/profiles/Profile.h"
#include "survey/Question.h"
#include "survey/Survey.h"

namespace {

constexpr int UsedProfileDescriptionLength = 50;

// A description of exactly 50 characters is kept whole; one of 51 is cut to 50 and gets the dots,
// so an entry has at most 53.
String UsedProfileText(const Profile& used, const Survey* survey, const Translation* translation)
{
    const String text = used.Describe(String(), survey, translation, true);
    if (text.GetLength() <= UsedProfileDescriptionLength)
        return text;
    return text.Left(UsedProfileDescriptionLength) + String("...");
}

} // namespace

ProfileMenu::ProfileMenu(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                         Sheet* sheet)
    : profile(profile), survey(survey), statistics(statistics), translation(translation), sheet(sheet)
{
}

// Each numbered entry pushes its choice first and then uses the new last index for its id, so the
// two steps must stay in that order. Two used profiles get ids 10 and 11, and the first category
// of a closed first question then gets 12. Submenus share this numbering because only the id comes
// back from Track.
platform::HMENU ProfileMenu::Build()
{
    choices.clear();
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, OtherProfileId,
                               Literal("Définir un autre profil...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
    std::vector<const Profile*> used;
    if (sheet != nullptr)
        sheet->GetUsedProfiles(used);
    if (used.size() > static_cast<std::size_t>(MostUsedProfiles))
        used.resize(MostUsedProfiles);
    if (!used.empty())
    {
        // Once attached with MF_POPUP, a submenu belongs to its parent and is freed by the
        // parent's DestroyMenu; the same holds for the category submenus below.
        const platform::HMENU usedMenu = platform::CreatePopupMenu();
        for (const Profile* one : used)
        {
            choices.push_back({one, nullptr, 0});
            (void)platform::AppendMenu(usedMenu, platform::MF_STRING,
                                       FirstNumberedId + static_cast<unsigned>(choices.size() - 1),
                                       UsedProfileText(*one, survey, translation).GetText());
        }
        (void)platform::AppendMenu(menu, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(usedMenu),
                                   Literal("Profils utilisés").GetText());
        (void)platform::AppendMenu(menu, platform::MF_SEPARATOR, 0, nullptr);
    }
    if (offset > 0)
        (void)platform::AppendMenu(menu, platform::MF_STRING, PreviousQuestionsId,
                                   Literal("Questions précédentes...").GetText());
    const int count = survey != nullptr ? survey->GetQuestionCount() : 0;
    // With 45 questions the pages cover indexes 0 to 19, 20 to 39 and 40 to 44; on the last one
    // end equals count, so no next item is added.
    const int end = std::min(offset + QuestionsPerPage, count);
    for (int i = offset; i < end; ++i)
    {
        const Question* question = survey->GetQuestion(i);
        if (!question->IsClosed())
        {
            choices.push_back({nullptr, question, 0});
            (void)platform::AppendMenu(menu, platform::MF_STRING,
                                       FirstNumberedId + static_cast<unsigned>(choices.size() - 1),
                                       (question->GetName() + String("...")).GetText());
            continue;
        }
        const platform::HMENU categories = platform::CreatePopupMenu();
        const Strings labels = question->GetModalities();
        for (int c = 0; c < labels.GetCount(); ++c)
        {
            choices.push_back({nullptr, question, c + 1});
            (void)platform::AppendMenu(categories, platform::MF_STRING,
                                       FirstNumberedId + static_cast<unsigned>(choices.size() - 1),
                                       labels.GetAt(c).GetText());
        }
        (void)platform::AppendMenu(menu, platform::MF_POPUP, reinterpret_cast<platform::UINT_PTR>(categories),
                                   question->GetName().GetText());
    }
    if (end < count)
        (void)platform::AppendMenu(menu, platform::MF_STRING, NextQuestionsId,
                                   Literal("Questions suivantes...").GetText());
    return menu;
}

// TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the owner; a
// dismissed menu gives 0.
unsigned ProfileMenu::Track(platform::HMENU menu, const platform::Point& at)
{
    // Owned by the window that asked for it (a menu without owner is never shown).
    return static_cast<unsigned>(
        platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD, at.x, at.y, 0, platform::GetActiveWindow(), nullptr));
}

bool ProfileMenu::EditInDialog()
{
    ProfileDialog dialog(profile, survey, statistics, translation);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool ProfileMenu::EditQuestionInDialog(const Question& question)
{
    return EditQuestionProfile(profile, survey, statistics, translation, question, ProfileDialog::CompactLayout);
}

bool ProfileMenu::Run(const platform::Point& at)
{
    for (;;)
    {
        const platform::HMENU menu = Build();
        const unsigned chosen = Track(menu, at);
        (void)platform::DestroyMenu(menu);
        if (chosen == NextQuestionsId || chosen == PreviousQuestionsId)
        {
            offset = std::max(offset + (chosen == NextQuestionsId ? QuestionsPerPage : -QuestionsPerPage), 0);
            continue;
        }
        if (chosen == OtherProfileId)
            return EditInDialog();
        // The order matters because the ids are unsigned: the 0 of a dismissed menu fails the
        // first test before the subtraction could wrap round.
        if (chosen < FirstNumberedId || chosen - FirstNumberedId >= choices.size())
            return false;
        return Take(choices[chosen - FirstNumberedId]);
    }
}

// The fields are tested in order: a used profile, then a category above 0, then the question
// alone, whose result depends on OK in the dialog.
bool ProfileMenu::Take(const Choice& choice)
{
    if (choice.used != nullptr)
    {
        profile.active = choice.used->active;
        profile.names = choice.used->names;
        profile.expression = choice.used->expression;
        return true;
    }
    if (choice.category > 0)
    {
        profile.SetCodeCondition(*choice.question, choice.category, false);
        return true;
    }
    // Another question: its rule is written in the profile dialog.
    return choice.question != nullptr ? EditQuestionInDialog(*choice.question) : EditInDialog();
}

bool EditQuestionProfile(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                         const Question& question, int compactLayout)
{
    ProfileDialog dialog(profile, survey, statistics, translation, compactLayout);
    // Has to come before DoModal, which returns only once the dialog is closed.
    dialog.StartWithQuestion(question);
    return dialog.DoModal(nullptr) == platform::IDOK;
}

bool ShowProfileMenu(Profile& profile, Survey* survey, Statistics* statistics, Sheet* sheet, int x, int y)
{
    const Study* study = sheet != nullptr ? sheet->GetStudy() : nullptr;
    ProfileMenu menu(profile, survey, statistics, study != nullptr ? study->translation : nullptr, sheet);
    return menu.Run({x, y});
}
