/*
 * Runs a batch of scanned questionnaire pages from reading to acceptance or refusal. ReadPages
 * drives the page reader, whose callback rebuilds the page list; SelectPage then shows the chosen
 * page's record, reloads its image into the engine and marks the questions named in its
 * diagnostics. The engine holds one page image shared by the overlay and the image view, so it
 * must be loaded before either is used. The pages belong to the reader, and currentPage is only an
 * index into them, brought up to date through RefreshPageList after each change.
 */
#include "forms/dialogs/scanner/FormScannerDialog.h"

#include "core/io/FileSystem.h"
#include "core/text/NumberText.h"
#include "forms/dialogs/scanner/ScannerImageDialog.h"
#include "forms/question/InputObject.h"
#include "forms/scanner/ScannerDialog.h"
#include "forms/scanner/ScannerJournalDialog.h"
#include "forms/scanner/ScannerMessagesDialog.h"
#include "forms/scanner/ScannerModels.h"
#include "forms/scanner/ScannerModifyDialogs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/image/Bitmap.h"
#include "platform/sys/SystemInfo.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/Paint.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "script/study/ScannerLibrary.h"
#include "sheets/Sheet.h"
#include "sheets/ScannerItem.h"
#include "shell/settings/Setup.h"
#include "study/Study.h"
#include "survey/Question.h"
#include "survey/Survey.h"
#include "ui/draw/DC.h"
#include "ui/draw/Images.h"
#include "ui/sys/FileQuestions.h"
#include "ui/texts/Translation.h"
#include "ui/window/ControlFunctions.h"

#include <algorithm>

namespace {

// The identifiers run without a gap from 18 to 28, because PlaceScannerControls walks them as a
// range.
enum FormScannerControl
{
    FormScannerStatus = 18,
    FormScannerPages = 19,
    FormScannerScan = 20,
    FormScannerSettings = 21,
    FormScannerModify = 22,
    FormScannerJournal = 23,
    FormScannerDisplay = 24,
    FormScannerIcon = 25,
    FormScannerInstruction = 26,
    FormScannerDelete = 27,
    FormScannerAccept = 28,
};

// The engine's status picture in control 25.
constexpr unsigned FormScannerStatusIcon = 32987;

// These are also the values a page's colour is compared with: red for a page to look at, magenta
// once it has been shown, blue for one drawn in the normal text colour.
constexpr int FormScannerBlue = 0xFF0000;    // 0xBBGGRR
constexpr int FormScannerRed = 0x0000FF;
constexpr int FormScannerMagenta = 0xFF00FF;

String FormScannerText(const char* text)
{
    String translated = Literal(text);
    (void)TranslateText(translated);
    return translated;
}

int FormScannerAsk(platform::HWND owner, const char* question, unsigned buttons)
{
    return platform::MessageBox(owner, FormScannerText(question).GetText(), "", buttons | platform::MB_ICONQUESTION);
}

// The run's questions: the pre-scanned images and the picker of the image files.
class FormScannerPrompts : public ScannerReadingPrompts
{
public:
    // Keeps a reference to the handle, not its value: the prompts are built in the dialog's
    // constructor, before the window exists, and OnInitDialog fills the handle in later.
    explicit FormScannerPrompts(platform::HWND& owner) : owner(owner) {}
    bool AskUsePrescanned() override
    {
        return FormScannerAsk(owner, "Voulez-vous ouvrir une image pré-numérisée ?", platform::MB_YESNO) ==
               platform::IDYES;
    }
    bool AskViewScanned() override
    {
        return FormScannerAsk(owner, "Voulez-vous visualiser l'image scannée ?", platform::MB_YESNO) == platform::IDYES;
    }
    // The folder works both ways: it is where the chooser opens, and it becomes the directory of
    // the chosen file for the next question. Without a chooser, or after a cancel, it is unchanged
    // and the result is empty.
    String PickImage(String& folder) override
    {
        FileChooser* chooser = Service<FileChooser>::Find();
        if (chooser == nullptr)
            return String();
        FileQuestion question;
        question.title = FormScannerText("Ouvrir une image");
        question.filter = FormScannerText("Fichiers image (*.bmp;*.tif)|*.bmp;*.tif||");
        question.initialFolder = File(folder);
        question.fileMustExist = true;
        File chosen;
        if (!chooser->Choose(question, &chosen))
            return String();
        folder = chosen.GetDirectory();
        return chosen;
    }

private:
    platform::HWND& owner;
};

// One slot for the whole program; the prompts read it each time they ask, so the owner is
// whichever dialog was initialised last.
platform::HWND& FormScannerOwnerSlot()
{
    static platform::HWND owner = nullptr;
    return owner;
}

// Collects the settings into one structure, which OnInitDialog passes to the reader when it
// creates it.
ScannerRunSettings FormScannerRunSettings(const Setup& setup)
{
    ScannerRunSettings s;
    s.dpi = setup.GetIntSetting("Scanner", "Résolution");
    s.twoSided = setup.GetFlagSetting("Scanner", "RectoVerso");
    s.autoConfiguration = setup.GetFlagSetting("Scanner", "AutoConfiguration");
    s.prescanned = setup.GetFlagSetting("Scanner", "ImagesNumérisées");
    s.ignoreBadlyFilled = setup.GetFlagSetting("Scanner", "IgnorerMalRemplies");
    s.stopOnError = setup.GetFlagSetting("Scanner", "ArrêtSurErreur");
    s.low = setup.GetIntSetting("Scanner", "SeuilBas");
    s.high = setup.GetIntSetting("Scanner", "SeuilHaut");
    s.autoRotation = setup.GetIntSetting("Scanner", "AutoRotation");
    s.autoRotationActive = setup.GetFlagSetting("Scanner", "AutoRotationActive");
    s.ocr = setup.GetFlagSetting("Scanner", "OCR");
    s.imageFolder = setup.GetSetting("Scanner", "RépertoireImages");
    s.journal = setup.GetFlagSetting("Scanner", "Journal");
    s.journalFile = setup.FindLanguageFile(String("Journal.txt"));
    s.trace = setup.GetIntSetting("Caere", "Trace");
    s.traceFolder = GetRunTempFolder();
    return s;
}

String FormScannerBaseName(const String& path)
{
    // Either separator may come last, so the greater position wins. With neither, both searches
    // give a negative number and the path is returned whole.
    const int slash = std::max(path.FindLastChar('/'), path.FindLastChar('\\'));
    return slash < 0 ? path : path.MidToEnd(slash + 1);
}

} // namespace

