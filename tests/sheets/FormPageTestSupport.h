/*
 * Builds a three-question study with a form sheet on it, and objects whose output shows which
 * arguments the form writers passed to them. FormPageObject stands for the drawn side of an object
 * and ParameterInput for its question side; AddInput creates both and links them through the roles
 * map. SetUp fills the database before handing it to the study, then makes the form and turns the
 * inherited target towards it, so that the helpers add their objects to the form. Tests call the
 * helpers after SetUp and compare the written text with the labels, pages and positions they
 * chose.
 */
#pragma once

#include "tests/sheets/PageWriterTestSupport.h"

#include "core/text/NumberText.h"
#include "core/xml/XMLWriter.h"
#include "study/Study.h"
#include "survey/files/DBase.h"
#include "survey/QuestionTypes.h"
#include "survey/Survey.h"
#include "tests/support/SurveyAnswers.h"

#include <fstream>
#include <iterator>

namespace formpagetest
{
using namespace pagetest;

// A page object that also writes a marked element into the XML form
// description and its parameters for the applet and the collection file.
class FormPageObject : public HtmlObject
{
public:
    using HtmlObject::HtmlObject;
    // The attributes are handed to the writer before the element that is to carry them, so this
    // order must stay.
    void WriteFormXML(XMLWriter& writer, int record, int page) override
    {
        writer.SetAttributeString("name", String(name.c_str()));
        writer.SetAttributeInt("record", record);
        writer.SetAttributeInt("page", page);
        writer.WriteEmptyElement("mark");
    }
};

// The question side of an input object: its applet and collection
// parameters name it, with the arguments it was given.
class ParameterInput : public FakeInput
{
public:
    // The counter is raised before it is used and belongs to the caller, so numbering starts at q1
    // and runs on from one input to the next. An input labelled sexe, for observation 0 on page
    // index 1 without routing, writes "sexe 0 1 0 " followed by left,top.
    void WriteAppletParameters(HTMLOutputStream& html, int& counter, int record, int page, bool routing, int left,
                               int top) const override
    {
        html.WriteParam("q" + IntegerText(++counter),
                        String((label + " " + std::to_string(record) + " " + std::to_string(page) + " " +
                                std::to_string(routing) + " " + std::to_string(left) + "," + std::to_string(top))
                                   .c_str()));
    }
    // Unlike the applet parameter, this line has no observation number, puts the routing flag
    // before the page and ends with CR LF. For example, the label bloc with routing on page index
    // 0 starts as "q1=bloc 1 0 ".
    String GetCollectionParameters(int& counter, bool routing, int page, int left, int top) const override
    {
        return String(("q" + std::to_string(++counter) + "=" + label + " " + std::to_string(routing) + " " +
                       std::to_string(page) + " " + std::to_string(left) + "," + std::to_string(top) + "\r\n")
                          .c_str());
    }
    // Keeps the result of the latest call: one entry for each shown question, in the order shown,
    // holding the value if the question is in the list and -1 if it is not.
    void MarkReadingItems(const std::vector<const Question*>& list, int value) override
    {
        marks.clear();
        for (const Question* q : shown)
            marks.push_back(std::find(list.begin(), list.end(), q) != list.end() ? value : -1);
    }

    std::string label;
    std::vector<int> marks;
};

// A three-page form over a study of three questions and two observations.
class FormPageTest : public PageWriterTest
{
protected:
    void SetUp() override
    {
        PageWriterTest::SetUp();
        // The questions and answers are put in through the reference while this function still
        // owns the database. The question pointers kept in the fixture point into it and own
        // nothing.
        auto database = std::make_unique<DBase>(File("enquete.que"), "test");
        Survey& survey = *database;
        survey.SetRecordCount(2);
        sexe = studytest::AddQuestion(survey, TypeClosed, "sexe", "Homme\nFemme");
        age = studytest::AddQuestion(survey, TypeNumeric, "age");
        loisirs = studytest::AddQuestion(survey, TypeMultiple, "loisirs", "Lire;Marcher;Nager", 3);
        // The first observation answers 2, 40 and 1;3, the second 1, 41 and 2. Tests that read
        // back "40" or "1;3" depend on these values.
        studytest::SetCodes(*sexe, {2, 1});
        studytest::SetNumbers(*age, {40, 41});
        studytest::SetCodeLists(*loisirs, {{1, 3}, {2}});
        study.SetDatabase(std::move(database));
        form = std::make_unique<Sheet>(&study);
        // Kind 5 makes the sheet a form; with kind 0 the collection file has no id, variables or
        // question lines.
        form->kind = 5;
        // The helpers attach to target, so it has to point to the form before a test adds objects.
        target = form.get();
    }
    void TearDown() override
    {
        // The form was built on the study and is destroyed before the inherited teardown runs.
        form.reset();
        PageWriterTest::TearDown();
    }
    // The sheet takes ownership, so the returned pointer is valid as long as the object stays
    // attached. Rectangle and page index are set after attaching and are therefore the final
    // values. A top of one page height plus 30 gives page index 1, and a negative top counts as
    // page 0.
    FormPageObject* AddMarked(unsigned kind, platform::Rect rect, const std::string& name, bool mask = false)
    {
        auto object = std::make_unique<FormPageObject>(target, kind, name);
        FormPageObject* added = object.get();
        object->mask = mask ? 1 : 0;
        target->AttachObject(std::move(object));
        added->rect = rect;
        added->pageIndex = std::max(rect.top, 0) / PageHeight();
        return added;
    }
    // A text box on each page, 30 pixels below the page's top.
    std::vector<FormPageObject*> MarkedPages(int count = 3)
    {
        std::vector<FormPageObject*> list;
        for (int p = 0; p < count; ++p)
            list.push_back(AddMarked(KindTextBox, {20, p * PageHeight() + 30, 120, p * PageHeight() + 80},
                                     "page" + std::to_string(p + 1)));
        return list;
    }
    // An input object on the page showing the questions.
    FormPageObject* AddInput(int page, int top, const std::vector<Question*>& shown, const std::string& label)
    {
        FormPageObject* object =
            AddMarked(KindEntry, {20, page * PageHeight() + top, 200, page * PageHeight() + top + 40}, label);
        auto input = std::make_unique<ParameterInput>();
        input->shown = shown;
        input->label = label;
        // The raw pointer is stored before the input moves into the roles map, which owns it from
        // then on. The map's key is the drawn object, which is how the two halves find each other.
        inputs.push_back(input.get());
        roles.inputs[object] = std::move(input);
        return object;
    }
    static std::string Bytes(const std::string& path)
    {
        // Binary mode keeps CR LF pairs and picture bytes as they are on disk.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> List(const Strings& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(Text(list.GetAt(i)));
        return out;
    }

    // Declared before the form, so it is also destroyed after it.
    Study study;
    std::unique_ptr<Sheet> form;
    std::vector<ParameterInput*> inputs;
    Question* sexe = nullptr;
    Question* age = nullptr;
    Question* loisirs = nullptr;
};
} // namespace formpagetest
