/*
 * Sets the look of the published pages: the host page, the theme and, for a local copy, the kind
 * and number of pages. Opening loads the study and the publisher into the controls, and
 * UpdateControls follows the check boxes and controls the Next button. A predefined theme has no
 * edit of its own, so its name lives in predefinedTheme between the picker and Next. Next writes
 * the study's model and skin, then settles the publisher's presentation, from the radios for a
 * local copy or from the study's entry request for the web.
 */
#include "web/publish/wizard/PublishStylePage.h"

#include "core/Service.h"
#include "shell/settings/Setup.h"
#include "core/text/Variant.h"
#include "study/Study.h"
#include "study/online/StudyQueryCommands.h"
#include "ui/sys/FileQuestions.h"
#include "ui/window/ControlFunctions.h"
#include "web/publish/Publisher.h"
#include "web/publish/wizard/PublishThemeDialog.h"

// Splits at '&' and compares whole parameters: "?a=1&format=java" gives 2, while "format=javax"
// gives 1, as does an empty request.
int PresentationOfRequest(const String& request)
{
    StringTokens parameters(request.GetText(), '&');
    for (int i = 0; i < parameters.GetCount(); ++i)
    {
        String parameter = parameters.GetAt(i);
        // The first parameter may still carry the '?' of the query, which would make
        // "?format=java" fail the comparison.
        if (parameter.Left(1) == "?")
            parameter = parameter.MidToEnd(1);
        if (parameter.Equals("format=java", false))
            return 2;
    }
    return 1;
}

PublishStylePage::PublishStylePage(PublishWizard& wizard) : PublishPage("IDD_PUBLISH_STYLE", wizard)
{
    MapCommand(HostPageCheck, [this] { UpdateControls(); });
    MapCommand(ThemeCheck, [this] { UpdateControls(); });
    MapCommand(HostPageBrowse, [this] { OnBrowse(); });
    MapCommand(ThemeButton, [this] { OnChooseTheme(); });
    MapControl(HostPageEdit, platform::EN_CHANGE, [this] { UpdateControls(); });
    MapControl(ThemeCombo, platform::CBN_SELCHANGE, [this] { UpdateControls(); });
}

bool PublishStylePage::OnInitDialog()
{
    const bool result = PublishPage::OnInitDialog();
    Study* study = wizard.GetContext().study;
    const String model = study ? study->model : String();
    const String skin = study ? study->skin : String();
    // An empty model or skin in the study means none is used, so each check box is derived from
    // its text and no separate flag is stored.
    CheckItem(HostPageCheck, !model.IsEmpty());
    SetItemText(HostPageEdit, model);
    Strings themes;
    themes.Add(Literal("Prédéfini").GetText());
    themes.Add(Literal("Personnalisé").GetText());
    FillComboBox(GetItem(ThemeCombo).GetHandle(), themes);
    // A theme given as a path is a custom one; a bare name is predefined.
    const bool custom = skin.FindChar('/') >= 0 || skin.FindChar('\\') >= 0;
    CheckItem(ThemeCheck, !skin.IsEmpty());
    SetComboSelection(ThemeCombo, custom ? 1 : 0);
    SetItemText(CustomThemeEdit, custom ? skin : String());
    // One stored string feeds two places: a path such as "themes/blue" goes to the custom edit, a
    // bare "blue" to predefinedTheme. The other one is left empty.
    predefinedTheme = custom ? String() : skin;
    Publisher& publisher = GetPublisher();
    CheckRadio(HtmlRadio, AppletRadio, publisher.presentation == 2 ? AppletRadio : HtmlRadio);
    CheckRadio(OnePageRadio, SeveralPagesRadio, publisher.severalPages ? SeveralPagesRadio : OnePageRadio);
    // 15 and 16 are dialog ids without a name in the enum; they are shown and hidden with the
    // radios. The web wizard hides them all, since these choices are read just for a local copy.
    for (int id : {int(HtmlRadio), int(AppletRadio), int(OnePageRadio), int(SeveralPagesRadio), 15, 16})
        ShowItem(id, publisher.local);
    // Forms are not spread over several pages; OnWizardNext enforces the same rule when it stores
    // the choice.
    EnableItem(OnePageRadio, !publisher.forms);
    EnableItem(SeveralPagesRadio, !publisher.forms);
    return result;
}

