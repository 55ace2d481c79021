#pragma once

#include "core/text/String.h"

#include <memory>
#include <vector>

namespace platform
{
class Bitmap;
struct Point;
}

class Profile;
class Sheet;
class Study;
class Survey;

// What the form pages and the questionnaire view read of the program's
// settings: the form skins with their pictures and two display options.
// The shell's settings implement it (InstallFormPages); tests install doubles.
// Installed as Service<FormPageSettings> (required).
class FormPageSettings
{
public:
    struct Skin
    {
        String name;
        std::shared_ptr<platform::Bitmap> picture; // null when the skin has none
    };
    virtual ~FormPageSettings() = default;
    // Every form skin of the settings, in their order.
    virtual std::vector<Skin> GetFormSkins() = 0;
    // Question names shown with their number.
    virtual bool UsesNumberedNames() const = 0;
    // "NumérotationTitres" of "Configuration": part captions with their number.
    virtual bool UsesNumberedTitles() const = 0;
};

// Whether the lists name the questions with their number; plain names when
// no settings are installed.
bool NumberedQuestionNames();

// The profile menu of the study dialogs opened on one constraint of a form,
// at a point of the screen. True when the profile changed. Installed as
// Service<ConstraintProfileMenu> by the study dialogs (required).
class ConstraintProfileMenu
{
public:
    virtual ~ConstraintProfileMenu() = default;
    virtual bool EditConstraint(Profile& constraint, Survey* survey, Study& study, Sheet& sheet,
                                const platform::Point& at) = 0;
};
