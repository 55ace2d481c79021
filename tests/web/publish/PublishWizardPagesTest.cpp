/*
 * Drives the pages and dialogs of the publish wizard as a user would, then checks what they stored
 * in the study, the publisher and the settings. DriveTo opens a real wizard, presses Next up to
 * the wanted page and hands that page to the test's check. Controls are first set and then
 * followed by the notification a user's action would send, so that the page's own handlers run.
 * Single dialogs go through CheckedPagesDialog, and the functions for links, names and counts are
 * called directly with tables of cases.
 */
#include "web/publish/wizard/PublishIdentDialogs.h"
#include "web/publish/wizard/PublishLinkPages.h"
#include "web/publish/wizard/PublishMailsDialog.h"
#include "web/publish/wizard/PublishThemeDialog.h"
#include "web/publish/wizard/ShortcutLinks.h"
#include "study/StudyShellValues.h"
#include "ui/window/ControlFunctions.h"
#include "web/publish/wizard/PublishSecurityPage.h"
#include "web/publish/wizard/PublishServerPage.h"
#include "web/publish/wizard/PublishStylePage.h"
#include "web/publish/PublishingAccounts.h"
#include "web/publish/wizard/PublishWizard.h"

#include "core/io/FileSystem.h"
#include "core/io/InputStream.h"
#include "core/text/StdString.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/image/Bitmap.h"
#include "platform/win/Dialogs.h"
#include "web/publish/wizard/PublishIntroPages.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "sheets/Sheet.h"
#include "sheets/SheetList.h"
#include "shell/settings/Setup.h"
#include "study/LanguageTexts.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "core/Service.h"
#include "tests/support/PlainStudySettings.h"
#include "tests/support/SurveyAnswers.h"
#include "tests/web/publish/PublishTestSupport.h"
#include "html/Mail.h"
#include "web/publish/Publisher.h"
#include "SuiteResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{

using namespace platform;

// A wizard that runs its check while it is being initialised and then closes itself, so DoModal
// returns without outside input.
class PagesDrivenWizard : public PublishWizard
{
public:
    using PublishWizard::PublishWizard;
    // Must be set before DoModal: calling an empty std::function throws.
    std::function<void()> check;

protected:
    bool OnInitDialog() override
    {
        // The base class comes first, because the check presses buttons and reads pages that have
        // to exist by then.
        const bool result = PublishWizard::OnInitDialog();
        check();
        // The wizard ends as cancelled, yet what the pages stored when Next was pressed stays in
        // the study. The tests rely on this when they look at the study after DriveTo.
        EndDialog(IDCANCEL);
        return result;
    }
};

