#pragma once

#include "forms/pages/FormPage.h"

#include <vector>

// "Fonctionnement": how entry works on the form, and its hook library with
// the library's own parameter text ("Paramètres...").
class FormOptionsPage : public FormPage
{
public:
    // The buffer the library's Parametres may write into; one more byte,
    // out of the library's reach, always ends it.
    static constexpr int ParametersBufferSize = 32768;

    explicit FormOptionsPage(Sheet& sheet);

    bool OnApply() override;
    // The library file names of list 16, in the order of DLLExternes.txt.
    const std::vector<String>& GetLibraryNames() const { return libraryNames; }

protected:
    bool OnInitDialog() override;

private:
    void LoadLibraryList();
    void OnDelayRule();
    void OnLibraryRule();
    void OnParameters();

    std::vector<String> libraryNames;
};

// Runs the library's Parametres on the parameter text: it loads the library
// from the Modules folder, lets it edit the text in a bounded buffer and
// frees it. False with a message shown when it did not load or lacks the
// entry point; the text is then unchanged.
bool EditHookLibraryParameters(const String& library, const String& databasePath, String& parameters);