// The answer is static, so agreeing to edit once holds for later dialogs too, until the program
// ends.
bool& FormScannerDialog::EditingConfirmed()
{
    static bool confirmed = false;
    return confirmed;
}

// View 2, the complete page image, turns entry off; ApplyDisplayChoice applies the same rule when
// the view changes.
FormScannerDialog::FormScannerDialog(Sheet& shown, Setup& setup, const ScannerBinding& engine)
    : FormDialog(shown, setup.GetIntSetting("Scanner", "Affichage") != 2, 32820), setup(setup), engine(engine), form(shown),
      displayMode(setup.GetIntSetting("Scanner", "Affichage"))
{
    prompts = std::make_unique<FormScannerPrompts>(FormScannerOwnerSlot());
    // The modifier keys are read at the moment of the click; a negative key state means that the
    // key is down.
    MapCommand(FormScannerScan, [this] {
        ReadPages(platform::GetKeyState(platform::VK_CONTROL) < 0, platform::GetKeyState(platform::VK_SHIFT) < 0);
    });
    MapCommand(FormScannerSettings, [this] { OpenSettings(); });
    MapCommand(FormScannerModify, [this] { OpenModify(); });
    MapCommand(FormScannerJournal, [this] {
        ScannerJournalDialog journal(this->setup, this->setup.FindLanguageFile(String("Journal.txt")));
        (void)journal.DoModal(Window::GetHandle());
    });
    MapCommand(FormScannerDelete, [this] { DeleteObservation(); });
    MapCommand(FormScannerAccept, [this] { Finish(); });
    MapControl(FormScannerPages, platform::LBN_SELCHANGE, [this] { SelectPage(); });
    MapControl(FormScannerDisplay, platform::CBN_SELCHANGE,
               [this] { ApplyDisplayChoice(GetComboSelection(FormScannerDisplay)); });
}

FormScannerDialog::~FormScannerDialog() = default;

bool FormScannerDialog::OnInitDialog()
{
    // The survey is the sheet's, or the one the dialog was given before it opened.
    Survey* survey = GetSurvey();
    // Without a survey the reader is never created, which is why OnOK and OnCancel test it.
    if (survey == nullptr)
    {
        EndDialog(platform::IDCANCEL);
        return true;
    }
    // Created before the base initialisation, because the message handlers of this class use the
    // reader without testing it.
    reader = std::make_unique<ScannerPageReader>(*survey, form, engine, *prompts, FormScannerRunSettings(setup));
    const bool result = FormDialog::OnInitDialog();
    // From here on the prompts have a window to stand on; the engine gets the same handle if it
    // offers the call.
    FormScannerOwnerSlot() = Window::GetHandle();
    if (engine.ScanSetWnd)
        engine.ScanSetWnd(reinterpret_cast<ScanWindow>(Window::GetHandle()));
    PlaceScannerControls();
    SetItemFont(FormScannerInstruction, GetBoldFont());
    // A form number of 0 leaves scanning disabled, and ShowInstruction then asks for the
    // questionnaire to be printed first.
    EnableItem(FormScannerScan, GetSheet().GetScannerFormNumber() != 0);
    AttachIconButton(FormScannerDelete, 32940);
    AttachIconButton(FormScannerAccept, 32957);
    ShowStatusIcon();
    const int icon = engine.ScanGetShowedIcon ? engine.ScanGetShowedIcon() : 0;
    ShowItem(FormScannerIcon, icon == 1 || icon == 3);
    // Selecting nothing brings all controls into the state without a page: no record, the
    // instruction shown, and Accept, Modify, Cancel and Delete disabled.
    RefreshPageList(-1);
    return result;
}

