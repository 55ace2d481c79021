#pragma once

#include "analysis/shell/transfer/RtfWriter.h"

#include <string>

// The report writer: the thirteen report operations over a document of the
// program's own. What is pasted is the last clipboard element (its table,
// its picture or its text, line breaks ending paragraphs); a paragraph takes
// the typography in force when its first text came. The document is saved
// as RTF (format 2) or as an OpenDocument text (format 4).
namespace quorin
{

inline constexpr int ReportFormatRtf = 2;
inline constexpr int ReportFormatOdt = 4;

// Typographies: 0 normal, 1 emphasised (bold), 3 heading.
inline constexpr int TypoNormal = 0;
inline constexpr int TypoEmphasised = 1;
inline constexpr int TypoHeading = 3;

class ReportWriter
{
public:
    virtual ~ReportWriter() = default;
    void Prepare(int format);
    // 0 when a document is open: the one this writer made earlier.
    int DocumentOpen(const std::string& name);
    // 0: a new empty document.
    int DocumentCreate();
    virtual void Coller();
    // The typography in force before.
    virtual int Typo(int typography);
    // Saves the document as a file of the format and keeps its name; 0 when saved.
    int Creer(int format, const std::string& path);
    // Saves under its name; 0 when saved, 1 without a name or when the file failed.
    int Enregistrer();
    // Opens the saved document with the desktop's opener.
    void Activer();
    void Page(const std::string& text, int options);
    // Bound as the other operations, never called by the report output.
    int Style(int) { return 0; }
    int Taille(int) { return 0; }
    int Justification(int) { return 0; }
    int DocumentSaveAs(const std::string&) { return 1; }

    bool HasDocument() const { return open; }
    const std::string& Path() const { return path; }
    int Format() const { return format; }
    // The document with the paragraph being written ended.
    const RtfDocument& Document();

private:
    void EndParagraph();
    void PasteText(const std::string& text);

    bool open = false;
    int format = ReportFormatRtf;
    int typography = TypoNormal;
    std::string pending;
    RtfStyle pendingStyle = RtfStyle::Normal;
    RtfDocument document;
    std::string path;
};

// The document as an OpenDocument text; false (the file unchanged) when it
// could not be written.
[[nodiscard]] bool SaveOdtDocument(const RtfDocument& document, const std::string& path);

} // namespace quorin
