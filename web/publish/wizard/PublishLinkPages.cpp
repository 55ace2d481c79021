/*
 * Runs two wizard pages: one sets what a respondent gets after saving, the other edits the study's
 * shortcuts. The link page fills its controls from the study when it opens and writes them back on
 * Next, while ShowActionControls keeps only the chosen kind's controls visible. The shortcuts page
 * works on its own names and links, two lists paired by index that must grow and shrink together.
 * Refill and ShowChoice carry the lists into the boxes, OnChoiceChanged and OnNameEdited carry the
 * boxes into the lists, and the study receives both lists on Next.
 */
#include "web/publish/wizard/PublishLinkPages.h"

#include "core/Service.h"
#include "platform/win/Messages.h"
#include "sheets/Sheet.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "study/StudyServices.h"
#include "study/StudyShellValues.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"
#include "html/Mail.h"
#include "html/UrlText.h"
#include "web/publish/Publisher.h"
#include "web/publish/wizard/PublishMailsDialog.h"
#include "web/publish/wizard/ShortcutLinks.h"
#include "web/study/QueryContext.h"
#include "web/study/QueryLinks.h"
#include "web/study/ParameterReaders.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Both defaults are shown when the study's own text is empty and are turned back into an empty
// text on Next, so a study left on the default stores nothing.
constexpr char LinkPageDefaultButton[] = "Envoyer";
constexpr char LinkPageDefaultConfirm[] = "Les réponses sont enregistrées.";

// The controls of each after-save kind (0 confirm ... 5 script).
std::vector<int> LinkPageKindControls(int kind)
{
    using P = PublishLinkPage;
    switch (kind)
    {
    case 0:
        return {P::MessageLabel, P::MessageEdit,    P::RecallCheck, P::LinkTextLabel, P::LinkTextEdit,
                P::OfferLinkCheck, P::UrlLabel,      P::UrlEdit,     P::AbsoluteNote,  P::ModifyKeyCheck};
    case 1: return {P::ThanksEdit, P::ThanksNote};
    case 2: return {P::FileLabel, P::FileEdit, P::FileBrowse};
    case 4: return {P::FormLabel, P::FormCombo, P::HtmlCheck};
    // Kinds 3 and 5 both need only an address.
    default: return {P::UrlLabel, P::UrlEdit};
    }
}

// Must hold every control named in LinkPageKindControls: one left out here would stay visible
// after another kind is chosen.
constexpr int LinkPageAllControls[] = {
    PublishLinkPage::MessageLabel, PublishLinkPage::MessageEdit,  PublishLinkPage::RecallCheck,
    PublishLinkPage::LinkTextLabel, PublishLinkPage::LinkTextEdit, PublishLinkPage::OfferLinkCheck,
    PublishLinkPage::UrlLabel,     PublishLinkPage::UrlEdit,      PublishLinkPage::AbsoluteNote,
    PublishLinkPage::ModifyKeyCheck, PublishLinkPage::ThanksEdit, PublishLinkPage::ThanksNote,
    PublishLinkPage::FileLabel,    PublishLinkPage::FileEdit,     PublishLinkPage::FileBrowse,
    PublishLinkPage::FormLabel,    PublishLinkPage::FormCombo,    PublishLinkPage::HtmlCheck};

// Lists the sheets of kind 5 in the study's order. For kind 4 the study stores a position in this
// list, counted from 1, so the filter and the order decide which form an existing study points to.
Strings LinkPageFormNames(const Study& study)
{
    Strings names;
    if (study.sheets)
        for (int i = 0; i < study.sheets->GetCount(); ++i)
            if (const Sheet* sheet = study.sheets->GetAt(i); sheet != nullptr && sheet->kind == 5)
                names.AddString(study.sheets->GetName(sheet));
    return names;
}

} // namespace