// 27 and 28 follow the right side, 26 the middle; all but 26 go down with a toolbar below.
void FormScannerDialog::PlaceScannerControls()
{
    // With a growth of 200 by 100, control 26 moves by 100 and 50, while 27 and 28 move 200 to the
    // right and, like the others, down by 100 times toolbar.
    const platform::Size growth = GetGrowth();
    for (int id = FormScannerStatus; id <= FormScannerAccept; ++id)
    {
        if (!GetItem(id).GetHandle())
            continue;
        platform::Rect rect = GetItemRect(id);
        if (id == FormScannerInstruction)
            rect.Offset(growth.cx / 2, growth.cy / 2);
        else
        {
            if (id == FormScannerDelete || id == FormScannerAccept)
                rect.Offset(growth.cx, 0);
            rect.Offset(0, toolbar * growth.cy);
        }
        MoveItem(id, rect);
    }
}

// Null when no page is selected or the index is past the end. The result points into the reader's
// list, so copy what is needed from it before changing that list, as DeleteObservation does.
ScannedPage* FormScannerDialog::CurrentPage()
{
    auto& pages = reader->GetPages();
    return currentPage >= 0 && currentPage < static_cast<int>(pages.size()) ? &pages[currentPage] : nullptr;
}

bool FormScannerDialog::TouchesEarlierObservations() const { return reader->TouchedOlderObservation(); }

// Lists each observation once, in the order of its first page: pages of observations 4, 4 and 5
// give 4 and 5.
std::vector<int> FormScannerDialog::ReadObservations() const
{
    std::vector<int> observations;
    for (const ScannedPage& page : reader->GetPages())
        if (std::find(observations.begin(), observations.end(), page.observation) == observations.end())
            observations.push_back(page.observation);
    return observations;
}

// Takes the text before the tab of each diagnostic line as a question's name, or the whole line if
// it has no tab. There is one entry per line, so a name that is not found leaves a null in the
// result, which callers must expect.
std::vector<const Question*> FormScannerDialog::ProblemQuestions(const String& diagnostics) const
{
    std::vector<const Question*> named;
    const Survey* survey = GetSurvey();
    const Strings lines = ScannerMessagesDialog::SplitLines(diagnostics);
    for (int i = 0; i < lines.GetCount(); ++i)
    {
        const String line = lines.GetAt(i);
        const int tab = line.FindChar('\t');
        named.push_back(survey ? survey->FindQuestion(tab < 0 ? line : line.Left(tab)) : nullptr);
    }
    return named;
}

// Rebuilds the list from the reader's pages and then selects one, or none for -1. SelectPage must
// come last, because it reads the selection set just before it.
void FormScannerDialog::RefreshPageList(int select)
{
    const platform::HWND list = GetItem(FormScannerPages).GetHandle();
    (void)platform::SendMessage(list, platform::LB_RESETCONTENT, 0, 0);
    const int count = static_cast<int>(reader->GetPages().size());
    // The rows carry no text of their own; WindowProc draws them from the reader's page with the
    // same index, so both must have the same count and order.
    for (int i = 0; i < count; ++i)
        (void)platform::SendMessage(list, platform::LB_ADDSTRING, 0, reinterpret_cast<platform::LPARAM>(""));
    if (select >= 0)
        (void)platform::SendMessage(list, platform::LB_SETTOPINDEX, static_cast<platform::WPARAM>(select), 0);
    const bool read = count > 0;
    ShowItem(FormScannerStatus, read);
    for (int id : {FormScannerAccept, FormScannerModify, FormScannerDisplay})
        EnableItem(id, read);
    // Once the batch has touched earlier observations it can no longer be refused, so Cancel is
    // offered only before that.
    EnableItem(platform::IDCANCEL, read && !TouchesEarlierObservations());
    SetListSelection(FormScannerPages, select);
    SelectPage();
}

String FormScannerDialog::StatusText() const
{
    const int count = static_cast<int>(reader->GetPages().size());
    if (count == 0)
        return String();
    return FormScannerText(count > 1 ? "%s pages lues" : "%s page lue").Format1(IntegerText(count));
}

