/*
 * Lets a user edit and view a structured list of survey values for a sheet, an object of it or its
 * profiles. The list dialog's constructor gathers the samples and composes a first definition from
 * the questions that the objects use; from then on its controls object builds the list and answers
 * the mapped buttons, combo boxes and timer. Samples reach the controls through a callback, so
 * both work on the same Sample pointers. The smaller editor dialog shows a definition with its
 * caret escapes undone and restores them on OK. InstallValueListDialog registers the service that
 * opens the list modally.
 */
#include "dialogs/database/ValueListDialog.h"

#include "core/Service.h"
#include "core/io/DurableFile.h"
#include "core/io/FileSystem.h"
#include "core/text/Strings.h"
#include "dialogs/database/ValueListHtml.h"
#include "forms/pages/FormPageServices.h"
#include "objects/Object.h"
#include "objects/results/ProfileObject.h"
#include "objects/results/ResultsObject.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/WinConstants.h"
#include "sheets/Sheet.h"
#include "stats/hooks/Sample.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "survey/hooks/ProgressDialogs.h"
#include "shell/view/ViewValueList.h"
#include "platform/win/Menus.h"
#include "ui/sys/ClipboardServices.h"
#include "ui/sys/FileQuestions.h"
#include "ui/sys/MessageBoxes.h"
#include "ui/sys/ShellServices.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <filesystem>

namespace
{

enum ValueListControl
{
    ValueListEditNames = 3,
    ValueListEditText = 4,
    ValueListEditComplete = 5,
    ValueListPageMenu = 12,
};

enum ValueListPageCommand
{
    ValueListPageSave = 1,
    ValueListPagePrint = 2,
    ValueListPageCopy = 3,
    ValueListPageOutside = 4,
};

// Result and question objects.
constexpr unsigned ValueListObjectKinds = 56;
// 56 is 32 + 16 + 8, so this kind is one of those that the search above accepts.
constexpr unsigned ValueListQuestionKind = 16;

// The font of the list written for one object: a result card has five
// (description, table, chart, values, totals); a list of values is a table,
// so it takes the card's table font; another object its own font.
FontDescription ValueListObjectFont(const Object& object)
{
    if (const auto* results = dynamic_cast<const ResultsObject*>(&object))
        return results->GetTableFont();
    // The face may come back empty and the size zero; the list dialog's constructor then skips the
    // font or takes 8 points.
    FontDescription font;
    font.face = object.GetProperty(5).ToString();
    font.size = object.GetProperty(6).ToInt();
    return font;
}

void ValueListCollectSamples(const Object& object, Samples& samples)
{
    // An object that is not a ProfileObject leaves the samples empty, and an empty set takes all
    // observations in the list.
    if (const auto* profiled = dynamic_cast<const ProfileObject*>(&object))
        profiled->CollectSamples(samples, true);
}

Strings ValueListQuestionNames(const Survey& survey, bool numbered)
{
    // Names go in survey order, because InsertChosenName takes the line of the list box as the
    // question's index.
    Strings names;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
        names.Add(survey.GetQuestion(i)->GetName(numbered).GetText());
    return names;
}

} // namespace

// The definition editor.

DBaseListEditDialog::DBaseListEditDialog(Survey* survey, String& definition, bool numbered)
    : Dialog(platform::MAKEINTRESOURCE(32803)), survey(survey), definition(definition), numbered(numbered)
{
    MapControl(ValueListEditNames, platform::LBN_DBLCLK, [this] { InsertChosenName(); });
    // This replaces the whole text, where a double-click on a name only inserts at the caret. The
    // member needs this-> because the constructor's parameter of the same name is not captured.
    MapCommand(ValueListEditComplete, [this] {
        if (this->survey)
            SetItemText(ValueListEditText, CompleteRecord(*this->survey));
    });
}