PublishLinkPage::PublishLinkPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_LINK", wizard)
{
    MapControl(ActionCombo, platform::CBN_SELCHANGE, [this] { ShowActionControls(); });
    MapCommand(OfferLinkCheck, [this] { ShowActionControls(); });
    MapCommand(FileBrowse, [this] { OnBrowse(); });
    MapCommand(MailCheck, [this] { EnableItem(MailButton, IsItemChecked(MailCheck)); });
    // The mails are changed in the study itself, without waiting for Next. The check box is then
    // set from the new count, because OnWizardNext removes the mails when it is not ticked.
    MapCommand(MailButton, [this] {
        if (Study* study = this->wizard.GetContext().study)
        {
            if (PublishMailsEditor* editor = Service<PublishMailsEditor>::Find())
            {
                if (editor->EditMails(*study, Window::GetHandle()))
                    CheckItem(MailCheck, study->mails.GetCount() > 0);
                // Leaves even when the editor reports no change, so that the wizard's own dialog
                // does not open after it.
                return;
            }
            PublishMailsDialog dialog(*study);
            if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
                CheckItem(MailCheck, study->mails.GetCount() > 0);
        }
    });
}

// The combo's order is not the order of the kinds: entry 2 gives kind 4 and entry 4 gives kind 2.
// Without a valid selection the thank-you message, kind 1, is assumed.
int PublishLinkPage::ChosenKind() const
{
    const int index = GetComboSelection(ActionCombo);
    return index >= 0 && index < 6 ? ActionKinds[index] : 1;
}

bool PublishLinkPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    Strings actions;
    // The order must stay that of ActionKinds, which gives the kind of each entry by its position.
    for (const char* name : {"Confirmer l'enregistrement", "Message de remerciement", "Renvoyer un autre formulaire",
                             "Activer un lien", "Montrer une page", "Exécuter un script"})
        actions.Add(Literal(name).GetText());
    FillComboBox(GetItem(ActionCombo).GetHandle(), actions);
    Study* study = wizard.GetContext().study;
    if (!study)
        return result;
    const Strings forms = LinkPageFormNames(*study);
    FillComboBox(GetItem(FormCombo).GetHandle(), forms);
    SetItemText(SendButtonEdit, study->saveButtonText.IsEmpty() ? Literal(LinkPageDefaultButton) : study->saveButtonText);
    // Kind 6 has no entry of its own and is shown as the script entry.
    const int kind = study->afterSaveType == 6 ? 5 : study->afterSaveType;
    // Entry 1, the thank-you message, stays selected when the study's kind matches none of the
    // six.
    int index = 1;
    for (int i = 0; i < 6; ++i)
        if (ActionKinds[i] == kind)
            index = i;
    SetComboSelection(ActionCombo, index);
    SetItemText(MessageEdit, study->confirmText.IsEmpty() ? Literal(LinkPageDefaultConfirm) : study->confirmText);
    // The meaning of afterSaveParam1 and afterSaveParam2 depends on the kind: recall flag and link
    // text for 0, a file in the second for 2, form number and format for 4. Each box therefore
    // takes its value only when the study has the matching kind.
    CheckItem(RecallCheck, kind == 0 && study->afterSaveParam1 == 1);
    SetItemText(LinkTextEdit, kind == 0 ? study->afterSaveParam2 : String());
    // No separate flag says that a link is offered: for kind 0 an address that is not empty means
    // it is.
    CheckItem(OfferLinkCheck, kind == 0 && !study->afterSaveUrl.IsEmpty());
    SetItemText(UrlEdit, study->afterSaveUrl);
    CheckItem(ModifyKeyCheck, study->showKey != 0);
    SetItemText(ThanksEdit, GetLanguageText(study->messages, study->GetSurvey()));
    SetItemText(FileEdit, kind == 2 ? study->afterSaveParam2 : String());
    // The form number counts from 1, so 3 selects entry 2. Zero, a negative number or one past the
    // last form selects the first entry.
    SetComboSelection(FormCombo, kind == 4 && study->afterSaveParam1 > 0 && study->afterSaveParam1 <= forms.GetCount()
                                     ? study->afterSaveParam1 - 1 : 0);
    CheckItem(HtmlCheck, kind == 4 && study->afterSaveParam2 == "html");
    CheckItem(MailCheck, study->mails.GetCount() > 0);
    EnableItem(MailButton, study->mails.GetCount() > 0);
    return result;
}

