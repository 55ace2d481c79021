#pragma once

#include "core/io/File.h"
#include "ui/window/DialogBases.h"

class Study;

// "Formulaires d'identification": the form sheets that ask for the password,
// the input identifier and the observation key.
class PublishIdentFormsDialog : public Dialog
{
public:
    explicit PublishIdentFormsDialog(Study& study);

    static constexpr int FirstCheck = 3;  // 3, 5, 7
    static constexpr int FirstCombo = 4;  // 4, 6, 8

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void EnableCombos();

    Study& study;
};

// "Identificateurs de saisie": the identifiers file of the identification by
// file, one identifier with its label and variables per line.
class PublishInputIDsDialog : public Dialog
{
public:
    // file: the file edited (empty: a new one); it holds the file saved.
    explicit PublishInputIDsDialog(File& file);

    enum Control
    {
        TextEdit = 3,
        CountLabel = 4,
        NewButton = 5,
        OpenButton = 6,
    };

    // The first line of a new identifiers file.
    static const char* NewFileHeader();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnNew();
    void OnOpen();
    void OnTextChanged();
    // Asks to save changes; false when the dialog must stay open.
    bool CloseWithChanges();
    bool Save();

    File& file;
    bool changed = false;
    bool filling = false;
};

// The number of identifier lines of an identifiers file's text: its non-empty
// lines but the header.
int CountIdentifierLines(const String& text);