// Sends what a button sends its parent when clicked. It does not change a check box, so the tests
// call CheckItem first and this second. SendMessage returns after the page has handled the click,
// so the outcome can be checked on the next line.
void PagesClick(Window& page, int id)
{
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

// WM_COMMAND carries the control's id in the low word and the notification code in the high word,
// and the control's handle in the last parameter.
void PagesNotify(Window& page, int id, unsigned code)
{
    (void)SendMessage(page.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                      reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
}

// Selecting a combo entry from code does not notify the parent window in Win32, so the change is
// announced by hand; without it the page would not react to the new entry.
void PagesChoose(Window& page, int id, int index)
{
    page.SetComboSelection(id, index);
    PagesNotify(page, id, CBN_SELCHANGE);
}

// The same for a list box, whose selection set from code is not announced either.
void PagesSelectRow(Window& page, int id, int index)
{
    page.SetListSelection(id, index);
    PagesNotify(page, id, LBN_SELCHANGE);
}

// Reads the control's own style bit. IsWindowVisible would also ask whether all parent windows are
// shown, and the check runs before the wizard has finished opening.
bool PagesVisible(Window& page, int id)
{
    return (GetWindowLong(page.GetItem(id).GetHandle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// A study of a key, a closed question and a text question, with two screen
// forms and a view, published on the web (not simplified).
class WizardPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterStandardControls());
        resources::RegisterSuiteResources();
        // Has to come before the Study is made, because a study takes its sheet list from this
        // factory.
        InstallSheetPartsFactory();
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
        setup.SetSetting("Publication", "Simplifiée", "0");
        study = std::make_unique<Study>();
        study->path = GetRunTempFolder() + "/pages/etude.hyp";
        auto database = std::make_unique<DBase>(GetRunTempFolder() + "/pages/etude.que", String());
        database->SetRecordCount(1);
        studytest::AddQuestion(*database, TypeClosed, "Q1", "oui;non");
        studytest::AddQuestion(*database, TypeText, "Courriel");
        studytest::AddQuestion(*database, TypeText, "Nom");
        study->SetDatabase(std::move(database));
        // Accueil is form 0 and Saisie form 1 in the combos of forms, and the view comes third in
        // the sheet list. Several tests count on these positions.
        for (const char* name : {"Accueil", "Saisie"})
            SetLanguageText(study->sheets->AppendSheet(5)->names, name);
        SetLanguageText(study->sheets->AppendSheet(3)->names, "Vue");
        publisher.studyName = "etude";
    }
    void TearDown() override { SetMessageBoxEcho(true); }

    // Runs the wizard, going next until the page asked for is shown.
    void DriveTo(PublishPageId id, std::function<void(PagesDrivenWizard&, Window&)> check)
    {
        PublishWizardContext context{publisher, study.get(), {}};
        PagesDrivenWizard wizard(context);
        // A failed ASSERT in the lambda leaves only the lambda. This flag tells the test, after
        // the wizard has closed, whether the check was reached at all.
        bool ran = false;
        wizard.check = [&] {
            // Indexes count from 0 and page codes from 1. Each press also makes the page being
            // left store its values, so driving to a late page has run the earlier ones. The limit
            // of ten ends the loop when a page cannot be left.
            for (int i = 0; i < 10 && wizard.GetActiveIndex() + 1 != wizard.PageCode(id); ++i)
                wizard.PressButton(ID_WIZNEXT);
            ASSERT_EQ(wizard.GetActiveIndex() + 1, wizard.PageCode(id));
            ran = true;
            check(wizard, *wizard.GetPublishPage(id));
        };
        (void)wizard.DoModal(nullptr);
        EXPECT_TRUE(ran);
    }

    PlainStudySettings settings;
    ScopedService<StudySettings> settingsSlot{&settings};
    MemorySettingsStore store;
    ::Setup setup;
    // The first flag is false for the web, where the local export tests pass true; the second is
    // true for forms. The publisher is built from setup and store, so both must be declared above
    // it.
    Publisher publisher{false, true, setup, store};
    std::unique_ptr<Study> study;
};

TEST_F(WizardPagesTest, WebPublicationOfFormsHasEveryPageInOrder)
{
    PublishWizardContext context{publisher, study.get(), {}};
    PublishWizard wizard(context);
    // The page at position i must have code i + 1: Security, at position 3, has code 4.
    const PublishPageId order[] = {PublishPageId::Help,   PublishPageId::Style,  PublishPageId::Variables,
                                   PublishPageId::Security, PublishPageId::Link, PublishPageId::Pages,
                                   PublishPageId::Server, PublishPageId::Conditions, PublishPageId::Copy};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wizard.PageCode(order[i]), i + 1) << i;
    // For a view the Link page is left out of the wizard, and a page that is not there has code 0.
    Publisher view(false, false, setup, store);
    PublishWizardContext viewContext{view, study.get(), {}};
    PublishWizard viewWizard(viewContext);
    EXPECT_EQ(viewWizard.PageCode(PublishPageId::Link), 0); // forms only
    EXPECT_NE(viewWizard.PageCode(PublishPageId::Security), 0);
}

TEST_F(WizardPagesTest, SecurityStoresRightsAndIdentification)
{
    // Right 3 is that of the tables; level 2 asks for a password. The page must therefore open
    // with entry 2 chosen and the password field shown.
    study->SetAccessLevel(3, 2, "ancien");
    DriveTo(PublishPageId::Security, [&](PagesDrivenWizard& wizard, Window& page) {
        using P = PublishSecurityPage;
        EXPECT_EQ(page.GetComboSelection(P::TablesCombo), 2);
        EXPECT_TRUE(PagesVisible(page, P::TablesPassword));
        EXPECT_FALSE(PagesVisible(page, P::InputPassword));
        PagesChoose(page, P::InputCombo, 1);
        PagesChoose(page, P::ResultsCombo, 2);
        EXPECT_TRUE(PagesVisible(page, P::ResultsPassword));
        // Typed only after entry 2 was chosen for the results, which is what makes this password
        // field visible.
        page.SetItemText(P::ResultsPassword, "pw");
        page.CheckItem(P::IdentifiersCheck, true);
        // Ticking the box and sending the click are two steps; it is the click that makes the page
        // show the fields for identifiers.
        PagesClick(page, P::IdentifiersCheck);
        EXPECT_TRUE(PagesVisible(page, P::IdentifiersFileEdit)); // mode 1, the file
        // Entry 0 takes identifiers from a file and entry 1 from an address. The study stores the
        // entry plus one, so entry 1 is expected back as source 2.
        PagesChoose(page, P::IdentifiersCombo, 1);
        EXPECT_FALSE(PagesVisible(page, P::IdentifiersFileEdit));
        EXPECT_TRUE(PagesVisible(page, P::DirectoryUrlEdit));
        page.SetItemText(P::IdentifiersFileEdit, "ids.txt"); // hidden: stored empty
        page.SetItemText(P::DirectoryUrlEdit, "http://annuaire/check");
        page.CheckItem(P::VariableCheck, true);
        PagesClick(page, P::VariableCheck);
        PagesChoose(page, P::VariableCombo, 1);
        wizard.PressButton(ID_WIZNEXT);
    });
    // Each combo's entry is stored as the state of its right: entry 1 for the input gives state 1.
    EXPECT_EQ(study->GetAccessState(0), 1);
    EXPECT_EQ(study->CheckLogin(2, "pw", true), 1);
    // An empty edit kept the tables' password; right 1 follows the tables.
    EXPECT_EQ(study->CheckLogin(3, "ancien", true), 1);
    // CheckLogin answers 1 when the password fits and 2 when it does not. Right 1 has no control
    // of its own here and accepts the tables' "ancien", not the "pw" given to the results.
    EXPECT_EQ(study->CheckLogin(1, "ancien", true), 1);
    EXPECT_EQ(study->CheckLogin(1, "pw", true), 2);
    EXPECT_EQ(study->identifierSource, 2);
    EXPECT_EQ(ToStdString(study->identifierUrl), "http://annuaire/check");
    EXPECT_TRUE(study->identifierFile.IsEmpty());
    EXPECT_EQ(ToStdString(study->identifierVariable), "Nom");
}

TEST_F(WizardPagesTest, LinkPageShowsAndStoresTheChosenAction)
{
    // The combo's order is not that of the stored numbers: entry 2 is stored as 4 and entry 4 as
    // 2. Each row also names one control the action shows and one it hides.
    struct Case
    {
        int entry;
        int kind;
        int shown;  // a control of that action
        int hidden; // one of another
    } cases[] = {
        {0, 0, PublishLinkPage::RecallCheck, PublishLinkPage::FormCombo},
        {1, 1, PublishLinkPage::ThanksEdit, PublishLinkPage::UrlEdit},
        {2, 4, PublishLinkPage::FormCombo, PublishLinkPage::ThanksEdit},
        {3, 3, PublishLinkPage::UrlEdit, PublishLinkPage::RecallCheck},
        {4, 2, PublishLinkPage::FileEdit, PublishLinkPage::UrlEdit},
        {5, 5, PublishLinkPage::UrlEdit, PublishLinkPage::FileEdit},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        // The same study goes through all the rounds, and a round with an odd entry empties its
        // mails. Adding a mail each time makes the mail box start ticked again, and the condition
        // added with it keeps the two lists of equal length.
        study->mails.Add(new Mail());
        study->mailConditions.AddString("");
        DriveTo(PublishPageId::Link, [&](PagesDrivenWizard& wizard, Window& page) {
            using P = PublishLinkPage;
            EXPECT_EQ(ToStdString(page.GetItemText(P::SendButtonEdit)), "Envoyer");
            EXPECT_TRUE(page.IsItemChecked(P::MailCheck));
            PagesChoose(page, P::ActionCombo, c.entry);
            EXPECT_TRUE(PagesVisible(page, c.shown));
            EXPECT_FALSE(PagesVisible(page, c.hidden));
            // The fields are filled whatever the action, including hidden ones; the switch below
            // then looks at those that belong to the action chosen.
            page.SetItemText(P::UrlEdit, "http://ailleurs/fin");
            page.CheckItem(P::OfferLinkCheck, true);
            page.CheckItem(P::RecallCheck, true);
            // The second form, Saisie. The study stores form numbers from 1, so entry 1 is
            // expected as afterSaveParam1 = 2.
            PagesChoose(page, P::FormCombo, 1);
            page.CheckItem(P::HtmlCheck, true);
            page.SetItemText(P::ThanksEdit, "Merci [Nom] !");
            page.CheckItem(P::MailCheck, c.entry % 2 == 0);
            wizard.PressButton(ID_WIZNEXT);
        });
        EXPECT_EQ(study->afterSaveType, c.kind);
        // The page shows "Envoyer" when the study has no button text of its own. Left unchanged,
        // that default is stored as an empty text and not as a copy of the word.
        EXPECT_TRUE(study->saveButtonText.IsEmpty());
        // Even entries keep the box ticked and the mails stay; odd entries untick it and the list
        // ends empty.
        EXPECT_EQ(study->mails.GetCount() > 0, c.entry % 2 == 0);
        switch (c.kind)
        {
        case 0:
            EXPECT_TRUE(study->confirmText.IsEmpty()); // the default message
            EXPECT_EQ(study->afterSaveParam1, 1);
            EXPECT_EQ(ToStdString(study->afterSaveUrl), "http://ailleurs/fin");
            break;
        case 1: EXPECT_EQ(ToStdString(GetLanguageText(study->messages, nullptr)), "Merci [Nom] !"); break;
        case 4:
            EXPECT_EQ(study->afterSaveParam1, 2);
            EXPECT_EQ(ToStdString(study->afterSaveParam2), "html");
            break;
        case 3:
        case 5: EXPECT_EQ(ToStdString(study->afterSaveUrl), "http://ailleurs/fin"); break;
        default: break;
        }
    }
}

TEST_F(WizardPagesTest, ShortcutsAreAddedNamedAndRemoved)
{
    // With "page" taken, two clicks on Add must give "page1" and "page2", and the last one added
    // is selected.
    study->pages.Add("page");
    study->requests.Add("query=input&lang=FR");
    DriveTo(PublishPageId::Pages, [&](PagesDrivenWizard& wizard, Window& page) {
        using P = PublishPagesPage;
        auto& pages = static_cast<PublishPagesPage&>(page);
        PagesClick(page, P::AddButton);
        PagesClick(page, P::AddButton);
        ASSERT_EQ(pages.GetNames().GetCount(), 3);
        EXPECT_EQ(ToStdString(pages.GetNames().GetAt(1)), "page1");
        EXPECT_EQ(ToStdString(pages.GetNames().GetAt(2)), "page2");
        EXPECT_EQ(page.GetListSelection(P::ShortcutList), 2);
        EXPECT_NE(ToStdString(pages.GetLinks().GetAt(2)).find("query=input"), std::string::npos);
        // The name typed becomes an address name.
        PagesSelectRow(page, P::ShortcutList, 1);
        // The byte E8 is è in Latin-1. Capitals are lowered, the space dropped and the accent
        // taken off: "Mon Accès" becomes "monacces".
        page.SetItemText(P::NameEdit, "Mon Acc\xE8s");
        PagesNotify(page, P::NameEdit, EN_CHANGE);
        EXPECT_EQ(ToStdString(pages.GetNames().GetAt(1)), "monacces");
        // Removing the last entry selects the one before.
        PagesSelectRow(page, P::ShortcutList, 2);
        PagesClick(page, P::RemoveButton);
        EXPECT_EQ(pages.GetNames().GetCount(), 2);
        EXPECT_EQ(page.GetListSelection(P::ShortcutList), 1);
        page.CheckItem(P::AutomaticCheck, false);
        wizard.PressButton(ID_WIZNEXT);
    });
    ASSERT_EQ(study->pages.GetCount(), 2);
    // Names and links are stored as two lists matched by index, so both must have two entries, and
    // the link that was there first must come back unchanged.
    EXPECT_EQ(ToStdString(study->pages.GetAt(1)), "monacces");
    EXPECT_EQ(study->requests.GetCount(), 2);
    EXPECT_EQ(ToStdString(study->requests.GetAt(0)), "query=input&lang=FR");
    EXPECT_EQ(study->autoShortcuts, 0);
}

// Records the sheets the shortcut page asks to show.
class ShortcutShellValues : public StudyShellValues
{
public:
    int GetSurveyOpenMode() const override { return 0; }
    bool IsRecomputeAsked() const override { return false; }
    void ClearRecomputeAsked() override {}
    String GetOfficeSetting() const override { return String(); }
    void EnableEditing() override {}
    XMLAttributes GetLanguageAttributes(const String&) const override { return XMLAttributes(); }
    // Keeps the sheet's name and not its address, so a test can compare the list with plain texts.
    void ShowSheet(Study& study, Sheet& sheet) override { shown.push_back(ToStdString(study.sheets->GetName(&sheet))); }
    std::vector<std::string> shown;
};

TEST_F(WizardPagesTest, AShortcutsBoxesMakeItsLink)
{
    ShortcutShellValues shell;
    ScopedService<StudyShellValues> shellSlot{&shell};
    study->pages.Add("page");
    // The form named in the link must be found in the combo: Saisie is the second form, hence
    // entry 1.
    study->requests.Add("query=input&lang=FR&form=Saisie");
    DriveTo(PublishPageId::Pages, [&](PagesDrivenWizard& wizard, Window& page) {
        using P = PublishPagesPage;
        auto& pages = static_cast<PublishPagesPage&>(page);
        EXPECT_EQ(page.GetComboSelection(P::ActionCombo), 0);
        EXPECT_EQ(page.GetComboSelection(P::ElementCombo), 1) << "the second form, Saisie";
        EXPECT_EQ(ToStdString(page.GetItemText(P::ElementLabel)), "Formulaire :");
        EXPECT_FALSE(IsWindowEnabled(page.GetItem(P::ModifyCheck).GetHandle()));
        // A view: its kind's elements, the first one chosen.
        PagesChoose(page, P::ActionCombo, 3);
        EXPECT_EQ(ToStdString(page.GetItemText(P::ElementLabel)), "Vue :");
        std::string link = ToStdString(pages.GetLinks().GetAt(0));
        EXPECT_NE(link.find("query=results"), std::string::npos) << link;
        EXPECT_NE(link.find("view=Vue"), std::string::npos) << link;
        PagesClick(page, P::EditButton);
        EXPECT_EQ(shell.shown, std::vector<std::string>{"Vue"});
        // The summary table in the applet, open to changes.
        PagesChoose(page, P::ActionCombo, 4);
        PagesChoose(page, P::ElementCombo, 3);
        // Entry 1 is the applet format, written as "format=java". The format is set before the box
        // for changes is ticked, which was disabled at the start of this test.
        PagesChoose(page, P::FormatCombo, 1);
        page.CheckItem(P::ModifyCheck, true);
        PagesClick(page, P::ModifyCheck);
        link = ToStdString(pages.GetLinks().GetAt(0));
        EXPECT_NE(link.find("query=table"), std::string::npos) << link;
        EXPECT_NE(link.find("table=3"), std::string::npos) << link;
        EXPECT_NE(link.find("format=java"), std::string::npos) << link;
        EXPECT_NE(link.find("options=modify"), std::string::npos) << link;
        EXPECT_FALSE(IsWindowEnabled(page.GetItem(P::EditButton).GetHandle())) << "a table is not edited";
        wizard.PressButton(ID_WIZNEXT);
    });
    // The links looked at so far were the page's working list; this one shows that pressing Next
    // copied it to the study.
    EXPECT_NE(ToStdString(study->requests.GetAt(0)).find("table=3"), std::string::npos);
}

TEST(ShortcutLinks, ReadAndMakeTheSameChoice)
{
    using C = ShortcutChoice;
    // A leading "?" is skipped and %20 is decoded. Changes are allowed by "modify=1" or by the
    // word "modify" among the options, so "new%20modify" counts too. A table link without a number
    // gives element "0".
    struct Case
    {
        const char* link;
        int action;
        int format;
        bool modify;
        const char* element;
    } cases[] = {
        {"query=input&lang=FR&form=Saisie", C::Input, 0, false, "Saisie"},
        {"?query=consult&format=java&form=Accueil&modify=1", C::Consult, 1, true, "Accueil"},
        {"query=modify&form=Mon%20formulaire", C::Modify, 0, false, "Mon formulaire"},
        {"query=results&view=Vue", C::Results, 0, false, "Vue"},
        {"query=table&table=3&options=new%20modify", C::Table, 0, true, "3"},
        {"query=table", C::Table, 0, false, "0"},
        {"query=home&lang=FR", C::Other, 0, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.link);
        const ShortcutChoice read = ReadShortcutLink(c.link);
        EXPECT_EQ(read.action, c.action);
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.modify, c.modify);
        EXPECT_EQ(ToStdString(read.element), c.element);
        // A link of an action the choices do not cover comes back exactly as it was given. The
        // others are read a second time and compared by choice, since the made text need not match
        // the first one letter for letter.
        const String made = MakeShortcutLink(read, c.link);
        if (c.action == C::Other)
        {
            EXPECT_EQ(ToStdString(made), c.link);
            continue;
        }
        const ShortcutChoice again = ReadShortcutLink(made);
        EXPECT_EQ(again.action, read.action) << ToStdString(made);
        EXPECT_EQ(again.format, read.format);
        EXPECT_EQ(again.modify, read.modify);
        EXPECT_EQ(ToStdString(again.element), ToStdString(read.element));
    }
}