bool PublishLinkPage::OnSetActive()
{
    // Done at each activation and not just once, since ModifyKeyCheck depends on the publisher's
    // control variables, which can differ from one visit to the next.
    ShowActionControls();
    SetButtons(true, true, false);
    return true;
}

void PublishLinkPage::ShowActionControls()
{
    // Hiding has to come first because kinds share controls: UrlEdit belongs to 0, 3 and 5, and
    // would vanish again if the others were hidden afterwards.
    for (int id : LinkPageAllControls)
        ShowItem(id, false);
    const int kind = ChosenKind();
    for (int id : LinkPageKindControls(kind))
        ShowItem(id, true);
    if (kind == 0)
    {
        // Under kind 0 the address can be typed only while the link is offered. The other kinds
        // enable the box again below, as it may have been left disabled here.
        const bool link = IsItemChecked(OfferLinkCheck);
        EnableItem(UrlEdit, link);
        EnableItem(AbsoluteNote, link);
        // The modification key needs the key control variable.
        EnableItem(ModifyKeyCheck, GetPublisher().controlVariables[0] != 0);
    }
    else
        EnableItem(UrlEdit, true);
}

void PublishLinkPage::OnBrowse()
{
    FileChooser* chooser = Service<FileChooser>::Find(); // none on a run without a desktop: nothing to ask
    Study* study = wizard.GetContext().study;
    if (!chooser || !study)
        return;
    FileQuestion question;
    question.title = "Ouvrir une page HTML";
    question.filter = "Fichiers HTML (*.htm;*.html)|*.htm;*.html|Tous fichiers (*.*)|*.*||";
    question.fileMustExist = true;
    question.initialFolder = File(String(study->path.GetDirectory()) + "/Internet");
    File chosen;
    if (chooser->Choose(question, &chosen))
        SetItemText(FileEdit, chosen);
}

// Besides the button's text, the kind and the mails, only the fields the chosen kind uses are
// written; those of the other kinds keep their values in the study.
int PublishLinkPage::OnWizardNext()
{
    Study* study = wizard.GetContext().study;
    if (!study)
        return 0;
    const String button = GetItemText(SendButtonEdit);
    study->saveButtonText = button == Literal(LinkPageDefaultButton) ? String() : button;
    const int kind = ChosenKind();
    // "Exécuter un script" keeps the posting form a study already had.
    study->afterSaveType = kind == 5 && study->afterSaveType == 6 ? 6 : kind;
    switch (kind)
    {
    case 0:
    {
        const String message = GetItemText(MessageEdit);
        study->confirmText = message == Literal(LinkPageDefaultConfirm) ? String() : message;
        // Unticked is stored as -1, not 0; OnInitDialog ticks the box for 1 alone.
        study->afterSaveParam1 = IsItemChecked(RecallCheck) ? 1 : -1;
        study->afterSaveParam2 = GetItemText(LinkTextEdit);
        // An address left in the box must not be stored when the offer is unticked, or the link
        // would count as offered the next time the page opens.
        study->afterSaveUrl = IsItemChecked(OfferLinkCheck) ? GetItemText(UrlEdit) : String();
        // The key variable is tested again because a disabled box can still be ticked.
        study->showKey = IsItemChecked(ModifyKeyCheck) && GetPublisher().controlVariables[0] != 0 ? 1 : 0;
        break;
    }
    case 1: SetLanguageText(study->messages, GetItemText(ThanksEdit)); break;
    case 2: study->afterSaveParam2 = GetItemText(FileEdit); break;
    case 4:
        // Back to counting from 1: entry 2 is stored as 3. A selection of -1 gives 0, which
        // OnInitDialog shows as the first form.
        study->afterSaveParam1 = GetComboSelection(FormCombo) + 1;
        study->afterSaveParam2 = IsItemChecked(HtmlCheck) ? "html" : "images";
        break;
    default: study->afterSaveUrl = GetItemText(UrlEdit); break;
    }
    if (!IsItemChecked(MailCheck))
    {
        // Conditions are matched to mails by index, so both lists are emptied together.
        study->mails.RemoveAll();
        study->mailConditions.RemoveAll();
    }
    return 0;
}

