/*
 * Runs the publish command: it prepares the document's shortcuts and a Publisher with its
 * defaults, then shows the wizard on them. The wizard's pages change that Publisher, and its last
 * page calls runPublication, which opens a session and has the document publish itself through it.
 * The publisher, context and session are locals, so they live just for one command.
 */
#include "web/publish/WebPublishing.h"

#include "core/Service.h"
#include "core/io/FileSystem.h"
#include "core/text/StdString.h"
#include "sheets/Sheet.h"
#include "shell/dialogs/WaitWindows.h"
#include "shell/settings/Setup.h"
#include "study/document/Document.h"
#include "ui/sys/SettingsFiles.h"
#include "web/ServerSettings.h"
#include "html/UrlText.h"
#include "web/publish/Publisher.h"
#include "web/publish/PublisherSession.h"
#include "web/publish/wizard/PublishCopyDialog.h"
#include "web/publish/wizard/PublishWizard.h"
#include "web/publish/wizard/ShortcutLinks.h"

#include <memory>

bool WebPublishing::Publish(Document& document, Sheet* sheet, Report* report, bool local)
{
    // Before the wizard, so that its pages page shows the form's input page.
    if (!local)
        (void)document.UpdateShortcuts(sheet, [](const String& form) {
            ShortcutChoice input;
            input.action = ShortcutChoice::Input;
            input.element = form;
            return MakeShortcutLink(input, String());
        });
    // The section "Serveur" of the program's own settings file.
    IniSettingsStore serverStore(ToNativePath(GetMainSettingsFile()));
    // A report's views are results: no form, hence no form pages.
    const bool forms = report == nullptr && (sheet == nullptr || sheet->IsForm());
    Publisher publisher(local, forms, setup, serverStore);
    if (forms)
        for (int i = 0; i < 6; ++i)
            publisher.controlVariables[i] = document.GetControlVariableState(i);
    // Without an online name the document's file name serves, less its extension. The result
    // becomes both the study name and the default page name.
    String name = document.GetOnlineName();
    if (name.IsEmpty())
        name = document.path.GetNameWithoutExtension();
    publisher.studyName = MakeUrlName(name);
    publisher.pageName = publisher.studyName;
    publisher.copyTo = File(String(document.path.GetDirectory()) + "/html");
    PublishWizardContext context{publisher, &document, {}};
    // Set before the wizard is built on the context. It captures publisher by reference, so it
    // reads the values as the pages left them when Finish is pressed, not those set above.
    context.runPublication = [&](bool open) {
        PublisherSession session(publisher, [](Publisher& p, bool hasLocalAnswers, std::int64_t bytes) {
            PublishCopyDialog dialog(p, hasLocalAnswers, bytes);
            return dialog.DoModal() == platform::IDOK;
        });
        // The opener hands the session a plain pointer, while this local keeps ownership. The wait
        // window is therefore destroyed when the publication returns, whether it succeeded or not.
        std::unique_ptr<WaitCopyDialog> wait;
        session.SetWaitOpener([&wait](const String& title) {
            wait = std::make_unique<WaitCopyDialog>(title);
            return wait.get();
        });
        return document.PublishCopy(sheet, report, session, open);
    };
    PublishWizard wizard(context);
    return wizard.DoModal() == platform::ID_WIZFINISH;
}

void InstallWebPublishing(Setup& setup)
{
    // The static is built on the first call and keeps a reference to that call's setup, which must
    // outlive it.
    static WebPublishing publishing(setup);
    Service<StudyPublishing>::Install(&publishing);
}
