#pragma once

#include "core/io/File.h"
#include "core/text/Variant.h"
#include "platform/win/WinTypes.h"
#include "ui/window/DialogBases.h"

class Study;

// What the dictionary editors read and change of the program's settings:
// the "Dictionnaires" folder, the stop-word file and the short stored form
// of a path. The program installs it as Service<DictionarySettings> with the
// study dialogs; tests install a double.
class DictionarySettings
{
public:
    virtual ~DictionarySettings() = default;
    virtual File GetDictionaryFolder() const = 0;
    // "Mots-outils" of "Fichiers".
    virtual String GetStopWordFile() const = 0;
    virtual void SetStopWordFile(const String& file) = 0;
    // Relative to the program's data folders when it lies in one.
    virtual File MakeShortPath(const File& path) const = 0;
};

// The editor of a dictionary file shared by the two dialogs: "Nouveau",
// "Ouvrir...", the name and count line, the text, and the question to save
// changes before the text is replaced or the dialog closed.
class DictionaryEditor : public Dialog
{
public:
    // The file edited, or empty for a new dictionary not saved yet.
    const File& GetFile() const { return file; }

protected:
    DictionaryEditor(const char* resource, const File& file, Study* study, bool withHeader);

    bool OnInitDialog() override;
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam) override;

    // Reads the file into the edit; an empty text gets the sample when new.
    void Load(bool isNew);
    // False when the user cancelled (the action is abandoned).
    bool SaveIfModified();
    void UpdateCount();
    virtual void OnTextChanged();
    // What the study forgets of the saved file.
    virtual void ForgetSaved() = 0;
    virtual String MakeSample() const = 0;
    // The count line's unit, after the count.
    virtual const char* Unit() const = 0;
    virtual std::size_t ReadLimit() const = 0;

    File file;
    Study* study;
    bool modified = false;

private:
    void OnNew();
    void OnOpen();

    bool withHeader;
    bool loading = false;
};

// "Règles de calcul des variables textes": the stop words, the text
// dictionary's use and the editor of its file; the values are written when
// closed with "Fermer", an empty value standing for objects that differ.
class TextDictionaryDialog : public DictionaryEditor
{
public:
    TextDictionaryDialog(Study* study, Variant& ignoreStopWords, Variant& mode, Variant& dictionaryFile);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void ForgetSaved() override;
    String MakeSample() const override;
    const char* Unit() const override { return "mots(s)"; }
    std::size_t ReadLimit() const override { return 32000; }

private:
    void Enable();
    void ChooseStopWords();

    Variant& ignoreStopWords;
    Variant& mode;
    Variant& dictionaryFile;
};

// "Dictionnaire de codes": the editor of a code dictionary file, whose first
// line names the columns; the opener reads the file back afterwards.
class CodeDictionaryDialog : public DictionaryEditor
{
public:
    CodeDictionaryDialog(const File& file, Study* study);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool OnTimer(platform::UINT_PTR id) override;
    void OnTextChanged() override;
    void ForgetSaved() override;
    String MakeSample() const override;
    const char* Unit() const override { return "code(s)"; }
    std::size_t ReadLimit() const override { return 0; }

private:
    void RaiseLimit(std::size_t length);
};

class Setup;

// The dictionary settings of the program's settings file.
class SetupDictionarySettings : public DictionarySettings
{
public:
    explicit SetupDictionarySettings(Setup& setup) : setup(setup) {}
    File GetDictionaryFolder() const override;
    String GetStopWordFile() const override;
    void SetStopWordFile(const String& file) override;
    File MakeShortPath(const File& path) const override;

private:
    Setup& setup;
};