String DBaseListEditDialog::CompleteRecord(const Survey& survey)
{
    // Two questions Age and City give "Age : [Age]", "City : [City]" and the line of minus signs,
    // the first two ended by CR LF. The last line has no line break after it.
    String text;
    for (int i = 0; i < survey.GetQuestionCount(); ++i)
    {
        const String name = survey.GetQuestion(i)->GetName();
        text += name + " : [" + name + "]\r\n";
    }
    text += String('-', 80);
    return text;
}

bool DBaseListEditDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    FillListBox(GetItem(ValueListEditNames).GetHandle(), survey ? ValueListQuestionNames(*survey, numbered) : Strings());
    // The stored form keeps line breaks caret-escaped; OnOK applies the reverse conversion, so the
    // two calls must stay a pair.
    SetItemText(ValueListEditText, definition.UnescapeCaret());
    return true;
}

void DBaseListEditDialog::InsertChosenName()
{
    // LB_GETCURSEL answers -1 when no line is selected, which the range test below turns into
    // doing nothing.
    const int chosen = static_cast<int>(
        platform::SendMessage(GetItem(ValueListEditNames).GetHandle(), platform::LB_GETCURSEL, 0, 0));
    if (!survey || chosen < 0 || chosen >= survey->GetQuestionCount())
        return;
    // The name goes in without its number even when the list shows numbered names, as in the
    // definitions built elsewhere here. The local string keeps the characters alive during
    // SendMessage, and the 1 passed with EM_REPLACESEL makes the insertion undoable.
    const std::string inserted = ("[" + survey->GetQuestion(chosen)->GetName() + "]").GetText();
    (void)platform::SendMessage(GetItem(ValueListEditText).GetHandle(), platform::EM_REPLACESEL, 1,
                                reinterpret_cast<platform::LPARAM>(inserted.c_str()));
}

void DBaseListEditDialog::OnOK()
{
    // The definition is a reference to the caller's string and is written only here, so leaving
    // without OK keeps the old text. The control is read before the base class closes the dialog.
    definition = GetItemText(ValueListEditText).EscapeCaret();
    Dialog::OnOK();
}

// The list.

DBaseListDialog::DBaseListDialog(Study& study, Sheet& sheet, Object* object, bool numbered)
    : Dialog(platform::MAKEINTRESOURCE(32802)), samples(std::make_unique<Samples>()),
      controls(std::make_unique<DBaseListControls>(study, numbered, [this](Samples& list) {
          // The callback reads the samples when it is called, not when it is created, so it sees
          // those collected further down. The header declares samples before controls, which makes
          // them exist first and be destroyed last.
          for (Sample* sample : *samples)
              list.Add(sample);
      }))
{
    ObjectList found;
    if (object)
        found.push_back(object);
    else
        (void)sheet.FindObjects(ValueListObjectKinds, sheet.FindFirstObject(0, true, true) != nullptr, true, found);
    // Exactly one object gives the list its own samples and font. With none or several, the
    // sheet's profiles select the observations and the font stays as it is.
    if (found.size() == 1)
    {
        ValueListCollectSamples(*found.front(), *samples);
        const FontDescription font = ValueListObjectFont(*found.front());
        if (!font.face.IsEmpty())
            controls->SetListFont(font.face, font.size > 0 ? font.size : 8);
    }
    else
        sheet.GetProfiles(*samples);
    String& definition = controls->definition;
    if (Survey* survey = study.GetSurvey())
    {
        // Questions drive the outer loop, so the definition follows the survey order whatever the
        // order of the objects. Objects using Q3 and then Q1 give "[Q1] ; [Q3]".
        for (int i = 0; i < survey->GetQuestionCount(); ++i)
        {
            const Question& question = *survey->GetQuestion(i);
            for (const Object* candidate : found)
                if (candidate->UsesQuestion(question))
                {
                    if (!definition.IsEmpty())
                        definition += " ; ";
                    definition += "[" + question.GetName() + "]";
                    // One object using the question is enough; going on would repeat it for each
                    // further object.
                    break;
                }
        }
        // A question object may match no question of the survey; the first question then keeps the
        // list from starting empty.
        if (definition.IsEmpty() && !found.empty() && found.front()->GetKind() == ValueListQuestionKind &&
            survey->GetQuestionCount() > 0)
            definition = "[" + survey->GetQuestion(0)->GetName() + "]";
    }
    // The lambdas capture the controls object itself through this reference, not the local name,
    // so they stay valid after the constructor returns.
    DBaseListControls& list = *controls;
    MapControl(DBaseListControls::Definitions, platform::CBN_EDITCHANGE, [&list] { list.TakeTypedDefinition(); });
    MapControl(DBaseListControls::Definitions, platform::CBN_SELCHANGE, [&list] { list.TakeChosenDefinition(); });
    MapControl(DBaseListControls::Sort, platform::CBN_SELCHANGE, [&list] { list.Rebuild(); });
    MapControl(DBaseListControls::Order, platform::CBN_SELCHANGE, [&list] { list.Rebuild(); });
    MapCommand(DBaseListControls::Build, [&list] { list.Rebuild(); });
    MapCommand(DBaseListControls::Edit, [&list] { list.EditDefinition(); });
    MapCommand(DBaseListControls::Save, [&list] { list.SaveDefinition(); });
    MapCommand(DBaseListControls::Remove, [&list] { list.RemoveDefinition(); });
    MapCommand(ValueListPageMenu, [this] { ShowPageMenu(); });
}

