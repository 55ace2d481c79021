/*
 * Lets the user edit what text boxes, titles, relations and tree nodes display, with one property
 * page for each. The pages share a cycle: PrepareControls fills the lists where there are any,
 * LoadFromObjects copies numbered properties into the controls, and ApplyToObjects writes them
 * back under the same numbers. Lists must be filled before loading, since a selection needs its
 * entries. The node page is the most involved: it keeps vectors of questions parallel to its lists
 * and turns positions into question names and back, and it remembers which lists the user touched
 * so that undecided values are not overwritten.
 */
#include "dialogs/objects/content/DrawnContentPages.h"
#include "core/Service.h"
#include "forms/pages/FormPageServices.h"
#include "study/document/DocumentDialogs.h"

#include "dialogs/objects/ObjectProperties.h"
#include "dialogs/objects/ObjectPropertySheet.h"
#include "dialogs/study/computation/BasicDialog.h"
#include "platform/controls/Static.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "ui/window/ControlFunctions.h"

#include <string>

namespace {

// Blue sits in the high byte of a COLORREF, whose bytes run 0x00BBGGRR.
constexpr platform::ColorRef HintColour = 0xFF0000; // blue

Strings Labels(std::initializer_list<const char*> labels)
{
    Strings texts;
    for (const char* label : labels)
        texts.AddString(Literal(label));
    return texts;
}

// The survey's questions of the type mask (0: all), in the list's order.
std::vector<const Question*> QuestionsOf(const Survey* survey, unsigned mask)
{
    // The pointers belong to the survey and are only borrowed, so the result must not outlive its
    // questions. Without a survey the result is empty. A question passes when its type shares at
    // least one bit with the mask.
    std::vector<const Question*> questions;
    if (survey != nullptr)
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
            if (mask == 0 || (survey->GetQuestion(i)->GetType() & mask) != 0)
                questions.push_back(survey->GetQuestion(i));
    return questions;
}

// Adds one name for each question in the vector's order, because a list position is later used as
// an index into that same vector. Leaving a question out or sorting here would make the page pick
// the wrong one.
void FillQuestions(const Window& page, int list, const std::vector<const Question*>& questions, bool numbered)
{
    Strings names;
    for (const Question* question : questions)
        names.AddString(question->GetName(numbered));
    FillComboBox(page.GetItem(list).GetHandle(), names);
}

// Compares plain names, without the numbering the list may display, because the plain name is what
// the property stores. An empty value or a name the survey no longer has gives -1, which selects
// nothing; with duplicates the first match wins.
int IndexOfName(const std::vector<const Question*>& questions, const Variant& name)
{
    if (name.IsEmpty())
        return -1;
    for (std::size_t i = 0; i < questions.size(); ++i)
        if (questions[i]->GetName().Equals(name.ToString(), false))
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Text boxes.

LegendContentPage::LegendContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_LEGENDCONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

bool LegendContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control == nullptr || static_cast<int>(id) != InsertId || code != platform::BN_CLICKED)
        return ObjectPage::OnCommand(id, code, control);
    // When the formula dialog is not confirmed, the text stays as it was. The click counts as
    // handled either way.
    String formula;
    if (EditStudyFormula(Window::GetHandle(), GetStudy(), formula))
        InsertField(formula);
    return true;
}

void LegendContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetText(TextId, ReadProperty(kind, 12, defaultStyle, selectionOnly));
}

bool LegendContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 12, GetText(TextId), defaultStyle, selectionOnly);
    return true;
}

void LegendContentPage::InsertField(const String& formula) const
{
    // The formula A+B goes in as [A+B]. EM_REPLACESEL with 1 lets the user undo the insertion, and
    // as SendMessage returns only once the text is replaced, this local string lives long enough.
    const String field = String("[") + formula + String("]");
    (void)platform::SendMessage(GetItem(TextId).GetHandle(), platform::EM_REPLACESEL, 1,
                                reinterpret_cast<platform::LPARAM>(field.GetText()));
}