bool PublishStylePage::OnSetActive()
{
    UpdateControls();
    return true;
}

void PublishStylePage::UpdateControls()
{
    const bool hostPage = IsItemChecked(HostPageCheck);
    EnableItem(HostPageEdit, hostPage);
    EnableItem(HostPageBrowse, hostPage);
    const bool theme = IsItemChecked(ThemeCheck);
    EnableItem(ThemeCombo, theme);
    // The custom edit and the picker button exclude each other: index 1 shows the edit, index 0
    // enables the button.
    ShowItem(CustomThemeEdit, theme && GetComboSelection(ThemeCombo) == 1);
    EnableItem(ThemeButton, theme && GetComboSelection(ThemeCombo) == 0);
    // Back is off when this is the wizard's first page, as it is for a local copy. A checked host
    // page with no path blocks Next, because the study would otherwise store an empty model, which
    // reads as no host page.
    SetButtons(wizard.GetActiveIndex() > 0, !hostPage || !GetItemText(HostPageEdit).IsEmpty(), false);
}

void PublishStylePage::OnBrowse()
{
    FileChooser* chooser = Service<FileChooser>::Find(); // none on a run without a desktop: nothing to ask
    if (!chooser)
        return;
    FileQuestion question;
    question.title = "Ouvrir une page HTML";
    question.filter = "Fichiers HTML (*.htm;*.html)|*.htm;*.html|Tous fichiers (*.*)|*.*||";
    question.fileMustExist = true;
    const String current = GetItemText(HostPageEdit);
    // Starts in the folder of the page already named, or in the models folder under the data
    // folder when the edit is empty.
    question.initialFolder = current.IsEmpty() ? File(GetSetup().GetDataFolder() + "/ModelesInternet")
                                               : File(File(current).GetDirectory());
    File chosen;
    if (chooser->Choose(question, &chosen))
        SetItemText(HostPageEdit, chosen);
}

void PublishStylePage::OnChooseTheme()
{
    // The picker holds a reference to this copy: it selects that theme at opening and writes the
    // chosen name into it on OK. On cancel predefinedTheme keeps its value.
    String chosen = predefinedTheme;
    PublishThemeDialog dialog(GetSetup(), chosen);
    if (dialog.DoModal(Window::GetHandle()) == platform::IDOK)
        predefinedTheme = chosen;
}

// The study may be absent, and then its part is passed over. The publisher's presentation is
// settled either way for a local copy; for the web it needs a study that has an entry request.
int PublishStylePage::OnWizardNext()
{
    Publisher& publisher = GetPublisher();
    if (Study* study = wizard.GetContext().study)
    {
        study->model = IsItemChecked(HostPageCheck) ? GetItemText(HostPageEdit) : String();
        String skin;
        if (IsItemChecked(ThemeCheck))
        {
            const File custom(GetItemText(CustomThemeEdit));
            // A custom theme that does not exist is stored as no theme.
            skin = GetComboSelection(ThemeCombo) == 1 ? (custom.Exists() ? String(custom) : String()) : predefinedTheme;
        }
        study->skin = skin;
    }
    // A web publication presents the forms as the study's published entry
    // request asks.
    if (Study* study = wizard.GetContext().study; study && !publisher.local)
        if (const String* request = study->FindRequest(StudyQueryInput, Variant()))
            publisher.presentation = PresentationOfRequest(*request);
    if (publisher.local)
    {
        publisher.presentation = IsItemChecked(AppletRadio) ? 2 : 1;
        // Forms force a single page whatever the radio says, since it may hold a value loaded
        // before it was disabled.
        publisher.severalPages = publisher.forms ? false : IsItemChecked(SeveralPagesRadio);
    }
    // The simplified web wizard jumps to the server page, over the variables, security, link and
    // pages steps. A local copy goes on to the next page in order.
    return !publisher.local && wizard.IsSimplified() ? wizard.PageCode(PublishPageId::Server) : 0;
}