// Defined here because unique_ptr needs the complete Samples type to delete it, and the header
// only declares its name.
DBaseListDialog::~DBaseListDialog() = default;

bool DBaseListDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    controls->Start(*this);
    return true;
}

platform::LRESULT DBaseListDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    // Only a timer that the controls claim as theirs ends here; other timers go on to the base
    // class.
    if (message == platform::WM_TIMER && controls->OnTimer(wParam))
        return 0;
    return Dialog::WindowProc(message, wParam, lParam);
}

void DBaseListDialog::ShowPageMenu()
{
    const platform::HMENU menu = platform::CreatePopupMenu();
    (void)platform::AppendMenu(menu, platform::MF_STRING, ValueListPageSave, InterfaceText("Enregistrer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING | (controls->GetBrowser() ? 0u : platform::MF_GRAYED),
                               ValueListPagePrint, InterfaceText("Imprimer...").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, ValueListPageCopy, InterfaceText("Copier").GetText());
    (void)platform::AppendMenu(menu, platform::MF_STRING, ValueListPageOutside,
                               InterfaceText("Ouvrir dans le navigateur").GetText());
    platform::Rect button;
    (void)platform::GetWindowRect(GetItem(ValueListPageMenu).GetHandle(), &button);
    // TPM_RETURNCMD makes the call return the chosen command instead of sending it to the window.
    // Dismissing the menu returns 0, which matches no branch below.
    const int chosen = platform::TrackPopupMenu(menu, platform::TPM_RETURNCMD | platform::TPM_NONOTIFY, button.left,
                                                button.bottom, 0, Window::GetHandle(), nullptr);
    (void)platform::DestroyMenu(menu);
    if (chosen == ValueListPageSave)
        controls->SavePage();
    else if (chosen == ValueListPagePrint)
        controls->PrintPage();
    else if (chosen == ValueListPageCopy)
        controls->CopyPage();
    else if (chosen == ValueListPageOutside)
        controls->OpenPageOutside();
}

namespace
{

class StudyViewValueList : public ViewValueList
{
public:
    void Show(Sheet& sheet, Object* object) override
    {
        Study* study = sheet.GetStudy();
        if (!study)
            return;
        DBaseListDialog dialog(*study, sheet, object, NumberedQuestionNames());
        (void)dialog.DoModal(nullptr);
    }
};

} // namespace

void InstallValueListDialog()
{
    // The service is given a pointer to this object, so it is static to outlive the call.
    static StudyViewValueList list;
    Service<ViewValueList>::Install(&list);
}
