#pragma once

#include "core/text/String.h"
#include "dialogs/study/computation/ScriptHelpLists.h"
#include "script/samples/SampleConditions.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <vector>

class Profile;
class Question;
class Statistics;
class Survey;
class Translation;

// "Profil" (templates 32844 and 32846): the name of a profile in the current language
// and its selection rule, built from simple conditions ("Mono-critère": one,
// "Multi-critères": a list joined by "Et" and "Ou") or typed as a free
// expression of the script language ("Expression") with the syntax help.
// OK checks the rule (the conditions one by one, then the script engine);
// nothing reaches the profile before a valid OK, and a wrong rule is told in
// the message line and keeps the dialog open. The compact layout, for a
// one-condition rule chosen from the profile menu, shows only the question,
// operator, rank, value and message line; the other controls are kept out of
// sight and disabled. The focus goes to the value control shown, its text
// all selected.
class ProfileDialog : public Dialog
{
public:
    static constexpr int FullLayout = 32844;
    static constexpr int CompactLayout = 32845;
    // The same two layouts for the screen forms' viewers.
    static constexpr int FormFullLayout = 32846;
    static constexpr int FormCompactLayout = 32847;
    static bool IsCompact(int layout) { return layout == CompactLayout || layout == FormCompactLayout; }

    enum Mode
    {
        SingleCriterion = 0,
        MultiCriteria = 1,
        Expression = 2,
    };

    ProfileDialog(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation,
                  int layout = FullLayout);
    ~ProfileDialog() override;

    // Opens on a one-condition rule for the question ("Mono-critère"), its
    // value to be given (the profile menu's choice of a question).
    void StartWithQuestion(const Question& question);

    // Empty when the rule is valid, else the message that refuses it.
    String CheckExpression(const String& expression) const;
    const String& GetMessage() const { return message; }
    // The rule as the conditions or the expression box give it now.
    const String& GetExpression() const { return expression; }
    Mode GetMode() const { return mode; }
    int GetLayout() const { return layout; }
    // A condition's text in the conditions list: closed values as their labels.
    static String DisplayText(const SampleCondition& condition, bool first);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    void OnMode();
    void OnQuestion();
    void OnRank();
    void OnOperator();
    void OnConditionChosen();
    void OnAdd();
    void OnRemove();
    void OnExpressionEdited();
    // The controls of the current condition from it, and back.
    void LoadCondition();
    void ShowValueControls();
    void FocusValueControl(int id);
    void PutOutOfSight();
    void FillOperators();
    void ReadQuestion();
    void ReadRank();
    void ReadOperator();
    void ReadValue();
    void UpdateCondition();
    void RebuildExpression();
    void RefillConditionsList();
    void ParseExpression();
    void SetDefaultOperator(SampleCondition& condition) const;
    // The message of the first condition that cannot make a rule; empty when none.
    String CheckConditions(int& failed) const;
    SampleCondition* Current();
    int OperatorEntry() const;
    bool Refuse(const String& text);

    Profile& profile;
    Survey* survey;
    const Survey* helpSurvey;
    Statistics* statistics;
    const Translation* translation;
    String name;
    String expression;
    std::vector<SampleCondition> conditions;
    int current = -1;
    Mode mode = MultiCriteria;
    int layout;
    bool compact = false;
    bool loading = false;
    Font expressionFont;
    ScriptHelpLists help;
    String message;
};