String MakeShortcutName(const Strings& names, const String& base)
{
    String name = base;
    // Each try starts again from base: with page and page1 taken, the third try is page2, not
    // page12.
    for (int n = 1; names.IndexOf(name, false) >= 0; ++n)
        name = base + std::to_string(n).c_str();
    return name;
}

PublishPagesPage::PublishPagesPage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_PAGES", wizard)
{
    // Only a new action replaces the element by the first of its list; the other boxes pass false
    // and keep the element selected.
    MapControl(ActionCombo, platform::CBN_SELCHANGE, [this] { OnChoiceChanged(true); });
    MapControl(FormatCombo, platform::CBN_SELCHANGE, [this] { OnChoiceChanged(false); });
    MapControl(ElementCombo, platform::CBN_SELCHANGE, [this] { OnChoiceChanged(false); });
    MapCommand(ModifyCheck, [this] { OnChoiceChanged(false); });
    MapCommand(EditButton, [this] { OnEditElement(); });
    MapCommand(AddButton, [this] { OnAdd(); });
    MapCommand(RemoveButton, [this] { OnRemove(); });
    MapControl(ShortcutList, platform::LBN_SELCHANGE, [this] { OnSelect(); });
    // Refill writes into this box too, which raises the same notice; filling tells those writes
    // from the user's typing.
    MapControl(NameEdit, platform::EN_CHANGE, [this] {
        if (!filling)
            OnNameEdited();
    });
}

bool PublishPagesPage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    if (Study* study = wizard.GetContext().study)
    {
        names.Assign(study->pages);
        links.Assign(study->requests);
        // Gives each name a link, as one index serves both lists: three names with one link get
        // two empty links.
        while (links.GetCount() < names.GetCount())
            links.Add("");
        CheckItem(AutomaticCheck, study->autoShortcuts != 0);
    }
    Strings actions;
    // The position of an entry is the action's value: ShowChoice selects choice.action and
    // OnChoiceChanged reads it back. The format box works the same way, so neither order can
    // change alone.
    for (const char* action : {"Saisir une réponse", "Consulter les réponses", "Modifier une réponse",
                               "Afficher une vue", "Afficher une table"})
        actions.AddString(Literal(action));
    FillComboBox(GetItem(ActionCombo).GetHandle(), actions);
    Strings formats;
    formats.AddString(Literal("Pages HTML"));
    formats.AddString(Literal("Applet JAVA"));
    FillComboBox(GetItem(FormatCombo).GetHandle(), formats);
    Refill(names.GetCount() > 0 ? 0 : -1);
    return result;
}

void PublishPagesPage::Refill(int selection)
{
    // Stays set until ShowChoice is done, so that the notices raised by filling the boxes are not
    // taken for edits and written back into the lists.
    filling = true;
    FillListBox(GetItem(ShortcutList).GetHandle(), names);
    SetListSelection(ShortcutList, selection);
    SetItemText(NameEdit, selection >= 0 && selection < names.GetCount() ? names.GetAt(selection) : String());
    EnableItem(RemoveButton, selection >= 0);
    EnableItem(NameEdit, selection >= 0);
    ShowChoice(selection);
    filling = false;
}