void FormScannerDialog::SelectPage()
{
    const int selected = GetListSelection(FormScannerPages);
    if (!LeaveQuestion(true, true) && CanLeaveRecord())
    {
        SetListSelection(FormScannerPages, currentPage);
        return;
    }
    currentPage = selected;
    String status = StatusText();
    const auto highlight = [this](const std::vector<const Question*>& named) {
        for (InputObject* object : GetQuestions())
            object->HighlightQuestions(named, FormScannerRed);
    };
    // Highlights are first set with an empty list, since the second call is skipped when no page
    // is selected.
    highlight({});
    if (ScannedPage* page = CurrentPage())
    {
        (void)SetRecord(page->observation, false);
        ShowPage(page->page, true, false);
        if (!page->message.IsEmpty())
            status += " - " + page->message;
        highlight(ProblemQuestions(page->diagnostics));
        // Red lasts until the page is first shown. The row is then invalidated so that it is
        // redrawn in magenta.
        if (page->colour == FormScannerRed)
        {
            page->colour = FormScannerMagenta;
            InvalidateItem(FormScannerPages, false);
        }
        const String image = reader->ImageFileName(page->observation, page->page);
        // The frame is searched only in an image that has just been loaded, and when the search
        // fails the engine is cleared instead of keeping that image.
        if (engine.ScanLoadImage && engine.ScanLoadImage(image.GetText(), setup.GetIntSetting("Scanner", "Résolution")))
        {
            const ScanRect frame = form.GetReadingFrame();
            if (!engine.ScanFindFrame(&frame, 1))
                engine.ScanClear();
        }
    }
    else
        (void)SetRecord(-1, false);
    // Has to follow the loading or clearing above, because the last entry is offered only if the
    // engine can supply an image.
    FillDisplayChoice();
    SetItemText(FormScannerStatus, status);
    const bool shown = CurrentPage() != nullptr;
    ShowItem(3, shown);
    ShowItem(FormScannerInstruction, !shown);
    // Only observations from the reader's start count upwards can be deleted: with a start count
    // of 40, observation 40 can be, 39 cannot.
    EnableItem(FormScannerDelete, shown && CurrentPage()->observation >= reader->GetStartCount());
    ShowInstruction();
}

void FormScannerDialog::ShowInstruction()
{
    const int number = GetSheet().GetScannerFormNumber();
    String text;
    if (number != 0)
        text = FormScannerText("Placer les questionnaires sur le chargeur et cliquer sur le bouton") + " \"" +
               FormScannerText("Scanner") + "\".\n" +
               FormScannerText("Le questionnaire attendu porte le numéro %s.").Format1(IntegerText(number));
    else
        text = FormScannerText("Imprimer le questionnaire pour pouvoir le scanner.");
    SetItemText(FormScannerInstruction, text);
}

void FormScannerDialog::FillDisplayChoice()
{
    // The order matters: entries 0 to 2 are the values of displayMode, and the first four match F5
    // to F8 in PreTranslateMessage.
    Strings entries;
    entries.AddString(FormScannerText("Réponses reconnues ou saisies") + " (F5)");
    entries.AddString(FormScannerText("Images des zones de saisie") + " (F6)");
    entries.AddString(FormScannerText("Image complète de la page") + " (F7)");
    if (CurrentPage() != nullptr)
    {
        entries.AddString(FormScannerText("Diagnostics de lecture...") + " (F8)");
        ScanImage image{};
            if (engine.ScanGetDC && engine.ScanGetDC(&image))
            entries.AddString(FormScannerText("Zones de lecture..."));
    }
    FillComboBox(GetItem(FormScannerDisplay).GetHandle(), entries);
    SetComboSelection(FormScannerDisplay, displayMode);
}

// Entries 0 to 2 change the view and are stored in the setup; 3 and 4 only open a dialog. The
// final selection therefore puts the combo back on displayMode after either dialog.
void FormScannerDialog::ApplyDisplayChoice(int entry)
{
    if (!LeaveQuestion(true, true))
    {
        SetComboSelection(FormScannerDisplay, displayMode);
        return;
    }
    if (entry == 3)
    {
        if (ScannedPage* page = CurrentPage())
        {
            ScannerMessagesDialog messages(page->diagnostics);
            (void)messages.DoModal(Window::GetHandle());
        }
    }
    else if (entry == 4)
        OpenImageView();
    else if (entry >= 0 && entry <= 2)
    {
        displayMode = entry;
        setup.SetSetting("Scanner", "Affichage", IntegerText(entry));
        // The parameter hides the member of the same name, hence the explicit this.
        this->entry = entry != 2;
        (void)platform::InvalidateRect(GetSheetWindow().GetHandle(), nullptr, false);
        GetSheetWindow().FocusItem(0);
    }
    SetComboSelection(FormScannerDisplay, displayMode);
}

