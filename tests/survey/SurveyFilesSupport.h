#pragma once

#include "survey/hooks/UserPrompts.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace surveyfiles
{

// A fresh folder under the system's temporary folder, removed with its files.
class TempFolder
{
public:
    TempFolder()
    {
        char pattern[] = "/tmp/surveyfilesXXXXXX";
        path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~TempFolder() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string File(const char* name) const { return path + "/" + name; }
    std::string path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Records every message and question (in UTF-8, as the tests are written); answers questions from a queue (No
// once it is empty).
class RecordingPrompts : public UserPrompts
{
public:
    RecordingPrompts() { SetUserPrompts(this); }
    ~RecordingPrompts() override { SetUserPrompts(nullptr); }
    void ShowError(const String& text) override { errors.emplace_back(text.ToUTF8().GetText()); }
    void ShowWarning(const String& text) override { warnings.emplace_back(text.ToUTF8().GetText()); }
    bool AskYesNo(const String& text, bool defaultNo) override
    {
        questions.emplace_back(text.ToUTF8().GetText());
        defaults.push_back(defaultNo);
        if (next >= answers.size())
            return false;
        return answers[next++];
    }
    bool IsServerMode() const override { return serverMode; }

    std::vector<std::string> errors, warnings, questions;
    std::vector<bool> defaults;
    std::vector<bool> answers;
    std::size_t next = 0;
    bool serverMode = false;
};

} // namespace surveyfiles
