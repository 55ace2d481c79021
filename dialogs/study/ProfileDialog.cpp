#include "dialogs/study/ProfileDialog.h"

#include "core/text/Variant.h"
#include "platform/win/WinConstants.h"
#include "script/runtime/Basic.h"
#include "script/runtime/BasicVariable.h"
#include "script/study/QuorinBasic.h"
#include "script/study/QuorinBasicVariables.h"
#include "script/samples/SampleConditions.h"
#include "script/runtime/ScriptLock.h"
#include "study/profiles/Profile.h"
#include "survey/Survey.h"

#include <cmath>
#include <mutex>

namespace {

constexpr int ProfileNameId = 3;
constexpr int ProfileExpressionId = 23;
constexpr int ProfileMessageId = 24;
// "Expression booléenne attendue".
constexpr int ProfileBooleanExpected = 8;

} // namespace

ProfileDialog::ProfileDialog(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation)
    : Dialog(platform::MAKEINTRESOURCE(32844)), profile(profile), survey(survey), statistics(statistics),
      translation(translation), name(profile.GetDisplayName(survey, translation)),
      conditions(std::make_unique<SampleConditions>()), expressionFont(String("Courier New"), 10, 0)
{
    if (survey != nullptr)
        (void)conditions->Parse(*survey, profile.expression);
}

ProfileDialog::~ProfileDialog() = default;

bool ProfileDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetItemText(ProfileNameId, name);
    SetItemFont(ProfileExpressionId, expressionFont);
    SetItemText(ProfileExpressionId, profile.expression);
    ShowItem(ProfileMessageId, false);
    return true;
}

String ProfileDialog::CheckExpression(const String& expression) const
{
    if (expression.IsEmpty() || survey == nullptr)
        return String();
    SampleConditions parsed;
    if (parsed.Parse(*survey, expression))
        return String();
    std::lock_guard<std::recursive_mutex> lock(ScriptLock());
    QuorinBasic program;
    Basic::LoadCondition(program, expression);
    QuorinBasicVariables table(survey, statistics, nullptr, 3, false);
    table.Reset(nullptr, survey->GetRecordCount() > 0 ? 0 : -1);
    const int error = Basic::Execute(program, table, -1);
    if (error != 0)
        return Basic::GetErrorText(error);
    Variant result;
    if (BasicVariables::GetResult(table, result))
    {
        const bool whole = result.GetType() == Variant::TypeInteger ||
                           (result.GetType() == Variant::TypeReal &&
                            result.GetRealValue() == std::floor(result.GetRealValue()));
        if (!whole)
            return Basic::GetErrorText(ProfileBooleanExpected);
    }
    return String();
}

void ProfileDialog::OnOK()
{
    String expression = GetItemText(ProfileExpressionId);
    expression.Trim();
    message = CheckExpression(expression);
    if (!message.IsEmpty())
    {
        SetItemText(ProfileMessageId, message);
        ShowItem(ProfileMessageId, true);
        return;
    }
    profile.SetName(GetItemText(ProfileNameId));
    profile.expression = expression;
    EndDialog(platform::IDOK);
}