void FormScannerDialog::OpenImageView()
{
    const ScannedPage* page = CurrentPage();
    if (page == nullptr)
        return;
    // The layout is copied beforehand, so that a comparison after the dialog tells whether the
    // zones were changed; if not, nothing is kept.
    ScannerItems before;
    GetSheet().scannerItems.CopyTo(before);
    ScannerImageDialog image(GetSheet(), page->page, engine);
    (void)image.DoModal(Window::GetHandle());
    if (GetSheet().scannerItems == before)
        return;
    // A copy of its own waits here for TakeKeptLayout; a later change replaces it.
    keptLayout = std::make_unique<ScannerItems>();
    GetSheet().scannerItems.CopyTo(*keptLayout);
    // The reader measures the next pages with the new layout too.
    reader->UseLayout(GetSheet().scannerItems);
}

// Hands the changed layout over once: the copy is dropped, so a second call returns false and
// leaves the argument as it was.
bool FormScannerDialog::TakeKeptLayout(ScannerItems& layout)
{
    if (!keptLayout)
        return false;
    keptLayout->CopyTo(layout);
    keptLayout.reset();
    return true;
}

void FormScannerDialog::ReadPages(bool control, bool shift)
{
    if (!CanLeaveRecord())
        return;
    // Rebuilds the list whenever the reader reports a page during the run, with the newest page
    // selected. The callback is removed after the run.
    reader->pageHandled = [this] { RefreshPageList(static_cast<int>(reader->GetPages().size()) - 1); };
    const ScannerRunOutcome outcome =
        reader->Run(control, shift, GetScannerModels(), setup.GetFlagSetting("Scanner", "AutoCorrection"));
    reader->pageHandled = nullptr;
    (void)platform::SetFocus(Window::GetHandle());
    if (!outcome.message.IsEmpty())
    {
        platform::Beep();
        (void)platform::MessageBox(Window::GetHandle(), outcome.message.GetText(), "",
                                   platform::MB_OK | platform::MB_ICONSTOP);
        if (reader->OffersLastImage(outcome))
        {
            // The last page has to be current first, because OpenImageView takes its page from
            // CurrentPage.
            RefreshPageList(static_cast<int>(reader->GetPages().size()) - 1);
            OpenImageView();
        }
        // Clearing waits until the image view is closed, since that view shows the engine's page.
        // The refresh below then selects the last page again and reloads its image.
        engine.ScanClear();
    }
    RefreshPageList(static_cast<int>(reader->GetPages().size()) - 1);
}

void FormScannerDialog::OpenSettings()
{
    const ScanPoint size = form.GetPageSize();
    ScannerDialog settings(setup, GetScannerModels(), size, &engine);
    (void)settings.DoModal(Window::GetHandle());
    // Selecting the page again reloads its image with the resolution now in the setup.
    SelectPage();
}

void FormScannerDialog::OpenModify()
{
    if (!LeaveQuestion(true, true))
        return;
    ScannerModify1Dialog first;
    if (first.DoModal(Window::GetHandle()) != platform::IDOK)
        return;
    Survey* survey = GetSurvey();
    if (survey == nullptr)
        return;
    const bool numbered = setup.GetFlagSetting("Configuration", "NumérotationVariables");
    platform::INT_PTR ended = 0;
    // Each pass opens a new dialog with a fresh list of observations and repeats as long as it
    // ends with Other. The sheet is repainted after every pass so that it shows the assigned
    // values.
    do
    {
        ScannerModify2Dialog assign(*survey, ReadObservations(), numbered);
        ended = assign.DoModal(Window::GetHandle());
        (void)platform::InvalidateRect(GetSheetWindow().GetHandle(), nullptr, false);
        GetSheetWindow().FocusItem(0);
    } while (ended == ScannerModify2Dialog::Other);
}

void FormScannerDialog::Accept()
{
    Study* study = GetSheet().GetStudy();
    // The reader calls back for each observation to save; without a study the callback does
    // nothing. The numbers it returns are what the batch copy is made from.
    const std::vector<int> saved = reader->Accept(
        [study](int observation, bool created) {
            if (study != nullptr)
                (void)study->SaveRecord(observation, 0, false, created, false, 0.0, nullptr);
        },
        setup.GetFlagSetting("Scanner", "SauverImages"));
    (void)GetSheet().Recalculate(true);
    // Comes after the recalculation, so the copy takes the values as they stand then.
    if (setup.GetFlagSetting("Scanner", "SauverPaquet"))
        WriteBatchCopy(saved);
    RefreshPageList(-1);
}