// Titles.

TitleContentPage::TitleContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_TITLECONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

void TitleContentPage::PrepareControls()
{
    // Labels follow the order of the survey header's parts, since the title's property is set from
    // the position in this list. Without a survey the list is left empty; without a study the
    // labels are asked for with no translation.
    Strings parts;
    if (const Survey* survey = GetSurvey())
    {
        const Study* study = GetStudy();
        for (const auto& part : survey->GetHeader().parts)
            parts.AddString(survey->GetPartLabel(part, study != nullptr ? study->translation : nullptr));
    }
    FillComboBox(GetItem(PartId).GetHandle(), parts);
    ObjectPage::PrepareControls();
}

void TitleContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetComboIndex(PartId, ReadProperty(kind, 20, defaultStyle, selectionOnly));
    SetCheck(NameId, ReadProperty(kind, 17, defaultStyle, selectionOnly));
    SetCheck(DescriptionId, ReadProperty(kind, 18, defaultStyle, selectionOnly));
}

bool TitleContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 20, GetComboIndex(PartId), defaultStyle, selectionOnly);
    WriteProperty(kind, 17, GetCheck(NameId), defaultStyle, selectionOnly);
    WriteProperty(kind, 18, GetCheck(DescriptionId), defaultStyle, selectionOnly);
    return true;
}

// Relations.

namespace
{
// The pages of the statistics options.
constexpr int MainItemsPage = 33150;
constexpr int ThresholdsPage = 33154;
} // namespace

RelationContentPage::RelationContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_RELATIONCONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

void RelationContentPage::PrepareControls()
{
    // The order of these entries is part of the stored value: box and list share property 18,
    // which holds 0 for unticked and otherwise the position plus one. "Symboles", at position 2,
    // is thus stored as 3.
    FillComboBox(GetItem(SignificanceFormId).GetHandle(),
                 Labels({"Valeurs numériques", "Nombre seul", "Symboles", "Signes"}));
    ObjectPage::PrepareControls();
}

void RelationContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    SetCheck(MissingId, ReadProperty(kind, 16, defaultStyle, selectionOnly));
    SetCheck(MainId, ReadProperty(kind, 17, defaultStyle, selectionOnly));
    SetCheckCombo(SignificanceId, SignificanceFormId, ReadProperty(kind, 18, defaultStyle, selectionOnly));
    SetCheck(TestId, ReadProperty(kind, 19, defaultStyle, selectionOnly));
    // Must follow the loading of the significance box, whose state decides whether the list of
    // forms is enabled.
    Refresh();
}

bool RelationContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 16, GetCheck(MissingId), defaultStyle, selectionOnly);
    WriteProperty(kind, 17, GetCheck(MainId), defaultStyle, selectionOnly);
    WriteProperty(kind, 18, GetCheckCombo(SignificanceId, SignificanceFormId), defaultStyle, selectionOnly);
    WriteProperty(kind, 19, GetCheck(TestId), defaultStyle, selectionOnly);
    return true;
}

// The form of the significance matters only when it is shown, so its list follows the box.
void RelationContentPage::Refresh() const { EnableItem(SignificanceFormId, IsItemChecked(SignificanceId)); }

bool RelationContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    if (control != nullptr && code == platform::BN_CLICKED && static_cast<int>(id) == SignificanceId)
    {
        Refresh();
        return true;
    }
    // The statistics options, on the page of the main elements or of the significance thresholds.
    if (control != nullptr && code == platform::BN_CLICKED && (static_cast<int>(id) == MainOptionsId ||
                                                               static_cast<int>(id) == ThresholdsId))
    {
        // These options belong to the study and not to the selected relations, so they open in the
        // study's own dialog and bypass the properties this page applies. With no dialog service
        // or no study, the click is consumed without effect.
        Study* study = GetObjectSheet().GetStudy();
        if (DocumentDialogs* dialogs = Service<DocumentDialogs>::Find(); dialogs && study)
            dialogs->ShowSetupProperties(*study, static_cast<int>(id) == MainOptionsId ? MainItemsPage
                                                                                        : ThresholdsPage);
        return true;
    }
    return ObjectPage::OnCommand(id, code, control);
}

