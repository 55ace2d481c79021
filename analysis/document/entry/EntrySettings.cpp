/*
 * Holds the entry options and moves them between their stores and the options dialog.
 * InitEntryOptions fills a model of the controls, and ApplyEntryOptions writes an accepted model
 * back. The values live in three places: settings of this run, program preferences reached by
 * reference, and flags inside the questionnaire. Changing an option in code therefore means using
 * the accessor for its own store.
 */
#include "analysis/document/entry/EntrySettings.h"

#include "analysis/document/SurveyDocument.h"
#include "analysis/shell/settings/Preferences.h"
#include "analysis/shell/settings/Settings.h"
#include "analysis/shell/texts/ScreenTexts.h"

namespace quorin
{

EntrySettings& TheEntrySettings()
{
    // One instance serves the whole program, so a change shows at once to all callers that hold
    // the reference.
    static EntrySettings settings;
    return settings;
}

// This returns a reference so that callers can assign through it, as EntrySession does on opening.
int& EntryMode() { return CurrentSettings().entryMode; }

int& PassageOptions() { return Prefs().optionspassageauto; }

bool EntryControlsOn(const SurveyDocument& doc) { return doc.questionnaire.ControlesActifs != 0; }

bool RoutingsOn(const SurveyDocument& doc) { return doc.questionnaire.RenvoisActifs != 0; }

bool GroupsOn(const SurveyDocument& doc)
{
    // The flag alone isn't enough: without a group, pages are built as if groups were off.
    return doc.questionnaire.GroupesActifs != 0 && !doc.questionnaire.groups.empty();
}

namespace
{

bool EntryOptionsAnyRestriction(const SurveyDocument& doc)
{
    for (int i = 0; i < doc.QuestionCount(); i++)
        if (doc.Question(i).Restriction && !doc.Question(i).Restriction->conditions.empty())
            return true;
    return false;
}

} // namespace

EntryOptionsControls InitEntryOptions(const SurveyDocument& doc)
{
    const EntrySettings& s = TheEntrySettings();
    EntryOptionsControls c;
    // Modes other than 1 and 3 select button 10, which ApplyEntryOptions stores as 2.
    c.modeRadio = EntryMode() == 1 ? 11 : EntryMode() == 3 ? 14 : 10;
    c.consultOnly = s.consultOnly;
    c.categoryDisplay = s.categoryDisplay;
    c.controls = EntryControlsOn(doc);
    c.routings = RoutingsOn(doc);
    // The box is usable only if the questionnaire has jumps, but it still shows the stored flag.
    c.routingsEnabled = !doc.questionnaire.jumps.empty();
    c.restrictions = s.restrictionsOn;
    c.restrictionsEnabled = EntryOptionsAnyRestriction(doc);
    int bits = PassageOptions();
    c.twoDigits = bits & PassageTwoDigits;
    c.waitEnter = bits & PassageWaitEnter;
    c.enterLeavesText = bits & PassageEnterLeavesText;
    c.starIsEnter = bits & PassageStarIsEnter;
    c.offerValues = bits & PassageOfferValues;
    c.offerWhenModifying = bits & PassageOfferWhenModifying;
    // The combo runs opposite to the bit: entry 0 stands for the bit set, entry 1 for the bit
    // clear.
    c.replaceCombo = (bits & PassageReplaceValue) ? 0 : 1;
    return c;
}

void ApplyEntryOptions(SurveyDocument& doc, const EntryOptionsControls& c)
{
    EntrySettings& s = TheEntrySettings();
    EntryMode() = c.modeRadio == 11 ? 1 : c.modeRadio == 14 ? 3 : 2;
    s.consultOnly = c.consultOnly;
    s.categoryDisplay = c.categoryDisplay;
    doc.questionnaire.ControlesActifs = c.controls ? 1 : 0;
    doc.questionnaire.RenvoisActifs = c.routings ? 1 : 0;
    s.restrictionsOn = c.restrictions;
    // The mask is rebuilt from zero, so a new passage option must be added both here and in
    // InitEntryOptions, or pressing OK would clear its bit.
    int bits = 0;
    bits |= c.twoDigits ? PassageTwoDigits : 0;
    bits |= c.waitEnter ? PassageWaitEnter : 0;
    bits |= c.enterLeavesText ? PassageEnterLeavesText : 0;
    bits |= c.starIsEnter ? PassageStarIsEnter : 0;
    bits |= c.offerValues ? PassageOfferValues : 0;
    bits |= c.offerWhenModifying ? PassageOfferWhenModifying : 0;
    bits |= c.replaceCombo == 0 ? PassageReplaceValue : 0;
    PassageOptions() = bits;
    // The control and routing flags above are part of the questionnaire, so the survey is marked
    // as changed even if the values are the same.
    doc.modified = true;
}

std::string ReplaceComboText(int index)
{
    // Any index other than 0 gives the second text.
    return TranslateScreenText(FrenchText(index == 0 ? "Remplacer" : "Compléter"));
}

} // namespace quorin
