#pragma once

#include "platform/win/WinTypes.h"
#include "shell/view/commands/ViewStudyCommands.h"
#include "stats/StatisticRules.h"
#include "core/text/Strings.h"
#include "core/text/Variant.h"
#include "study/profiles/Profile.h"
#include "ui/controls/IconButton.h"
#include "ui/window/DialogBases.h"

#include <memory>
#include <vector>

class GroupObject;
class Object;
class ProfileObject;
class Survey;
class VariableObject;

// The survey's questions as the card dialogs list them, numbered as the
// settings ask, and the place in that list of the question of a name (-1
// when none carries it).
Strings CardQuestionNames(const Survey* survey);
int CardQuestionIndex(const Survey* survey, const String& name);

// The computation profile of one result card in a modal dialog: "Limiter au
// profil :" (3), the profile's name (4), its description (5), "Modifier"
// (6), the study's profile menu on the condition, and "..." (7), the
// profile's mode. The subclasses add the card's questions; their OK commits
// the profile first.
class ObjectProfileDialog : public Dialog
{
public:
    ObjectProfileDialog(ProfileObject& object, int templateId);

protected:
    bool OnInitDialog() override;
    // The dialog's profile and mode into the card, which is marked modified;
    // false, with "La définition du filtre est incomplète", for a ticked
    // profile without condition (the dialog stays open).
    bool Commit();
    Survey* GetSurvey() const;
    // Every question of the survey, numbered as the settings ask.
    void FillQuestions(int combo) const;

private:
    void OnProfileRule();
    void ShowDescription();
    void EditCondition();
    void EditMode();

    ProfileObject& object;
    Profile working;
    Variant mode;
};

// "Variable et profil" (32917): the profile and the card's question (8).
class VariableProfileDialog : public ObjectProfileDialog
{
public:
    explicit VariableProfileDialog(VariableObject& card);

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    VariableObject& card;
};

// "Variables et profil": the profile and the group card's questions (8),
// moved up (9) and down (10), the selected one replaced through the combo
// (11). The questions keep their rules when they move or change.
class GroupProfileDialog : public ObjectProfileDialog
{
public:
    explicit GroupProfileDialog(GroupObject& card);
    const std::vector<String>& GetWorkingNames() const { return names; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    // The list shown again with that entry selected.
    void ShowList(int selected);
    void OnSelection();
    void OnQuestionChosen();
    void Move(int step);

    GroupObject& card;
    std::vector<String> names;
    std::vector<StatisticRules> rules;
    IconButton up;
    IconButton down;
};

// The dialog of a variable card (VariableProfileDialog) or of a group card
// (GroupProfileDialog); true on OK, false as well for any other object.
bool RunCardProfileDialog(Object& card, platform::HWND owner);

// What the main view's card commands open, over the active window.
class DialogCardProfileEditor : public CardProfileEditor
{
public:
    bool Edit(Object& card) override;
};