platform::LRESULT RelationContentPage::WindowProc(platform::UINT message, platform::WPARAM wParam,
                                                  platform::LPARAM lParam)
{
    // Only the hint beside the main elements gets the colour; a zero result passes the message on
    // to the base class.
    if (message == platform::WM_CTLCOLORSTATIC)
        if (const platform::LRESULT brush = platform::ColourStaticsText(wParam, lParam, {MainHintId}, HintColour))
            return brush;
    return ObjectPage::WindowProc(message, wParam, lParam);
}

// Tree nodes.

NodeContentPage::NodeContentPage(ObjectProperties& owner) : ObjectPage(owner, "IDD_OBJPAGE_NODECONTENT")
{
    SetTitle(Literal("Contenu").GetText());
}

void NodeContentPage::PrepareControls()
{
    // Both vectors are kept as members because positions in the two lists are looked up in them
    // afterwards. They must be rebuilt together with the lists, from the same survey.
    closedQuestions = QuestionsOf(GetSurvey(), ClosedTypes);
    allQuestions = QuestionsOf(GetSurvey(), 0);
    FillQuestions(*this, DescribedQuestionId, closedQuestions, NumberedQuestionNames());
    FillQuestions(*this, IllustrationId, allQuestions, NumberedQuestionNames());
    ObjectPage::PrepareControls();
}

// Translates a list position into its question. Null covers both no selection, which is negative,
// and a position beyond the vector, so callers need only test the pointer.
const Question* NodeContentPage::ChosenQuestion(int list, const std::vector<const Question*>& questions) const
{
    const int chosen = GetComboSelection(list);
    return chosen >= 0 && chosen < static_cast<int>(questions.size()) ? questions[static_cast<std::size_t>(chosen)]
                                                                     : nullptr;
}

// Rebuilds the categories from the described question and preselects the first one, so a newly
// chosen question starts with a category. Without a question the list is emptied and nothing is
// selected.
void NodeContentPage::FillCategories() const
{
    const Question* question = ChosenQuestion(DescribedQuestionId, closedQuestions);
    FillComboBox(GetItem(CategoryId).GetHandle(), question != nullptr ? question->GetModalities() : Strings());
    SetComboSelection(CategoryId, question != nullptr ? 0 : -1);
}

void NodeContentPage::LoadFromObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    // OnCommand leaves notifications to the base class until EndUpdate, so loading cannot mark a
    // list as touched by the user.
    BeginUpdate();
    SetCheck(CountId, ReadProperty(kind, 254, defaultStyle, selectionOnly));
    SetCheck(PopulationId, ReadProperty(kind, 255, defaultStyle, selectionOnly));
    SetCheck(ParentId, ReadProperty(kind, 256, defaultStyle, selectionOnly));
    SetCheck(DescribeId, ReadProperty(kind, 257, defaultStyle, selectionOnly));
    SetComboSelection(DescribedQuestionId,
                      IndexOfName(closedQuestions, ReadProperty(kind, 258, defaultStyle, selectionOnly)));
    // Has to come between the two selections: it needs the described question just selected, and
    // it resets the category to the first entry, which would wipe out a stored category selected
    // earlier.
    FillCategories();
    SetComboIndex(CategoryId, ReadProperty(kind, 259, defaultStyle, selectionOnly));
    SetCheck(IllustrateId, ReadProperty(kind, 252, defaultStyle, selectionOnly));
    SetComboSelection(IllustrationId, IndexOfName(allQuestions, ReadProperty(kind, 253, defaultStyle, selectionOnly)));
    // From here on a raised flag means a choice the user made after this load.
    describedTouched = illustrationTouched = false;
    EndUpdate();
    Refresh();
}

