/*
 * Runs Document::TakeAway with a fake for the wizard, the destination dialog and the module
 * folder, then checks the files left on disk, the messages shown and the steps of the wait window.
 * The fixture installs the fake for its own lifetime, and a test fills services.choice with the
 * answers the wizard is to give. The kind in that choice decides the path: 4, 5 and 6 produce a
 * module followed by the sheet's parameters, 3 a module with a start-up file and a copied study.
 */
#include "study/document/Document.h"

#include "core/Service.h"
#include "core/text/StdString.h"
#include "platform/win/MessageBox.h"
#include "study/online/StudyOnlineServices.h"
#include "survey/files/DBase.h"
#include "ui/sys/SettingsFiles.h"
#include "tests/study/files/StudyFileTestSupport.h"
#include "tests/study/StudyTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace studytest;

namespace
{

// Modules in a test folder; the wizard answers with the choice set.
class FakeTakeAway : public TakeAwayServices
{
public:
    String GetModuleFile(const String& name) const override { return String((folder + "/").c_str()) + name; }
    // Writes its arguments out in plain text, so that a comparison of the produced program shows
    // which id, address and server were passed in.
    String WriteSheetParams(Sheet& sheet, const String& studyId, const String& mail, const String& smtp) override
    {
        return "[Params]\r\nsheet=" + sheet.name + "\r\nid=" + studyId + "\r\nmail=" + mail + "\r\nsmtp=" + smtp +
               "\r\n";
    }
    bool RunWizard(Study&, Sheet*, TakeAwayChoice& out) override
    {
        // The answers are handed over even when finished is false; the return value alone tells of
        // a cancelled wizard.
        out = choice;
        return finished;
    }
    String AskDestination(const String& proposed) override
    {
        // The parameter hides the field of the same name, hence this->. The path returned does not
        // depend on the proposal, which is kept for a later check.
        this->proposed = ToStdString(proposed);
        return destination.c_str();
    }

    std::string folder;
    TakeAwayChoice choice;
    bool finished = true;
    std::string destination;
    std::string proposed;
};

class DocumentTakeAwayTest : public ::testing::Test
{
protected:
    DocumentTakeAwayTest() : installed(&services)
    {
        platform::SetMessageBoxEcho(false);
        platform::ClearMessageBoxLog();
        folder = TestFolder("online_takeaway");
        services.folder = folder + "/Modules";
        std::filesystem::create_directories(services.folder);
        // A module holds its own name and ends in "|", so the expected bytes show which module was
        // taken and where the parameters begin.
        for (const char* module : {"TalvekApplet", "TalvekAppletSH4"})
            std::ofstream(services.folder + "/" + module, std::ios::binary) << "MODULE-" << module << "|";
        document.id = "ID42";
        document.path = File((folder + "/etude.hyp").c_str());
        services.destination = folder + "/out.exe";
    }
    ~DocumentTakeAwayTest() override { platform::SetMessageBoxEcho(true); }

    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& record : platform::GetMessageBoxLog())
            texts.push_back(record.text);
        return texts;
    }

    StudyEnvironment environment;
    ShellValuesScope shell;
    FakeTakeAway services;
    // Declared after services, and so built after it and destroyed before it: the installed
    // pointer does not outlive the fake.
    ScopedService<TakeAwayServices> installed;
    std::string folder;
    Document document;
    Sheet form{"Formulaire", true};
};

TEST_F(DocumentTakeAwayTest, ProgramsCarryTheModuleAndTheSheetParameters)
{
    // In these cases the address and server get through for kind 4 with mailReturn set; kinds 5
    // and 6 leave them blank although it is set. Kind 6 also adds the processor to the module
    // name, so SH4 picks the second module.
    struct Case
    {
        int kind;
        bool mail;
        const char* processor;
        const char* expected;
    } cases[] = {
        {4, false, "ARM", "MODULE-TalvekApplet|[Params]\r\nsheet=Formulaire\r\nid=ID42\r\nmail=\r\nsmtp=\r\n"},
        {4, true, "ARM", "MODULE-TalvekApplet|[Params]\r\nsheet=Formulaire\r\nid=ID42\r\nmail=a@b.c\r\nsmtp=smtp.b.c\r\n"},
        {5, true, "ARM", "MODULE-TalvekApplet|[Params]\r\nsheet=Formulaire\r\nid=ID42\r\nmail=\r\nsmtp=\r\n"},
        {6, true, "SH4", "MODULE-TalvekAppletSH4|[Params]\r\nsheet=Formulaire\r\nid=ID42\r\nmail=\r\nsmtp=\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind * 10 + c.mail);
        platform::ClearMessageBoxLog();
        // Plays the answers file left beside an earlier out.exe. The new program must not take it
        // over, so it has to be gone afterwards.
        std::ofstream(folder + "/out.txt") << "old local answers";
        services.choice.kind = c.kind;
        services.choice.mailReturn = c.mail;
        services.choice.mailAddress = "a@b.c";
        services.choice.smtpServer = "smtp.b.c";
        services.choice.processor = c.processor;
        document.TakeAway(&form);
        EXPECT_EQ(ReadFileBytes(folder + "/out.exe"), c.expected);
        EXPECT_FALSE(std::filesystem::exists(folder + "/out.txt"));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("online_takeaway"), std::string::npos) << Messages()[0];
    }
    EXPECT_EQ(services.proposed, folder + "/etude.exe");
}