// Names are compared without regard to case, so "PAGE" takes "page". Number 1 is then the first
// free one although "page2" exists; once "page1" is added too, 1 and 2 are taken and the result is
// "page3".
TEST(MakeShortcutName, TakesTheFirstFreeNumber)
{
    Strings names;
    EXPECT_EQ(ToStdString(MakeShortcutName(names, "page")), "page");
    names.Add("PAGE");
    names.Add("page2");
    EXPECT_EQ(ToStdString(MakeShortcutName(names, "page")), "page1");
    names.Add("page1");
    EXPECT_EQ(ToStdString(MakeShortcutName(names, "page")), "page3");
}

TEST(CountIdentifierLines, CountsTheLinesAfterTheHeader)
{
    // The header line and blank lines do not count, and a last line without a line end does: the
    // second text has the lines A12 and B7 and gives 2. Without a header the first line is an
    // identifier like the others.
    struct Case
    {
        const char* text;
        int count;
    } cases[] = {{"Identificateur=V1=V2=...\r\n", 0},
                 {"Identificateur=V1\r\nA12=Dupont=3\r\n\r\nB7=Martin=1", 2},
                 {"A12=Dupont\nB7=Martin\n", 2},
                 {"", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountIdentifierLines(c.text), c.count);
    }
}