bool NodeContentPage::ApplyToObjects(unsigned kind, bool defaultStyle, bool selectionOnly)
{
    WriteProperty(kind, 254, GetCheck(CountId), defaultStyle, selectionOnly);
    WriteProperty(kind, 255, GetCheck(PopulationId), defaultStyle, selectionOnly);
    WriteProperty(kind, 256, GetCheck(ParentId), defaultStyle, selectionOnly);
    WriteProperty(kind, 257, GetCheck(DescribeId), defaultStyle, selectionOnly);
    // An undecided box skips its question and category altogether. An unticked box has a definite
    // state, so they are still written and the choice survives while the description is switched
    // off.
    if (!GetCheck(DescribeId).IsEmpty())
    {
        // A list the nodes disagreed on and the user left alone keeps each node's value.
        const Question* described = ChosenQuestion(DescribedQuestionId, closedQuestions);
        // Example: two nodes describe different questions, so the list shows no selection. Left
        // alone, it gives a null question and a lowered flag, and both nodes keep their own. The
        // plain name is written, without numbering, so that IndexOfName finds it at the next load.
        if (described != nullptr || describedTouched)
            WriteProperty(kind, 258, Variant(described != nullptr ? described->GetName() : String("")), defaultStyle,
                          selectionOnly);
        WriteProperty(kind, 259, GetComboIndex(CategoryId), defaultStyle, selectionOnly);
    }
    WriteProperty(kind, 252, GetCheck(IllustrateId), defaultStyle, selectionOnly);
    // Follows the same rule as the description: nothing for an undecided box, and nothing for a
    // list without a selection that the user has not touched.
    if (!GetCheck(IllustrateId).IsEmpty())
    {
        const Question* illustration = ChosenQuestion(IllustrationId, allQuestions);
        if (illustration != nullptr || illustrationTouched)
            WriteProperty(kind, 253, Variant(illustration != nullptr ? illustration->GetName() : String("")),
                          defaultStyle, selectionOnly);
    }
    return true;
}

// Affects only whether controls are enabled, not what they hold, so unticking a box and ticking it
// again brings back the earlier choices.
void NodeContentPage::Refresh() const
{
    const bool describe = IsItemChecked(DescribeId);
    EnableItem(DescribedQuestionId, describe);
    EnableItem(CategoryId, describe);
    const bool illustrate = IsItemChecked(IllustrateId);
    EnableItem(IllustrationId, illustrate);
    EnableItem(FormatId, illustrate);
}

// Passes on whether the owner works on the selection only, so that the format sheet covers the
// same nodes as this page.
void NodeContentPage::EditFormat()
{
    (void)ShowNodeVariableSheet(GetObjectSheet(), GetOwner().IsSelectionOnly());
}

bool NodeContentPage::OnCommand(platform::UINT id, platform::UINT code, platform::HWND control)
{
    // Commands that come from no control, and those raised during a load, must not reach the code
    // below, which would take them for the user's choices.
    if (control == nullptr || IsUpdating())
        return ObjectPage::OnCommand(id, code, control);
    const int item = static_cast<int>(id);
    if (code == platform::CBN_SELCHANGE && item == DescribedQuestionId)
    {
        // The flag is raised before the categories are refilled, because the old ones belong to
        // the previous question. The choice reaches the nodes only when the page is applied.
        describedTouched = true;
        FillCategories();
        return true;
    }
    // Nothing else depends on the illustrating question, so noting the touch is enough; the
    // question itself is read from the list on apply.
    if (code == platform::CBN_SELCHANGE && item == IllustrationId)
        illustrationTouched = true;
    else if (code == platform::BN_CLICKED && (item == DescribeId || item == IllustrateId))
        Refresh();
    else if (code == platform::BN_CLICKED && item == FormatId)
        EditFormat();
    else
        return ObjectPage::OnCommand(id, code, control);
    return true;
}