TEST_F(DocumentTakeAwayTest, MissingModuleAndCancelledWizard)
{
    services.choice.kind = 6;
    // The fixture has no module for this processor, so the copy must end in one message and no
    // program.
    services.choice.processor = "MIPS";
    document.TakeAway(&form);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Fichier \"" + services.folder + "/TalvekAppletMIPS\" introuvable.");
    EXPECT_FALSE(std::filesystem::exists(folder + "/out.exe"));

    platform::ClearMessageBoxLog();
    services.finished = false;
    // Kind 4 has its module in the folder, so the missing program can be put down to the cancelled
    // wizard alone.
    services.choice.kind = 4;
    document.TakeAway(&form);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(folder + "/out.exe"));
}

// The operator module's start-up file, read the way the program reads a
// reader file: the study it names, the posts' stages and the two flags.
TEST_F(DocumentTakeAwayTest, TheOperatorFolderRecordsTheStagesAndFlagsForTheModule)
{
    std::ofstream(services.folder + "/" + ToStdString(Literal("Opérateur")), std::ios::binary) << "OPERATOR";
    document.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
    struct Case
    {
        const char* stages;
        bool importAllowed;
        bool sharedFiles;
    } cases[] = {{"235", true, false}, {"5", false, true}, {"", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stages);
        platform::ClearMessageBoxLog();
        std::filesystem::remove(folder + "/out.ini");
        services.choice = TakeAwayChoice();
        services.choice.kind = 3;
        services.choice.stages = c.stages;
        services.choice.importAllowed = c.importAllowed;
        services.choice.sharedFiles = c.sharedFiles;
        document.TakeAway(&form);
        EXPECT_EQ(ReadFileBytes(folder + "/out.exe"), "OPERATOR");
        ASSERT_TRUE(std::filesystem::exists(folder + "/out.ini"));
        // ReadSetting looks in out.ini until the matching pop. The values are checked after the
        // pop, because a failing ASSERT leaves the function and would leave the file pushed.
        PushSettingsFile((folder + "/out.ini").c_str());
        const String sectionName = Literal("Démarrage");
        const char* section = sectionName.GetText();
        const String study = ReadSetting(section, "Fichier", Variant(String())).ToString();
        const String stages = ReadSetting(section, "Stades", Variant(String("-"))).ToString();
        // The default -1 differs from both values a flag can have: a missing line gives -1 and
        // fails even where 0 is expected.
        const int importAllowed = ReadSetting(section, "Importer", Variant(-1)).ToInt();
        const int sharedFiles = ReadSetting(section, "Partage", Variant(-1)).ToInt();
        PopSettingsFile();
        // The path is relative to the start-up file: out.exe gets a folder named out beside it,
        // with the study renamed to match.
        EXPECT_EQ(ToStdString(study), "out/out.hyp");
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + ToStdString(study)));
        EXPECT_EQ(ToStdString(stages), c.stages);
        EXPECT_EQ(importAllowed, c.importAllowed ? 1 : 0);
        EXPECT_EQ(sharedFiles, c.sharedFiles ? 1 : 0);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_NE(Messages()[0].find("online_takeaway"), std::string::npos) << Messages()[0];
    }
}

TEST_F(DocumentTakeAwayTest, CopiesShowTheirWaitWindowStepByStep)
{
    RecordedCopyWait wait;
    services.choice.kind = 4;
    document.TakeAway(&form);
    const std::vector<std::string> applet = {"open:Copie des fichiers...", "text:Copie du module",
                                             "text:Copie des fichiers", "close"};
    EXPECT_EQ(wait.steps, applet);

    wait.steps.clear();
    std::ofstream(services.folder + "/" + ToStdString(Literal("Opérateur")), std::ios::binary) << "OPERATOR";
    std::ofstream(folder + "/codes.txt") << "A=Alpha\n";
    document.SetDatabase(MakeDatabase((folder + "/etude.que").c_str()));
    // A code question that names its codes file by a relative path makes the copy bring that file
    // too, which adds a step of its own to the list.
    document.GetSurvey()->GetQuestion(0)->SetType(TypeCode);
    document.GetSurvey()->GetQuestion(0)->GetRecord().FichierCodes.Set("codes.txt");
    services.choice = TakeAwayChoice();
    services.choice.kind = 3;
    document.TakeAway(&form);
    const std::vector<std::string> operatorModule = {"open:Copie des fichiers...", "text:Copie du module",
                                                     "text:Copie de l'enquête", "text:Copie de \"codes.txt\"",
                                                     "close"};
    EXPECT_EQ(wait.steps, operatorModule);
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/codes.txt"));
}

} // namespace
