/*
 * Asks what to do with the answers and the referenced files just before sending, and writes the
 * choices into the Publisher. The publisher's comparison text decides which answer choices are
 * offered, and the size of the referenced files decides whether their check box is shown.
 */
#include "web/publish/wizard/PublishCopyDialog.h"

#include "core/text/NumberText.h"
#include "ui/sys/MessageBoxes.h"
#include "web/publish/Publisher.h"
#include "web/publish/PublisherSession.h"

PublishCopyDialog::PublishCopyDialog(Publisher& publisher, bool hasLocalAnswers, std::int64_t referencedBytes)
    : Dialog("IDD_PUBLISH_COPYDIALOG"), publisher(publisher), hasLocalAnswers(hasLocalAnswers),
      referencedBytes(referencedBytes)
{
}

bool PublishCopyDialog::OnInitDialog()
{
    const bool result = Dialog::OnInitDialog();
    // "=" permits keeping the answers and preselects that choice. An empty comparison gives
    // neither same nor incompatible: Keep is disabled, but no differences are shown. Other text is
    // shown as the list of differences.
    const bool same = publisher.comparison == "=";
    for (int id = AnswersGroup; id <= LocalAnswersRadio; ++id)
        ShowItem(id, publisher.forms);
    EnableItem(KeepRadio, same);
    EnableItem(LocalAnswersRadio, hasLocalAnswers);
    CheckRadio(InitialiseRadio, LocalAnswersRadio, same ? KeepRadio : InitialiseRadio);
    const bool incompatible = !publisher.comparison.IsEmpty() && !same;
    ShowItem(IncompatibleLabel, incompatible);
    ShowItem(DifferencesText, incompatible);
    SetItemText(DifferencesText, incompatible ? publisher.comparison : String());
    const bool large = referencedBytes > PublisherSession::SmallReferencedFiles;
    // Whole kilobytes, rounded down: 1,536,000 bytes show as 1500.
    SetItemText(DictionariesCheck, Literal("Publier les dictionnaires et images utilisées par l'étude (%s Ko)")
                                       .Format1(IntegerText(static_cast<int>(referencedBytes / 1024))));
    CheckItem(DictionariesCheck, publisher.sendDictionaries);
    ShowItem(DictionariesCheck, large);
    return result;
}

void PublishCopyDialog::OnOK()
{
    if (publisher.forms)
    {
        const int chosen = GetCheckedButton(InitialiseRadio, LocalAnswersRadio);
        // The chosen button's own label is the question. Refusing it returns before anything is
        // stored, and the dialog stays open.
        if (AskOkCancel(GetItemText(chosen) + ".") != platform::IDOK)
            return;
        // 0 initialises the answers, 1 keeps them and 2 sends the local ones. Without forms the
        // mode is left as it was.
        publisher.answersMode = chosen == KeepRadio ? 1 : chosen == LocalAnswersRadio ? 2 : 0;
    }
    // Small files go regardless of the check box, which is hidden in that case and could not be
    // changed by the user.
    publisher.sendDictionaries = referencedBytes <= PublisherSession::SmallReferencedFiles ||
                                 IsItemChecked(DictionariesCheck);
    Dialog::OnOK();
}