// "paquet": the survey with only the batch's observations, beside the study.
void FormScannerDialog::WriteBatchCopy(const std::vector<int>& observations)
{
    // Writes the whole survey to the file, reads it back as a second survey with the same
    // questions, then cuts that one down to the batch and writes it over the file. The open survey
    // is only read.
    Survey* survey = GetSurvey();
    if (survey == nullptr)
        return;
    String folder = setup.GetSetting("Scanner", "RépertoirePaquet");
    // With no folder set, "Paquet" is used and also stored in the setup. A relative folder is
    // resolved against the directory of the study.
    if (folder.IsEmpty())
    {
        folder = String("Paquet");
        setup.SetSetting("Scanner", "RépertoirePaquet", folder);
    }
    const File batch = File(folder).MakeAbsolute(File(form.GetStudyPath()).GetDirectory());
    File file = batch;
    file.Append(String("paquet"), '/');
    if (!File(file).GetDirectory().CreateDirectories() && !batch.IsEmpty())
        (void)batch.CreateDirectories();
    if (!survey->WriteQuestionnaireFile(file, true))
        return;
    Survey copy;
    // If the file cannot be read back there is no second survey to reduce, and the file stays as
    // first written.
    if (copy.ReadQuestionnaireFile(file, 0, false) != SurveyReadResult::Read)
        return;
    // The batch is renumbered from 0: observations 7 and 9 become records 0 and 1 of the copy.
    copy.SetRecordCount(static_cast<int>(observations.size()));
    // Questions are matched by position, and the loop stops at the shorter of the two lists.
    for (int i = 0; i < copy.GetQuestionCount() && i < survey->GetQuestionCount(); ++i)
        for (std::size_t o = 0; o < observations.size(); ++o)
            copy.GetQuestion(i)->SetValueText(static_cast<int>(o),
                                              survey->GetQuestion(i)->GetValueText(observations[o], -1), -1);
    (void)copy.WriteQuestionnaireFile(file, true);
}

void FormScannerDialog::Refuse()
{
    reader->Refuse();
    RefreshPageList(-1);
}

void FormScannerDialog::ClearPages(bool deleteImages)
{
    reader->ClearPages(deleteImages, setup.GetFlagSetting("Scanner", "SauverImages"));
    RefreshPageList(-1);
}

void FormScannerDialog::DeleteObservation()
{
    ScannedPage* page = CurrentPage();
    // The second button, Cancel, is the default, so pressing Enter deletes nothing.
    if (page == nullptr ||
        FormScannerAsk(Window::GetHandle(), "Supprimer cette observation ?",
                       platform::MB_OKCANCEL | platform::MB_DEFBUTTON2) != platform::IDOK)
        return;
    (void)LeaveQuestion(false, false);
    // The number is copied because the deletion changes the list that page points into. The record
    // is also left first, so the dialog does not stand on an observation being removed.
    const int observation = page->observation;
    (void)SetRecord(-1, false);
    reader->DeleteObservation(observation);
    const int count = static_cast<int>(reader->GetPages().size());
    // Keeps the same position or falls back to the last page: at index 3 of four pages, removing
    // an observation with two pages selects index 1. An emptied list gives -1, no selection.
    RefreshPageList(std::min(currentPage, count - 1));
}

// Accepts the batch like OnOK, but without asking, and leaves the dialog open for the next one.
void FormScannerDialog::Finish()
{
    if (LeaveQuestion(true, true) && CheckRecord())
        Accept();
}

// Settles the batch before closing. Pages that touched earlier observations are accepted without a
// question, since refusing is no longer possible; otherwise the user accepts or refuses, and
// Cancel keeps the dialog open.
void FormScannerDialog::OnOK()
{
    if (!reader)
    {
        EndDialog(platform::IDOK);
        return;
    }
    if (!LeaveQuestion(true, true) || !CheckRecord())
        return;
    if (!reader->GetPages().empty())
    {
        if (TouchesEarlierObservations())
            Accept();
        else
        {
            const int answer = FormScannerAsk(Window::GetHandle(), "Accepter les pages lues ?", platform::MB_YESNOCANCEL);
            if (answer == platform::IDCANCEL)
                return;
            if (answer == platform::IDYES)
                Accept();
            else
                Refuse();
        }
    }
    EndDialog(platform::IDOK);
}

// Cancel only refuses the batch: the dialog is closed by OK.
void FormScannerDialog::OnCancel()
{
    // The same condition under which RefreshPageList disables Cancel.
    if (!reader || reader->GetPages().empty() || TouchesEarlierObservations())
        return;
    if (FormScannerAsk(Window::GetHandle(), "Refuser les pages lues", platform::MB_OKCANCEL) != platform::IDOK)
        return;
    (void)LeaveQuestion(false, false);
    Refuse();
}

