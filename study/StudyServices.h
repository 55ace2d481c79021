#pragma once

#include "core/text/Strings.h"

#include <cstdint>
#include <memory>

// What a study owns or calls that lies above it (sheets, media, printing,
// result cells, URL reading). The layers above implement these interfaces
// and each program installs the factory and services at start-up
// (core/Service.h); tests install doubles.

class ResultCell; // a cell of a result table (objects)
class Sheet;      // one page of a study (sheets)
class Study;

// The sheets of one study, owned by it.
class StudySheets
{
public:
    virtual ~StudySheets() = default;
    virtual void DeleteAll() = 0;
    virtual int GetCount() const = 0;
    virtual Sheet* GetAt(int index) const = 0;
    // Compared ignoring case and accents; null when none.
    virtual Sheet* FindByName(const String& name) const = 0;
    virtual bool Contains(const Sheet* sheet) const = 0;
    virtual String GetName(const Sheet* sheet) const = 0;
    // Printed forms and screen forms.
    virtual bool IsForm(const Sheet* sheet) const = 0;
    // Marks objects for recomputation: with samplesOnly, those that depend on samples.
    virtual void Invalidate(bool samplesOnly) = 0;
    // The modified flag of one sheet, or (null) cleared on every sheet.
    virtual void SetModified(Sheet* sheet, bool modified) = 0;
    // Adds the existing files the sheets use that are not listed yet.
    virtual void CollectFiles(Strings& files, std::int64_t& total) const = 0;
};

// The study's media list, owned by it.
class StudyMedias
{
public:
    virtual ~StudyMedias() = default;
};

// The conditional cell formats of a study or of an object.
class StudyCellFormats
{
public:
    virtual ~StudyCellFormats() = default;
    virtual bool IsEmpty() const = 0;
    // The style text of the first format that applies; false when none does.
    virtual bool FindStyle(const ResultCell& cell, int context, int rows, String& style) const = 0;
};

// Makes the parts above for each new study.
class StudyPartsFactory
{
public:
    virtual ~StudyPartsFactory() = default;
    virtual std::unique_ptr<StudySheets> MakeSheets(Study& study) = 0;
    virtual std::unique_ptr<StudyMedias> MakeMedias(Study& study) = 0;
    virtual std::unique_ptr<StudyCellFormats> MakeCellFormats(Study& study) = 0;
};

// Printing of sheets with one page counter across a report.
class SheetPrinter
{
public:
    virtual ~SheetPrinter() = default;
    // Pages first to last (-1, -1: all), continuing the running job and page
    // counter when asked; false when the user cancelled.
    [[nodiscard]] virtual bool PrintSheet(Sheet& sheet, int firstPage, int lastPage, bool continuation) = 0;
    // Ends the running numbering (the counter back to -1).
    virtual void ResetPageCounter() = 0;
};

// Reading addresses (FTP, HTTP, HTTPS, files); the web layer installs it at
// start-up. With none installed nothing is fetched.
class UrlReader
{
public:
    virtual ~UrlReader() = default;
    // The whole resource as text; false when it cannot be had.
    [[nodiscard]] virtual bool ReadURL(const String& address, String& out) = 0;
};
