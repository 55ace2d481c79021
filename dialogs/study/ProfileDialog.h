#pragma once

#include "core/text/String.h"
#include "ui/draw/Font.h"
#include "ui/window/DialogBases.h"

#include <memory>

class Profile;
class SampleConditions;
class Statistics;
class Survey;
class Translation;

// "Profil" (template 32844): the name of a profile in the current language
// and its selection rule, an expression of the script language checked by
// the script engine on OK. Nothing reaches the profile before OK; a wrong
// rule is told in the message line and keeps the dialog open.
class ProfileDialog : public Dialog
{
public:
    ProfileDialog(Profile& profile, Survey* survey, Statistics* statistics, const Translation* translation);
    ~ProfileDialog() override;

    // Empty when the rule is valid, else the message that refuses it.
    String CheckExpression(const String& expression) const;
    const String& GetMessage() const { return message; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    Profile& profile;
    Survey* survey;
    Statistics* statistics;
    const Translation* translation;
    String name;
    std::unique_ptr<SampleConditions> conditions;
    Font expressionFont;
    String message;
};