Object* FormScannerDialog::HitObject(platform::Point point)
{
    // Nothing can be hit without a record or in view 2, where the page image covers the fields, so
    // clicks on the sheet have no effect there.
    if (record < 0 || displayMode == 2)
        return nullptr;
    return FormDialog::HitObject(point);
}

void FormScannerDialog::OnSheetClick(platform::Point point)
{
    Object* q = HitObject(point);
    if (!EditingConfirmed())
    {
        // The click that brings the confirmation is used up by it; editing starts with the next
        // click. A click outside any object does not ask.
        if (q != nullptr && FormScannerAsk(Window::GetHandle(), "Modifier la saisie ?",
                                           platform::MB_OKCANCEL | platform::MB_DEFBUTTON2) == platform::IDOK)
            EditingConfirmed() = true;
        return;
    }
    if (q == nullptr)
        return;
    // The current question need not be left when the click falls on it again; for another one,
    // leaving must succeed first.
    if (q == GetCurrentQuestion() || LeaveQuestion(true, true))
        FormDialog::OnSheetClick(point);
}

// Draws scanned image parts over the sheet: nothing in view 0, the input zones in view 1, the
// whole reading frame in view 2.
void FormScannerDialog::PaintOverlay(DC& dc)
{
    const ScannedPage* page = CurrentPage();
    ScanImage held{};
    if (page == nullptr || displayMode == 0 || !engine.ScanPaintImage || !engine.ScanGetDC || !engine.ScanGetDC(&held))
        return;
    // Each part is pasted from the engine's page through a bitmap of its own size.
    const auto paste = [&](const platform::Rect& zone, int colour) {
        const int w = zone.Width(), h = zone.Height();
        std::shared_ptr<platform::Bitmap> bitmap = w > 0 && h > 0 ? platform::Bitmap::Create(w, h) : nullptr;
        if (!bitmap)
            return;
        // Describes the bitmap's memory with 4 bytes per pixel, so a zone 100 wide has rows of 400
        // bytes. An empty zone gets no bitmap and is skipped.
        ScanImage target{w, h, w * 4, bitmap->Data()};
        // The target starts at 0, 0 because the bitmap holds only this zone, while the source
        // keeps the zone's place on the page.
        const ScanRect to{0, 0, w, h};
        const ScanRect from{zone.left, zone.top, zone.right, zone.bottom};
        engine.ScanPaintImage(&target, &to, &from, colour);
        dc.DrawImageRect(*bitmap, zone);
    };
    if (displayMode == 2)
    {
        const ScanRect frame = form.GetReadingFrame();
        paste(platform::Rect{frame.left, frame.top, frame.right, frame.bottom}, -1);
        return;
    }
    ScannerItems layout;
    GetSheet().CollectScannerItems(layout, record, page->page);
    const std::vector<const Question*> problems = ProblemQuestions(page->diagnostics);
    for (int i = 0; i < layout.GetCount(); ++i)
    {
        const ScannerItem& item = layout.GetAt(i);
        if (item.page != page->page)
            continue;
        const Question* q = GetSurvey() ? GetSurvey()->FindQuestion(item.variable) : nullptr;
        // The null test is needed: the problem list may hold nulls, and a zone with an unknown
        // variable would otherwise match one of them.
        const bool warned = q != nullptr && std::find(problems.begin(), problems.end(), q) != problems.end();
        // Red marks a zone whose question the diagnostics name, blue the others; the byte order is
        // the reverse of the colour constants above.
        paste(item.rect, warned ? 0xFF0000 : 0x0000FF); // 0xRRGGBB for the engine
    }
}

bool FormScannerDialog::PreTranslateMessage(platform::MSG& msg)
{
    if (msg.message == platform::WM_KEYDOWN)
    {
        const auto key = static_cast<unsigned>(msg.wParam);
        const int count = static_cast<int>(reader->GetPages().size());
        // Up and Down move through the pages whichever control has the focus, and stop at both
        // ends. With no page selected, -1, either key goes to page 0.
        if ((key == platform::VK_UP || key == platform::VK_DOWN) && count > 0)
        {
            const int next = std::clamp(currentPage + (key == platform::VK_UP ? -1 : 1), 0, count - 1);
            SetListSelection(FormScannerPages, next);
            SelectPage();
            return true;
        }
        if (key >= platform::VK_F5 && key <= platform::VK_F8)
        {
            const int entry = static_cast<int>(key - platform::VK_F5);
            const auto entries = platform::SendMessage(GetItem(FormScannerDisplay).GetHandle(), platform::CB_GETCOUNT, 0, 0);
            // F8 is entry 3, present only when a page is selected. The key is consumed even when
            // its entry is missing.
            if (entry < entries)
                ApplyDisplayChoice(entry);
            return true;
        }
    }
    return FormDialog::PreTranslateMessage(msg);
}

