#pragma once

#include "core/text/String.h"
#include "core/text/Strings.h"

#include <cstdint>

// A file or directory path with the separator it is built with ('/' unless set
// otherwise). Paths stored in files come from Windows ("C:\a\b.que",
// "\\server\share\x", "..\x.rep"); they are taken apart as such, and '\' and '/'
// both separate. A root is a drive ("X:", up to the first ':'), a network root
// ("\\server") or, on Linux, a leading '/'.
class File : public String
{
public:
    File();
    File(const char* text); // NOLINT: texts convert implicitly, as Strings do
    File(const String& text); // NOLINT
    File(const File& other);
    File(const char* text, char separator);
    File(const String& text, char separator);
    File& operator=(const File& other);
    File& operator=(const String& other);
    File& operator=(const char* text);

    void Assign(const File& other);
    char GetSeparator() const { return separator; }

    // Root, directory components (empty ones kept) and name; any out may be null.
    void SplitPath(String* root, Strings* directories, String* name) const;
    String GetDrive() const;
    // The root and the directories joined with this path's separator.
    File GetDirectory() const;
    File GetName() const;
    // The name's text after its last '.', or "".
    String GetExtension() const;
    File GetNameWithoutExtension() const;
    File GetPathWithoutExtension() const;
    // Case- and accent-insensitive.
    bool HasExtension(const char* extension) const;
    // The separator goes between the path (when not empty and not already ending
    // in one) and the component; it becomes the path's separator.
    void Append(const String& component, char newSeparator);
    File MakeAbsolute(const File& base) const;
    File MakeRelative(const File& base) const;
    // Shortened for display to at most maximum bytes.
    virtual String AbbreviatePath(int maximum) const;

    static File GetCurrentDirectory();
    [[nodiscard]] bool SetCurrentDirectory() const;

    // A file (not a directory) exists under this path.
    bool Exists() const;
    // 0 when it is not a file that exists.
    std::int64_t GetSize() const;
    [[nodiscard]] bool CreateEmpty() const;
    // Overwrites the target.
    [[nodiscard]] bool CopyTo(const File& target) const;
    // An existing target is replaced only with replaceTarget. On success this
    // path becomes the target; on failure nothing changes, the target included.
    [[nodiscard]] bool Move(const File& target, bool replaceTarget);
    [[nodiscard]] bool Delete() const;
    // True when it was created or already exists.
    [[nodiscard]] bool CreateDirectory() const;
    [[nodiscard]] bool CreateDirectories() const;
    // Full paths of the files of this directory, or of the entries matching a
    // path ending in '*' (such as "/x/*.*" or "/x/report*"), matched without
    // regard to case; sorted by name.
    Strings ListFiles(bool recursive) const;
    Strings ListDirectories(bool recursive) const;
    // This path when no such file exists, else the first free numbered variant.
    File MakeUnique() const;
    // The prefix, the low 24 bits of the tick count and the low 8 bits of a
    // process-wide counter, both in lower-case hexadecimal.
    static String MakeUniqueName(const char* prefix);
    // A new empty file of this run's private temporary folder, made by this call
    // and readable by this user only; the empty path when none can be made.
    static File MakeTempFile();

private:
    String Build(const String& root, const Strings& parts, int from) const;

    char separator;
};

// The drive letter and each ASCII letter right after a '\' become capitals and
// every other ASCII letter small. A Linux path (leading '/') is left as it is:
// its case is part of its name.
void NormalizePathCase(String& path);
