#pragma once

#include "platform/framework/DocumentBase.h"
#include "study/Study.h"

#include <string>
#include <vector>

class PublicationSession;
struct TakeAwayChoice;

// A study as a document of the framework: the framework's steps (new, open,
// save, save as, close) become the study's own, and the study's modified
// state is the document's. The study server and the shell reach it as a Study.
class Document : public platform::DocumentBase, public Study
{
public:
    // Maps the document's commands (DocumentCommands.cpp).
    Document();
    ~Document() override;

    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    bool SaveModified() override;
    // Save as when the path is empty; the chosen path becomes the document's.
    bool DoSave(const std::string& path) override;
    // With replace, the path saved to becomes the document's path.
    bool DoSave(const std::string& path, bool replace);

    // Study's own.
    void SetModified(bool modified, Sheet* sheet) override;
    bool CloseIfAllowed() override;

    // 6 when the document may close (saved, not modified, or not the
    // exclusive user), 7 or 2 as answered, 2 when the save failed.
    int QuerySave(bool silent);

    // The import wizard on a copy of the database's settings; the study
    // takes the new database when the wizard and the password succeed.
    bool ReassociateDatabase();
    // The source the next new study takes without asking (a questionnaire
    // being opened, a start-up source).
    static void SetPendingSource(const File& source, const String& parameters);

    // The answers of a file or an address merged into the survey, with a
    // count of added and modified observations (DocumentImport.cpp).
    void ImportAnswers(const String& source, bool replace);
    // The take-away wizard for the active sheet, then the copy it asks for
    // (DocumentTakeAway.cpp); every failure is said in one message box.
    void TakeAway(Sheet* sheet);
    bool ExportApplet(const String& destination, Sheet& sheet, const String& suffix, const String& mailAddress,
                      const String& smtpServer);
    bool ExportOperatorModule(const String& destination, const TakeAwayChoice& choice);
    // Publishing to the host once the wizard finished (DocumentPublish.cpp):
    // false when the copy dialog was cancelled or a transfer failed. The
    // report, when given, is what a local export writes.
    bool PublishCopy(Sheet* sheet, Report* report, PublicationSession& publication, bool open);
    // Work stages (DocumentStages.cpp): whether a sheet is shown. The stage
    // commands pass no sheet, value 1 and no dialog flag.
    bool GoToStage(int stage, Sheet* sheet, int value, bool fromDialog);
    // Whether GoToStage would change nothing: the stage shows its sheet with no
    // action of its own, that sheet is the active one and no sheet of the other
    // family is shown (the command of the stage the user is at).
    bool IsAtStage(int stage) const;
    // The stage dialog; when cancelled, the study closes unless the user
    // cancels the save question, and then the dialog shows again.
    void RunStageDialog();
    // New sheets through their wizards (DocumentSheets.cpp); null when cancelled.
    Sheet* NewViewSheet(bool tables, bool graph);
    Sheet* NewFormSheet();
    void NewProfile();
    void RunComputation();
    // 35226 (more) and 35227 (fewer) on the first two decimal counts.
    void ChangeDecimals(int step);

private:
    bool SendPublishedFiles(PublicationSession& publication, const std::vector<String>& shortcutFiles);
    void WritePublicationSummary(PublicationSession& publication);
    // "publication.htm" in the study's folder.
    String GetPublicationSummaryFile() const;
    void MapDocumentCommands();
    void CloseShownSheets(bool forms, bool views);
    Sheet* FindStageSheet(int stage) const;
    Sheet* CreateStageSheet(int stage);
    bool RunNewSheetWizard(Sheet* sheet, bool form, bool tables, bool graph);
    bool ReadStudyFile(const String& file);
    bool ReadKeyedStudy(const String& bytes, const String& file);
    bool FinishOpening();
    void CloseShownSheets();
};