platform::LRESULT FormScannerDialog::WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam)
{
    if (message == platform::WM_DRAWITEM && lParam != 0)
    {
        const auto& item = *reinterpret_cast<const platform::DRAWITEMSTRUCT*>(lParam);
        const auto& pages = reader->GetPages();
        // Draws a row of the page list: background, three texts from the reader's page, then the
        // focus frame.
        if (item.CtlID == FormScannerPages && item.hDC != nullptr)
        {
            const int index = static_cast<int>(item.itemID);
            platform::DeviceContext& dc = *item.hDC;
            const platform::Rect& r = item.rcItem;
            const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
            dc.FillRect(r, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
            if (index >= 0 && index < static_cast<int>(pages.size()))
            {
                const ScannedPage& page = pages[static_cast<std::size_t>(index)];
                (void)dc.SetBkMode(platform::TRANSPARENT);
                // Blue pages take the system's text colour, which also stays readable on a
                // selected row; red and magenta are kept as they are.
                const int normal = static_cast<int>(platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT
                                                                                   : platform::COLOR_WINDOWTEXT));
                (void)dc.SetTextColor(static_cast<platform::ColorRef>(page.colour == FormScannerBlue ? normal : page.colour));
                const int w = r.right - r.left;
                const unsigned flags = platform::DT_LEFT | platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_NOPREFIX;
                const String caption = GetSheet().GetObservationCaption(page.observation);
                const String number = FormScannerText("Page") + " " + IntegerText(page.page + 1);
                // The columns take 50, 20 and 30 percent: in a row 200 wide starting at 0 they
                // begin at 2, 100 and 140.
                platform::Rect first{r.left + 2, r.top, r.left + w / 2, r.bottom};
                platform::Rect second{r.left + w / 2, r.top, r.left + w * 7 / 10, r.bottom};
                platform::Rect third{r.left + w * 7 / 10, r.top, r.right, r.bottom};
                (void)dc.DrawText(caption.GetText(), first, flags);
                (void)dc.DrawText(number.GetText(), second, flags);
                (void)dc.DrawText(FormScannerBaseName(page.source).GetText(), third, flags);
            }
            if ((item.itemState & platform::ODS_FOCUS) != 0)
                dc.DrawFocusRect(r);
            return 1;
        }
    }
    // The base class goes first, so its result is returned unchanged and the text colour set below
    // replaces the one it may have chosen.
    const platform::LRESULT result = FormDialog::WindowProc(message, wParam, lParam);
    if (message == platform::WM_CTLCOLORSTATIC)
    {
        const auto control = reinterpret_cast<platform::HWND>(lParam);
        auto* dc = reinterpret_cast<platform::DeviceContext*>(wParam);
        // Stays -1 for other controls, whose colour is then left alone.
        int colour = -1;
        if (control == GetItem(FormScannerInstruction).GetHandle())
            colour = FormScannerBlue;
        else if (control == GetItem(FormScannerStatus).GetHandle())
        {
            const auto& pages = reader->GetPages();
            const auto has = [&](int c) {
                return std::any_of(pages.begin(), pages.end(), [c](const ScannedPage& p) { return p.colour == c; });
            };
            // The status takes the most urgent colour among the pages: one red page makes it red,
            // otherwise one magenta page makes it magenta.
            colour = has(FormScannerRed) ? FormScannerRed : has(FormScannerMagenta) ? FormScannerMagenta : FormScannerBlue;
        }
        if (colour >= 0 && dc != nullptr)
            (void)dc->SetTextColor(static_cast<platform::ColorRef>(colour));
    }
    return result;
}

void FormScannerDialog::ShowStatusIcon()
{
    const platform::HWND item = GetItem(FormScannerIcon).GetHandle();
    // The member keeps the picture alive while the control shows it, as the control is only given
    // the handle.
    statusPicture = LoadIconBitmap(FormScannerStatusIcon, 32, 32);
    if (item == nullptr || !statusPicture)
        return;
    // A static control accepts an icon only with the SS_ICON type, so the old type bits are
    // cleared before the new ones are set.
    const auto style = static_cast<platform::DWORD>(platform::GetWindowLong(item, platform::GWL_STYLE));
    (void)platform::SetWindowLong(item, platform::GWL_STYLE,
                                  static_cast<long>((style & ~platform::SS_TYPEMASK) | platform::SS_ICON |
                                                    platform::SS_CENTERIMAGE));
    (void)platform::SendMessage(item, platform::STM_SETIMAGE, platform::IMAGE_ICON,
                                reinterpret_cast<platform::LPARAM>(statusPicture.get()));
}
