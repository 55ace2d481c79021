#pragma once

#include "core/ServerMode.h"
#include "core/Service.h"
#include "core/UserPrompts.h"
#include "core/io/File.h"
#include "core/text/String.h"
#include "survey/answers/LockFileRoutines.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace surveyfiles
{

// A fresh folder under the test binary's temporary folder (in the build
// folder), removed with its files.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "surveyfilesXXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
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

// The value of type T stored at offset of a file's bytes.
template <typename T> T At(const std::string& bytes, std::size_t offset)
{
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof(T));
    return v;
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Live users of the lock file at path: bytes written, then one live mark per
// user counted in them, held until the result goes.
inline std::vector<std::unique_ptr<lock_file::Holder>> LiveLockUsers(const std::string& path, const std::string& bytes)
{
    WriteBytes(path, bytes);
    std::vector<std::unique_ptr<lock_file::Holder>> users;
    for (int n = bytes.size() >= 2 ? static_cast<unsigned char>(bytes[1]) : 0; n > 0; n--)
    {
        users.push_back(std::make_unique<lock_file::Holder>());
        if (!users.back()->Take(File(path.c_str())))
            std::abort();
    }
    return users;
}

// Records the questions and warnings shown while it lives (texts in UTF-8,
// as the tests are written), installed as the program's UserPrompts, and
// answers questions from a list, then No; clears the server-mode flag when
// it goes.
class RecordingPrompts : public UserPrompts
{
public:
    RecordingPrompts() : installed(this) {}
    ~RecordingPrompts() override { SetServerMode(false); }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    void Answer(std::initializer_list<bool> list) { answers.assign(list.begin(), list.end()); }
    void Clear()
    {
        answers.clear();
        shown.clear();
    }
    std::vector<std::string> Errors() const { return Texts(Kind::Error); }
    std::vector<std::string> Warnings() const { return Texts(Kind::Warning); }
    std::vector<std::string> Questions() const { return Texts(Kind::Question); }
    // Whether each question made No its default button.
    std::vector<bool> Defaults() const
    {
        std::vector<bool> out;
        for (const Shown& s : shown)
            if (s.kind == Kind::Question)
                out.push_back(s.defaultNo);
        return out;
    }

    bool Ask(const String& text, bool defaultNo) override
    {
        shown.push_back({Kind::Question, Utf8(text), defaultNo});
        if (answers.empty())
            return false;
        bool yes = answers.front();
        answers.erase(answers.begin());
        return yes;
    }
    void ShowError(const String& text) override { shown.push_back({Kind::Error, Utf8(text), false}); }
    void ShowWarning(const String& text) override { shown.push_back({Kind::Warning, Utf8(text), false}); }

private:
    enum class Kind { Question, Error, Warning };
    struct Shown
    {
        Kind kind;
        std::string text;
        bool defaultNo;
    };
    static std::string Utf8(const String& text) { return text.ToUTF8().GetText(); }
    std::vector<std::string> Texts(Kind kind) const
    {
        std::vector<std::string> out;
        for (const Shown& s : shown)
            if (s.kind == kind)
                out.push_back(s.text);
        return out;
    }

    std::vector<Shown> shown;
    std::vector<bool> answers;
    ScopedService<UserPrompts> installed;
};

} // namespace surveyfiles
