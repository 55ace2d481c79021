#pragma once

#include "core/text/String.h"
#include "ui/window/DialogBases.h"

class Setup;

// "Journal des opérations": the reading journal's first bytes, whether it is
// kept ("Journal") and its reset.
class ScannerJournalDialog : public Dialog
{
public:
    // journalFile: "Journal.txt" as the settings' data-file lookup found it.
    ScannerJournalDialog(Setup& setup, const String& journalFile);

    // The most of the journal the dialog shows.
    static constexpr std::size_t ShownBytes = 32000;
    // The first ShownBytes of the file; empty when it does not open.
    static String ReadShownPart(const String& journalFile);

protected:
    bool OnInitDialog() override;

private:
    void ApplyCheck();
    void Reset();

    Setup& setup;
    String journalFile;
};
