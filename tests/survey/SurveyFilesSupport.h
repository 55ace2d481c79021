#pragma once

#include "core/text/String.h"
#include "platform/win/MessageBox.h"
#include "ui/sys/MessageBoxes.h"

#include <cstdlib>
#include <fstream>
#include <initializer_list>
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

// Reads the message boxes shown since it was made (texts in UTF-8, as the
// tests are written) and answers questions from a list, then No; clears the
// server-mode flag when it goes.
class RecordingPrompts
{
public:
    RecordingPrompts()
    {
        platform::SetMessageBoxEcho(false);
        Answer({});
    }
    ~RecordingPrompts()
    {
        SetServerMode(false);
        platform::ClearMessageBoxLog();
        platform::SetMessageBoxEcho(true);
    }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    void Answer(std::initializer_list<bool> answers)
    {
        std::vector<platform::MessageBoxRecord> log = platform::GetMessageBoxLog();
        shown.insert(shown.end(), log.begin(), log.end());
        platform::ClearMessageBoxLog();
        for (bool yes : answers)
            platform::QueueMessageBoxAnswer(yes ? platform::IDYES : platform::IDNO);
        for (int i = 0; i < 16; i++)
            platform::QueueMessageBoxAnswer(platform::IDNO);
    }
    void Clear()
    {
        Answer({});
        shown.clear();
    }
    std::vector<std::string> Errors() const { return Texts([](unsigned type) { return IsIcon(type, platform::MB_ICONSTOP); }); }
    std::vector<std::string> Warnings() const
    {
        return Texts([](unsigned type) { return !IsQuestion(type) && IsIcon(type, platform::MB_ICONEXCLAMATION); });
    }
    std::vector<std::string> Questions() const { return Texts(IsQuestion); }
    // Whether each question made No its default button.
    std::vector<bool> Defaults() const
    {
        std::vector<bool> out;
        for (const platform::MessageBoxRecord& r : All())
            if (IsQuestion(r.type))
                out.push_back(platform::MessageBoxDefault(r.type) == platform::IDNO);
        return out;
    }

private:
    static bool IsIcon(unsigned type, unsigned icon) { return (type & platform::MB_ICONMASK) == icon; }
    static bool IsQuestion(unsigned type) { return (type & platform::MB_TYPEMASK) == platform::MB_YESNO; }
    std::vector<platform::MessageBoxRecord> All() const
    {
        std::vector<platform::MessageBoxRecord> all = shown;
        std::vector<platform::MessageBoxRecord> log = platform::GetMessageBoxLog();
        all.insert(all.end(), log.begin(), log.end());
        return all;
    }
    template <class Test>
    std::vector<std::string> Texts(Test test) const
    {
        std::vector<std::string> out;
        for (const platform::MessageBoxRecord& r : All())
            if (test(r.type))
                out.emplace_back(String::FromBytes(r.text.data(), static_cast<int>(r.text.size())).ToUTF8().GetText());
        return out;
    }

    std::vector<platform::MessageBoxRecord> shown;
};

} // namespace surveyfiles
