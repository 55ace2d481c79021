/*
 * Supplies page objects with recognisable HTML, page services that work in a folder of the test's
 * own, and small helpers that search the written text. PageWriterTest puts the fake services in
 * place for the length of a test and adds marked objects to the target sheet. A writer under test
 * then calls both sides: the objects leave their names in brackets in the output, and the services
 * answer with paths, address and frame setting from fields a test can change.
 */
#pragma once

#include "tests/sheets/SheetTestSupport.h"

#include "sheets/writers/PageServices.h"
#include "survey/Question.h"
#include "tests/support/TestOutput.h"
#include "html/HTMLOutputStream.h"

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace pagetest
{
using namespace sheettest;

// Writes "[name]" as its HTML, and as its web form adds the questions it shows.
class HtmlObject : public PageObject
{
public:
    HtmlObject(ObjectSheet* sheet, unsigned kind, std::string label) : PageObject(sheet, kind), name(std::move(label)) {}
    void WriteHTML(HTMLOutputStream& html, DC*, const String&, int, int, bool, const String&, int&, Strings&) override
    {
        html.WriteRaw(String(("[" + name + "]").c_str()));
    }
    // Adds to the caller's question list and validation script without clearing them, so the
    // results of several objects pile up. Each object contributes one check() line, even when it
    // shows no question.
    void WriteWebForm(HTMLOutputStream& html, DC*, int, int, bool, Questions& list, String& validation, const String&,
                      const String&, int&, Strings&) override
    {
        html.WriteRaw(String(("[" + name + " controls]").c_str()));
        for (Question* q : questions)
            list.Add(q);
        validation += "\tcheck();\r\n";
    }
    // The caption comes from its own field and stays empty until a test sets it; the name is not
    // used as a substitute.
    void GetQuestionCaption(String& caption) const override { caption = String(captionText.c_str()); }

    std::string name;
    std::string captionText;
    std::vector<Question*> questions;
};

// The server's page services, its files kept in the test's own folder.
class FakePageServices : public SheetPageServices
{
public:
    explicit FakePageServices(std::filesystem::path root) : folder(std::move(root))
    {
        // The folder must exist before a writer opens a file under a mapped path.
        std::filesystem::create_directories(folder);
    }
    String MapStudyFile(const Sheet&, const String& name) const override
    {
        return String((folder / Text(name)).string().c_str());
    }
    String GetStudyURL(const Sheet&) const override { return studyURL; }
    bool UsesFrames() const override { return frames; }
    // Keeps the query for the test to look at, then lets the offline services write the fields.
    // The method is const, which is why lastQuery is mutable.
    String WriteRequestFields(const String& query, const std::vector<std::pair<String, String>>& pairs) const override
    {
        lastQuery = Text(query);
        return offline.WriteRequestFields(query, pairs);
    }

    std::filesystem::path folder;
    String studyURL = "etude.qst?";
    bool frames = false;
    mutable std::string lastQuery;
    OfflinePageServices offline;
};

// Counts occurrences that do not overlap, since the search goes on behind each match: "aa" is
// found once in "aaa". The part must not be empty, because its length is what moves the search
// forward.
inline int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The value of the first attribute of that name after the first occurrence of anchor.
inline std::string AttributeAfter(const std::string& text, const std::string& anchor, const std::string& name)
{
    const std::size_t at = text.find(anchor);
    // The two marker texts tell a missing anchor from a missing attribute, and tests compare
    // against them to prove that a parameter exists.
    if (at == std::string::npos)
        return "<missing anchor>";
    const std::size_t start = text.find(name + "=\"", at);
    if (start == std::string::npos)
        return "<missing attribute>";
    // Skips the name, the equals sign and the opening quote: for value that is 5 + 2 characters.
    // The result then runs up to the next quote.
    const std::size_t from = start + name.size() + 2;
    return text.substr(from, text.find('"', from) - from);
}

// The sheet test with objects that write a visible mark and the server's page services.
class PageWriterTest : public SheetTest
{
protected:
    // The pointer is taken before the sheet becomes the owner. The page index follows from the top
    // edge by integer division, with negative tops clamped to 0, so it has to be updated if a test
    // moves the object to another page.
    HtmlObject* AddHtml(unsigned kind, platform::Rect rect, const std::string& name, bool mask = false)
    {
        auto object = std::make_unique<HtmlObject>(target, kind, name);
        HtmlObject* added = object.get();
        object->mask = mask ? 1 : 0;
        target->AttachObject(std::move(object));
        added->rect = rect;
        added->pageIndex = std::max(rect.top, 0) / PageHeight();
        return added;
    }
    // Page 0 is measured for the whole sheet, so the helpers assume pages of equal size.
    int PageHeight() const { return target->GetFullPageRect(0).Height(); }
    int PageWidth() const { return target->GetFullPageRect(0).Width(); }
    // An object of each page, 30 pixels below the page's top (inside its printable area).
    std::vector<HtmlObject*> ThreePages()
    {
        std::vector<HtmlObject*> list;
        for (int p = 0; p < 3; ++p)
            list.push_back(AddHtml(KindTextBox, {20, p * PageHeight() + 30, 120, p * PageHeight() + 80},
                                   "page" + std::to_string(p + 1)));
        return list;
    }

    // Declared before the slot that holds its address, so it is built first and destroyed last.
    FakePageServices services{testsupport::PerTestOutput("pagewriters")};
    ScopedService<SheetPageServices> servicesSlot{&services};
};
} // namespace pagetest