// Runs a check inside any dialog class once it is initialised. Unlike the driven wizard it does
// not close the dialog, so the check has to send OK or Cancel itself, or DoModal keeps waiting.
template <class D>
class CheckedPagesDialog : public D
{
public:
    using D::D;
    std::function<void(CheckedPagesDialog&)> check;

protected:
    bool OnInitDialog() override
    {
        const bool result = D::OnInitDialog();
        check(*this);
        return result;
    }
};

TEST_F(WizardPagesTest, IdentFormsDialogStoresTheFormNumbers)
{
    // Control 3 is the tick for identForms[0] and control 5 the one for identForms[1], with its
    // form in combo 6. Zero means no form, and a chosen form is stored as entry plus one: entry 1
    // gives 2.
    study->identForms[0] = 1;
    CheckedPagesDialog<PublishIdentFormsDialog> dialog(*study);
    dialog.check = [](CheckedPagesDialog<PublishIdentFormsDialog>& d) {
        EXPECT_TRUE(d.IsItemChecked(3));
        d.CheckItem(3, false);
        d.CheckItem(5, true);
        d.SetComboSelection(6, 1);
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(study->identForms[0], 0);
    EXPECT_EQ(study->identForms[1], 2);
    EXPECT_EQ(study->identForms[2], 0);
}

TEST_F(WizardPagesTest, MailsDialogEditsAddsAndLeavesOutMailsWithoutRecipients)
{
    Mail* kept = study->mails.Add(new Mail());
    kept->to = "a@exemple.fr";
    kept->replyTo = "r@exemple.fr";
    kept->subject = "Merci";
    // Conditions are matched to mails by index, so the one for this mail is added in the same
    // step.
    study->mailConditions.AddString("Q1 = 1");
    using M = PublishMailsDialog;
    CheckedPagesDialog<M> dialog(*study);
    dialog.check = [](CheckedPagesDialog<M>& d) {
        EXPECT_EQ(ToStdString(GetListBoxText(d.GetItem(M::MailList).GetHandle(), 0)), "a@exemple.fr");
        EXPECT_EQ(ToStdString(d.GetItemText(M::ConditionEdit)), "Q1 = 1");
        // Add appends an empty mail and selects it, so the fields below belong to row 1 and not to
        // the mail shown before.
        PagesClick(d, M::AddButton);
        EXPECT_EQ(d.GetListSelection(M::MailList), 1);
        EXPECT_TRUE(d.GetItemText(M::ToEdit).IsEmpty());
        d.SetItemText(M::ToEdit, "[Courriel]");
        d.SetItemText(M::SubjectEdit, "Vos réponses");
        d.SetItemText(M::BodyEdit, "Bonjour [Nom]");
        // Back to the first: the second's edits are kept, the first's shown.
        PagesSelectRow(d, M::MailList, 0);
        EXPECT_EQ(ToStdString(d.GetItemText(M::SubjectEdit)), "Merci");
        PagesSelectRow(d, M::MailList, 1);
        EXPECT_EQ(ToStdString(d.GetItemText(M::BodyEdit)), "Bonjour [Nom]");
        // A third without recipients goes nowhere.
        PagesClick(d, M::AddButton);
        d.SetItemText(M::SubjectEdit, "Sans destinataire");
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    ASSERT_EQ(study->mails.GetCount(), 2);
    // The third mail was dropped together with its condition. Had its condition stayed, the two
    // lists would no longer match.
    ASSERT_EQ(study->mailConditions.GetCount(), 2);
    EXPECT_EQ(ToStdString(study->mails[0]->to), "a@exemple.fr");
    // The check does not touch this field; it must survive the dialog's storing of the others.
    EXPECT_EQ(ToStdString(study->mails[0]->replyTo), "r@exemple.fr");
    EXPECT_EQ(ToStdString(study->mailConditions.GetAt(0)), "Q1 = 1");
    EXPECT_EQ(ToStdString(study->mails[1]->to), "[Courriel]");
    EXPECT_EQ(ToStdString(study->mails[1]->body), "Bonjour [Nom]");
    // A mail added without a condition still gets an entry, an empty one, which keeps the indexes
    // of both lists in step.
    EXPECT_TRUE(study->mailConditions.GetAt(1).IsEmpty());
}

TEST_F(WizardPagesTest, TheLinkPagesMailButtonFollowsItsCheck)
{
    DriveTo(PublishPageId::Link, [&](PagesDrivenWizard&, Window& page) {
        using P = PublishLinkPage;
        // The study has no mails here, so the box starts unticked and the button that opens the
        // mails starts disabled.
        EXPECT_FALSE(page.IsItemChecked(P::MailCheck));
        EXPECT_FALSE(IsWindowEnabled(page.GetItem(P::MailButton).GetHandle()));
        page.CheckItem(P::MailCheck, true);
        PagesClick(page, P::MailCheck);
        EXPECT_TRUE(IsWindowEnabled(page.GetItem(P::MailButton).GetHandle()));
    });
}

// The program's mail editor, when installed, is the one "..." opens; an
// emptied list unticks the mails.
TEST_F(WizardPagesTest, TheLinkPagesMailButtonOpensTheInstalledMailEditor)
{
    // Stands in for the program's editor: it counts its calls and empties both lists, as if the
    // user had removed all the mails.
    struct Editor : PublishMailsEditor
    {
        int opened = 0;
        bool EditMails(Study& edited, platform::HWND parent) override
        {
            ++opened;
            EXPECT_NE(parent, nullptr);
            edited.mails.RemoveAll();
            edited.mailConditions.RemoveAll();
            return true;
        }
    } editor;
    // Must be installed before the wizard runs. It is declared after the editor and so is
    // withdrawn before the editor is destroyed.
    ScopedService<PublishMailsEditor> installed(&editor);
    study->mails.Add(new Mail())->to = "a@exemple.fr";
    study->mailConditions.AddString("");
    DriveTo(PublishPageId::Link, [&](PagesDrivenWizard&, Window& page) {
        using P = PublishLinkPage;
        page.CheckItem(P::MailCheck, true);
        PagesClick(page, P::MailCheck);
        PagesClick(page, P::MailButton);
        EXPECT_FALSE(page.IsItemChecked(P::MailCheck));
    });
    EXPECT_EQ(editor.opened, 1);
    EXPECT_EQ(study->mails.GetCount(), 0);
}

TEST_F(WizardPagesTest, MailsDialogCancelledOrEmptiedLeavesTheRightMails)
{
    study->mails.Add(new Mail())->to = "a@exemple.fr";
    study->mailConditions.AddString("");
    using M = PublishMailsDialog;
    // Cancel comes first on purpose: it must leave the study's mail in place, and that mail is
    // what the OK round then removes. In the other order the Cancel round would start with an
    // empty list.
    for (const int button : {IDCANCEL, IDOK})
    {
        SCOPED_TRACE(button);
        CheckedPagesDialog<M> dialog(*study);
        dialog.check = [button](CheckedPagesDialog<M>& d) {
            PagesClick(d, M::RemoveButton);
            // With the last mail removed nothing is selected, and the fields are disabled since
            // there is no mail for them to edit.
            EXPECT_EQ(d.GetListSelection(M::MailList), -1);
            EXPECT_FALSE(IsWindowEnabled(d.GetItem(M::ToEdit).GetHandle()));
            (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), button);
        EXPECT_EQ(study->mails.GetCount(), button == IDCANCEL ? 1 : 0);
        EXPECT_EQ(study->mailConditions.GetCount(), study->mails.GetCount());
    }
}

TEST_F(WizardPagesTest, InputIDsDialogCountsAndSavesOnRequest)
{
    const String path = GetRunTempFolder() + "/ids-dialog.txt";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // on disk before the dialog reads it.
    std::ofstream(ToNativePath(path), std::ios::binary) << "Identificateur=V1\r\nA1=Dupont\r\n";
    File file(path);
    CheckedPagesDialog<PublishInputIDsDialog> dialog(file);
    dialog.check = [](CheckedPagesDialog<PublishInputIDsDialog>& d) {
        EXPECT_EQ(ToStdString(d.GetItemText(PublishInputIDsDialog::CountLabel)), "1 identificateur(s)");
        d.SetItemText(PublishInputIDsDialog::TextEdit, "Identificateur=V1\r\nA1=Dupont\r\nB2=Martin\r\n");
        // The label follows the text as it changes: the header is left out and A1 and B2 give 2.
        EXPECT_EQ(ToStdString(d.GetItemText(PublishInputIDsDialog::CountLabel)), "2 identificateur(s)");
        // OK asks whether to save, since the text was changed. The answer is queued first, because
        // the question appears while the click is still being handled.
        QueueMessageBoxAnswer(IDYES);
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ClearMessageBoxLog();
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    ASSERT_EQ(GetMessageBoxLog().size(), 1u);
    EXPECT_EQ(GetMessageBoxLog()[0].text, "Enregistrer les modifications ?");
    String saved;
    // Read back from disk and not from the dialog, to show that answering yes wrote the file with
    // its line ends intact.
    ASSERT_TRUE(ReadFileBytes(path, saved));
    EXPECT_EQ(ToStdString(saved), "Identificateur=V1\r\nA1=Dupont\r\nB2=Martin\r\n");
}

} // namespace

namespace
{

TEST(PresentationOfRequest, AppletOnlyForTheJavaFormat)
{
    // The value is compared whole and without regard to case: "JAVA" gives 2, "javascript" gives
    // 1. A request without a format, or an empty one, gives 1.
    struct Case
    {
        const char* request;
        int presentation;
    } cases[] = {{"query=input&format=java", 2}, {"?format=JAVA&query=input", 2}, {"query=input", 1},
                 {"query=input&format=javascript", 1}, {"", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(PresentationOfRequest(c.request), c.presentation);
    }
}

TEST_F(WizardPagesTest, WebPublicationTakesThePresentationOfTheStoredEntryRequest)
{
    study->pages.Add("saisie");
    study->requests.Add("query=input&format=java");
    publisher.presentation = 1;
    // The check is empty because getting to this page is enough: the presentation, set to 1 above,
    // must have become 2 from the stored request by then.
    DriveTo(PublishPageId::Variables, [](PagesDrivenWizard&, Window&) {});
    EXPECT_EQ(publisher.presentation, 2);
}

TEST_F(WizardPagesTest, OwnServerPageSelectsTheStudysLastServerAndKeepsTheNewOne)
{
    setup.SetSetting("Publication", "Simplifiée", "1");
    setup.SetSetting("Publication", "Destination", "1");
    RecentServers recent(setup.publishingServers);
    recent.Add("http://ancien", false, "u2", "p2");
    recent.Add("http://recent", false, "u1", "p1");
    study->publishUrl = "http://ancien";
    DriveTo(PublishPageId::Server, [](PagesDrivenWizard& wizard, Window& page) {
        EXPECT_EQ(page.GetComboSelection(PublishServerPage::DestinationCombo), 3);
        EXPECT_EQ(ToStdString(page.GetItemText(PublishServerPage::ServerNameEdit)), "ancien");
        PagesChoose(page, PublishServerPage::DestinationCombo, 1);
        page.SetItemText(PublishServerPage::ServerNameEdit, "neuf.example");
        page.SetItemText(PublishServerPage::PortEdit, "8080");
        wizard.PressButton(ID_WIZNEXT);
    });
    EXPECT_EQ(ToStdString(study->publishUrl), "http://neuf.example:8080");
    // A new RecentServers over the same list finds the address at position 0, so the server just
    // used was put at the front.
    EXPECT_EQ(ToStdString(RecentServers(setup.publishingServers).GetAddress(0)), "http://neuf.example:8080");
}

} // namespace

namespace
{

TEST_F(WizardPagesTest, HelpPageWritesItsStepsInBlue)
{
    DriveTo(PublishPageId::Help, [](PagesDrivenWizard&, Window& page) {
        // Controls 6, 9 and 12 are steps and must be coloured; 4 is the introduction and must not
        // be.
        for (const int id : {6, 9, 12, 4})
        {
            SCOPED_TRACE(id);
            auto dc = DeviceContext::CreateForBitmap(Bitmap::Create(2, 2));
            dc->SetTextColor(0x000000);
            // This is the message a static control sends its parent before painting. A result of
            // zero means the page left the colours alone, which is noted as 0xFFFFFF. Win32
            // colours keep blue in the high byte, so 0xFF0000 is blue and not red.
            const LRESULT coloured = SendMessage(page.GetHandle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                                 reinterpret_cast<LPARAM>(page.GetItem(id).GetHandle()));
            // The steps only; the introduction keeps the system's colour.
            EXPECT_EQ(coloured != 0 ? dc->GetTextColor() : 0xFFFFFFu, id == 4 ? 0xFFFFFFu : 0xFF0000u);
        }
    });
}

TEST_F(WizardPagesTest, HelpPageShowsItsPicture)
{
    DriveTo(PublishPageId::Help, [](PagesDrivenWizard&, Window& page) {
        const HWND picture = page.GetItem(PublishHelpPage::PictureControl).GetHandle();
        const auto* shown = reinterpret_cast<const Bitmap*>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
        ASSERT_NE(shown, nullptr);
        EXPECT_GT(shown->Width(), 32);
        // The low five bits of a static control's style hold its type, so the other style bits are
        // masked out before comparing.
        EXPECT_EQ(GetWindowLong(picture, GWL_STYLE) & 0x1F, static_cast<long>(SS_BITMAP));
    });
}

TEST_F(WizardPagesTest, ThemePickerShowsEachThemesPictureAndGivesTheChosenName)
{
    FormSkin blue;
    blue.name = "Bleu";
    blue.image = SUITE_SOURCE_DIR "/resources/images/publish/help.png";
    FormSkin green;
    green.name = "Vert";
    // Only the first theme has a picture, so both sides can be checked: entry 1 shows none and
    // entry 0 shows one.
    setup.catalogue.skins = {blue, green};
    // Given in lower case to show that the current theme is found without regard to case. The
    // dialog writes its choice back into this same string, in the catalogue's spelling.
    String chosen = "vert";
    using T = PublishThemeDialog;
    CheckedPagesDialog<T> dialog(setup, chosen);
    dialog.check = [](CheckedPagesDialog<T>& d) {
        const HWND picture = d.GetItem(T::PictureControl).GetHandle();
        EXPECT_EQ(d.GetListSelection(T::ThemeList), 1) << "the current theme, whatever its case";
        EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << "a theme without a picture";
        PagesSelectRow(d, T::ThemeList, 0);
        EXPECT_NE(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    ASSERT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(ToStdString(chosen), "Bleu");
}

TEST_F(WizardPagesTest, ThemePickerWithoutThemesSaysSoAndChoosesNothing)
{
    setup.catalogue.skins.clear();
    String chosen = "Bleu";
    using T = PublishThemeDialog;
    CheckedPagesDialog<T> dialog(setup, chosen);
    dialog.check = [](CheckedPagesDialog<T>& d) {
        EXPECT_FALSE(d.GetItemText(T::NoneLabel).IsEmpty());
        // With nothing to choose, OK is disabled and the dialog is left by Cancel, which must not
        // change the name passed in.
        EXPECT_FALSE(IsWindowEnabled(d.GetItem(IDOK).GetHandle()));
        (void)SendMessage(d.Window::GetHandle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(ToStdString(chosen), "Bleu");
}

} // namespace