Strings PublishPagesPage::ElementNames(int action) const
{
    // OnChoiceChanged and OnEditElement build this list again and index it with the box's
    // selection, so the same action must give the same order each time.
    Strings elements;
    const Study* study = wizard.GetContext().study;
    if (action == ShortcutChoice::Table)
    {
        // A link stores the position in this list, not the label: "Résumé" is 3. Moving an entry
        // would change the table that existing links open.
        for (const char* table : {"Variables", "Observations", "Fiche", "Résumé", "Liste structurée"})
            elements.AddString(Literal(table));
        return elements;
    }
    if (study == nullptr || !study->sheets)
        return elements;
    for (int i = 0; i < study->sheets->GetCount(); ++i)
    {
        const Sheet* sheet = study->sheets->GetAt(i);
        const bool form = sheet->kind == 5;
        // Views are the sheets IsForm refuses, while the other actions list the sheets of kind 5.
        // An action of -1 also gets the forms, but ShowChoice disables the box then.
        if (action == ShortcutChoice::Results ? !study->sheets->IsForm(sheet) : form)
            elements.AddString(study->sheets->GetName(sheet));
    }
    return elements;
}

void PublishPagesPage::FillElements(int action, const String& element)
{
    const char* label = action == ShortcutChoice::Results ? "Vue :"
                        : action == ShortcutChoice::Table ? "Table :"
                                                          : "Formulaire :";
    SetItemText(ElementLabel, Literal(label));
    const Strings elements = ElementNames(action);
    FillComboBox(GetItem(ElementCombo).GetHandle(), elements);
    // A table is held as a number and a sheet as a name: "3" selects the fourth table, and an
    // empty text the first. A sheet name that is no longer in the list leaves -1, so nothing is
    // selected.
    int index = -1;
    if (action == ShortcutChoice::Table)
        index = element.IsEmpty() ? 0 : std::atoi(element.GetText());
    else
        for (int i = 0; i < elements.GetCount() && index < 0; ++i)
            if (elements.GetAt(i).Equals(element, false))
                index = i;
    // The number in a link may lie outside the list; 7, with five tables, selects nothing.
    SetComboSelection(ElementCombo, index >= 0 && index < elements.GetCount() ? index : -1);
}

void PublishPagesPage::ShowChoice(int selection)
{
    const bool chosen = selection >= 0 && selection < links.GetCount();
    // The choice is read from the link's text each time; the page keeps no other record of it.
    const ShortcutChoice choice = chosen ? ReadShortcutLink(links.GetAt(selection)) : ShortcutChoice();
    SetComboSelection(ActionCombo, choice.action);
    SetComboSelection(FormatCombo, choice.action >= 0 ? choice.format : -1);
    CheckItem(ModifyCheck, choice.modify);
    FillElements(choice.action, choice.element);
    for (int id : {int(ActionCombo), int(FormatCombo)})
        EnableItem(id, chosen);
    EnableItem(ModifyCheck, chosen && (choice.action == ShortcutChoice::Consult || choice.action == ShortcutChoice::Table));
    EnableItem(ElementCombo, chosen && choice.action >= 0);
    // Has to follow FillElements, which sets the selection tested here. A table has no sheet to
    // open, so its button stays disabled.
    EnableItem(EditButton, chosen && choice.action >= 0 && choice.action != ShortcutChoice::Table &&
                               GetComboSelection(ElementCombo) >= 0);
}

void PublishPagesPage::OnChoiceChanged(bool actionChanged)
{
    const int selected = GetListSelection(ShortcutList);
    // Notices raised while the page fills its own boxes are dropped; acting on them would
    // overwrite the link with a half-filled choice.
    if (filling || selected < 0 || selected >= links.GetCount())
        return;
    ShortcutChoice choice;
    choice.action = GetComboSelection(ActionCombo);
    // The format box has no selection while the link has no action, so the first action chosen for
    // an empty link starts with format 0.
    choice.format = std::max(GetComboSelection(FormatCombo), 0);
    choice.modify = IsItemChecked(ModifyCheck);
    if (actionChanged)
    {
        // Another kind of element: the first of the new kind.
        const Strings elements = ElementNames(choice.action);
        // The first table is written as its number, "0"; a sheet is written by its name, or left
        // empty when the study has none of that kind.
        choice.element = choice.action == ShortcutChoice::Table ? String("0")
                         : elements.GetCount() > 0              ? elements.GetAt(0)
                                                                : String();
    }
    else
    {
        // With nothing selected, a table falls back to number 0 while a sheet's element stays
        // empty.
        const int element = GetComboSelection(ElementCombo);
        if (choice.action == ShortcutChoice::Table)
            choice.element = String(std::to_string(std::max(element, 0)).c_str());
        else if (element >= 0)
            choice.element = ElementNames(choice.action).GetAt(element);
    }
    *links[selected] = MakeShortcutLink(choice, links.GetAt(selected));
    // The link just made is read back into the boxes, so they show what it really holds and are
    // enabled to suit the new action.
    filling = true;
    ShowChoice(selected);
    filling = false;
}

void PublishPagesPage::OnEditElement()
{
    Study* study = wizard.GetContext().study;
    const int action = GetComboSelection(ActionCombo);
    const int element = GetComboSelection(ElementCombo);
    if (study == nullptr || !study->sheets || element < 0 || action < 0 || action == ShortcutChoice::Table)
        return;
    // The selection is only a position, so it is turned into a name through the same list that
    // filled the box, and the sheet is looked up by that name.
    Sheet* sheet = study->sheets->FindByName(ElementNames(action).GetAt(element));
    // A run without the desktop has no sheet windows to open.
    if (StudyShellValues* shell = Service<StudyShellValues>::Find(); shell != nullptr && sheet != nullptr)
        shell->ShowSheet(*study, *sheet);
}

void PublishPagesPage::OnAdd()
{
    const String name = MakeShortcutName(names, Literal("page"));
    QueryContext context;
    LinkSettings settings;
    // The settings hold only a pointer, so context must live until InputLink has returned.
    settings.context = &context;
    names.AddString(name);
    // Added along with the name and before Refill, which expects both at the same index.
    links.Add(InputLink(settings, AnswerHtml, std::string(), true, std::string()).c_str());
    Refill(names.GetCount() - 1);
    // The new name is focused with its whole text selected, so that typing replaces it.
    FocusItem(NameEdit);
    (void)platform::SendMessage(GetItem(NameEdit).GetHandle(), platform::EM_SETSEL, 0, -1);
}

void PublishPagesPage::OnRemove()
{
    const int selected = GetListSelection(ShortcutList);
    if (selected < 0 || selected >= names.GetCount())
        return;
    names.RemoveAndDelete(selected);
    links.RemoveAndDelete(selected);
    // The following shortcut moves into the freed index and is selected. Removing index 2 of 3
    // selects 1, and removing the only one gives -1, which clears and disables the boxes.
    Refill(selected < names.GetCount() ? selected : names.GetCount() - 1);
}

// The selection is read before Refill rebuilds the list box.
void PublishPagesPage::OnSelect() { Refill(GetListSelection(ShortcutList)); }

void PublishPagesPage::OnNameEdited()
{
    const int selected = GetListSelection(ShortcutList);
    if (selected < 0 || selected >= names.GetCount())
        return;
    // The list keeps the name as MakeUrlName returns it, not as typed. An empty result changes
    // nothing, so clearing the box to type another name does not lose the old one.
    const String name = MakeUrlName(GetItemText(NameEdit));
    if (name.IsEmpty() || name == names.GetAt(selected))
        return;
    // Refill sets the box's text again, which moves the caret. The selection is saved before and
    // restored after, so typing can go on in the middle of a name.
    platform::DWORD start = 0, end = 0;
    (void)platform::SendMessage(GetItem(NameEdit).GetHandle(), platform::EM_GETSEL,
                                reinterpret_cast<platform::WPARAM>(&start), reinterpret_cast<platform::LPARAM>(&end));
    *names[selected] = name;
    Refill(selected);
    (void)platform::SendMessage(GetItem(NameEdit).GetHandle(), platform::EM_SETSEL, start, end);
}

int PublishPagesPage::OnWizardNext()
{
    if (Study* study = wizard.GetContext().study)
    {
        // The names and the links are handed over together, since the study pairs them by index as
        // well.
        study->pages.Assign(names);
        study->requests.Assign(links);
        study->autoShortcuts = IsItemChecked(AutomaticCheck) ? 1 : 0;
    }
    return 0;
}
