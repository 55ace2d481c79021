// The dialogs the page viewer opens on one object: a card's profile with its
// variable or variables, and a text box's text.
#include "InputObjectTestSupport.h"

#include "forms/dialogs/CardProfileDialogs.h"
#include "forms/dialogs/LegendEditDialog.h"
#include "forms/dialogs/SheetDialog.h"
#include "forms/pages/FormPageServices.h"

#include "objects/ObjectFactory.h"
#include "objects/cards/ResultCardKinds.h"
#include "objects/cards/group/GroupObject.h"
#include "objects/cards/variable/VariableObject.h"
#include "objects/drawn/DrawnObjectKinds.h"
#include "objects/results/ResultSettings.h"
#include "objects/results/ResultsSetup.h"
#include "objects/results/TableStyle.h"
#include "objects/drawn/TextBox.h"
#include "platform/controls/StandardControls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/Input.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/WinConstants.h"
#include "platform/win/Windows.h"
#include "study/Study.h"
#include "SuiteResources.h"
#include "survey/Question.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace platform;

void CardDialogPress(Window& dialog, int id)
{
    (void)SendMessage(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog.GetItem(id).GetHandle()));
}

void CardDialogNotify(Window& dialog, int id, unsigned code)
{
    (void)SendMessage(dialog.GetHandle(), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                      reinterpret_cast<LPARAM>(dialog.GetItem(id).GetHandle()));
}

// Runs the check once the dialog is up; a dialog the check left open ends with Cancel.
template <class Base> class CardDriven : public Base
{
public:
    using Base::Base;
    std::function<void(Window&)> check;
    bool shown = false;

protected:
    bool OnInitDialog() override
    {
        const bool result = Base::OnInitDialog();
        shown = true;
        Window self(this->Window::GetHandle());
        if (check)
            check(self);
        if (!IsDialogEnded(self.GetHandle()))
            this->EndDialog(IDCANCEL);
        return result;
    }
};

// The profile menu writes a condition.
class CardDialogsMenu : public ConstraintProfileMenu
{
public:
    bool EditConstraint(Profile& constraint, Survey*, Study&, Sheet&, const platform::Point&) override
    {
        ++opened;
        constraint.expression = String("q1 = 1");
        return true;
    }
    int opened = 0;
};

// Answers the next modal dialog from a timer of its loop, telling its caption.
std::function<void(Window&)>& CardDialogAnswer()
{
    static std::function<void(Window&)> answer;
    return answer;
}

void CardDialogAnswerActive(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND active = GetActiveWindow();
    if (active == nullptr || !CardDialogAnswer())
        return;
    (void)KillTimer(nullptr, id);
    Window dialog(active);
    auto answer = std::move(CardDialogAnswer());
    CardDialogAnswer() = nullptr;
    answer(dialog);
}

void CardDialogAnswerNext(std::function<void(Window&)> answer)
{
    CardDialogAnswer() = std::move(answer);
    (void)SetTimer(nullptr, 0, 1, CardDialogAnswerActive);
}

class CardDialogsViewer : public SheetDialog
{
public:
    using SheetDialog::SheetDialog;
    std::function<void(CardDialogsViewer&)> check;

protected:
    bool OnInitDialog() override
    {
        const bool result = SheetDialog::OnInitDialog();
        if (check)
            check(*this);
        if (!IsDialogEnded(Window::GetHandle()))
            EndDialog(IDOK);
        return result;
    }
};

// The result settings the cards read, plain.
class CardDialogsResultsSetup : public ResultsSetup
{
public:
    String FormatLength(int length) const override { return String(std::to_string(length).c_str()); }
    int ParseLength(const String& text) const override { return std::atoi(text.GetText()); }
    String FormatPercent(double value, int) const override { return String(std::to_string(value).c_str()); }
    double ParsePercent(const String& text) const override { return std::atof(text.GetText()); }
    int GetPercentDecimals() const override { return 1; }
    int GetValueDecimals() const override { return 2; }
};

class CardDialogsResultSettings : public ResultSettings
{
public:
    std::vector<TableStyle>& GetTableStyles() override { return styles; }
    const std::vector<std::uint32_t>& GetColourList() const override { return colours; }
    int GetPaletteCount() const override { return 0; }
    std::vector<std::uint32_t> GetPaletteColours(int) const override { return {}; }
    std::uint32_t GetBuiltInColour(int index) const override { return static_cast<std::uint32_t>(index); }
    String GetLanguageCode() const override { return "FR"; }
    String FindMediaFile(const String&) const override { return String(); }
    std::vector<TableStyle> styles;
    std::vector<std::uint32_t> colours;
};

// A study's page sheet over the fixture's survey of q1, q2 and q3.
class FormCardDialogsTest : public inputtest::InputObjectTest
{
protected:
    void SetUp() override
    {
        RegisterResultCardKinds();
        RegisterDrawnObjectKinds();
        InputObjectTest::SetUp();
        (void)RegisterStandardControls();
        resources::RegisterSuiteResources();
        q1 = AddClosed(TypeClosed, "q1", 3);
        q2 = AddClosed(TypeClosed, "q2", 2);
        q3 = AddClosed(TypeClosed, "q3", 2);
        study = std::make_unique<Study>();
        made = std::make_unique<Sheet>(study.get());
        made->kind = 0;
        made->pageCount = 1;
        ClearMessageBoxLog();
        SetMessageBoxEcho(false);
    }
    void TearDown() override
    {
        SetMessageBoxEcho(true);
        CardDialogAnswer() = nullptr;
        made.reset();
        study.reset();
        InputObjectTest::TearDown();
    }
    template <class Kind> Kind* AddCard(unsigned kind)
    {
        std::unique_ptr<Object> object = MakeObject(kind, &Shown());
        EXPECT_TRUE(object);
        auto* card = dynamic_cast<Kind*>(object.get());
        EXPECT_NE(card, nullptr);
        Shown().AttachObject(std::move(object));
        card->survey = &survey;
        card->rect = {10, 10, 300, 200};
        return card;
    }
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const MessageBoxRecord& box : GetMessageBoxLog())
            texts.push_back(box.text);
        return texts;
    }

    CardDialogsResultsSetup resultsSetup;
    ScopedService<ResultsSetup> installedResults{&resultsSetup};
    CardDialogsResultSettings resultSettings;
    ScopedService<ResultSettings> installedSettings{&resultSettings};
    CardDialogsMenu menu;
    ScopedService<ConstraintProfileMenu> menuService{&menu};
    std::unique_ptr<Study> study;
    std::unique_ptr<Sheet> made;
    Sheet& Shown() { return *made; }
    Question* q1 = nullptr;
    Question* q2 = nullptr;
    Question* q3 = nullptr;
};

TEST_F(FormCardDialogsTest, VariableProfileRefusesAnEmptyConditionThenSetsProfileAndQuestion)
{
    auto* card = AddCard<VariableObject>(KindVariableCard);
    card->variableName = "q2";
    CardDriven<VariableProfileDialog> dialog(*card);
    dialog.check = [&](Window& d) {
        EXPECT_EQ(d.GetComboSelection(8), 1) << "the card's question";
        EXPECT_FALSE(d.IsItemChecked(3));
        EXPECT_FALSE(IsWindowEnabled(d.GetItem(6).GetHandle()));
        d.CheckItem(3, true);
        CardDialogPress(d, 3);
        EXPECT_TRUE(IsWindowEnabled(d.GetItem(6).GetHandle()));
        // Ticked without a condition: refused, the dialog stays.
        CardDialogPress(d, IDOK);
        EXPECT_FALSE(IsDialogEnded(d.GetHandle()));
        EXPECT_EQ(Boxes(), (std::vector<std::string>{formstest::Str(Literal("La définition du filtre est incomplète"))}));
        EXPECT_EQ(card->profile.active, 0);
        CardDialogPress(d, 6);
        EXPECT_EQ(menu.opened, 1);
        d.SetItemText(4, String("Hommes"));
        d.SetComboSelection(8, 2);
        CardDialogPress(d, IDOK);
        EXPECT_TRUE(IsDialogEnded(d.GetHandle()));
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDOK);
    EXPECT_EQ(card->profile.active, 1);
    EXPECT_EQ(formstest::Str(card->profile.expression), "q1 = 1");
    EXPECT_EQ(formstest::Str(GetLanguageText(card->profile.names, &survey)), "Hommes");
    EXPECT_EQ(formstest::Str(card->variableName), "q3");

    // Cancel changes nothing.
    CardDriven<VariableProfileDialog> again(*card);
    again.check = [](Window& d) {
        d.CheckItem(3, false);
        d.SetComboSelection(8, 0);
    };
    EXPECT_EQ(again.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(card->profile.active, 1);
    EXPECT_EQ(formstest::Str(card->variableName), "q3");
}

TEST_F(FormCardDialogsTest, GroupProfileMovesAndReplacesQuestionsWithTheirRules)
{
    auto* card = AddCard<GroupObject>(KindGroupCard);
    card->variables = {"q1", "q2", "ancienne"};
    card->rules.assign(3, StatisticRules());
    for (int i = 0; i < 3; ++i)
        card->rules[static_cast<std::size_t>(i)].classCount = 10 + i;
    CardDriven<GroupProfileDialog> dialog(*card);
    dialog.check = [&](Window& d) {
        struct Case
        {
            int selected;
            bool up;
            bool down;
            int question;
        };
        // The stored name no question carries cannot move.
        for (const Case c : {Case{0, false, true, 0}, Case{1, true, true, 1}, Case{2, false, false, -1}})
        {
            SCOPED_TRACE(c.selected);
            d.SetListSelection(8, c.selected);
            CardDialogNotify(d, 8, LBN_SELCHANGE);
            EXPECT_EQ(IsWindowEnabled(d.GetItem(9).GetHandle()), c.up);
            EXPECT_EQ(IsWindowEnabled(d.GetItem(10).GetHandle()), c.down);
            EXPECT_EQ(d.GetComboSelection(11), c.question);
        }
        d.SetListSelection(8, 0);
        CardDialogNotify(d, 8, LBN_SELCHANGE);
        CardDialogPress(d, 10);
        EXPECT_EQ(d.GetListSelection(8), 1) << "the moved entry stays selected";
        d.SetComboSelection(11, 2);
        CardDialogNotify(d, 11, CBN_SELCHANGE);
        // Cancel first: the card keeps its lists.
    };
    EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
    EXPECT_EQ(card->variables, (std::vector<String>{"q1", "q2", "ancienne"}));
    EXPECT_EQ(dialog.GetWorkingNames(), (std::vector<String>{"q2", "q3", "ancienne"}));

    CardDriven<GroupProfileDialog> accepted(*card);
    accepted.check = [&](Window& d) {
        d.SetListSelection(8, 1);
        CardDialogNotify(d, 8, LBN_SELCHANGE);
        CardDialogPress(d, 9);
        CardDialogPress(d, IDOK);
    };
    EXPECT_EQ(accepted.DoModal(nullptr), IDOK);
    EXPECT_EQ(card->variables, (std::vector<String>{"q2", "q1", "ancienne"}));
    ASSERT_EQ(card->rules.size(), 3u);
    EXPECT_EQ(card->rules[0].classCount, 11) << "the rules move with their question";
    EXPECT_EQ(card->rules[1].classCount, 10);
    EXPECT_EQ(card->rules[2].classCount, 12);
}

TEST_F(FormCardDialogsTest, LegendEditSetsTheTextOnOkOnly)
{
    std::unique_ptr<Object> box = MakeObject(KindTextBox, &Shown());
    auto* legend = dynamic_cast<LegendObject*>(box.get());
    ASSERT_NE(legend, nullptr);
    Shown().AttachObject(std::move(box));
    legend->SetText(String("Bonjour"));
    struct Case
    {
        int press;
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{IDCANCEL, "Autre", "Bonjour"}, Case{IDOK, "Deux\r\nlignes", "Deux\r\nlignes"}})
    {
        SCOPED_TRACE(c.typed);
        CardDriven<LegendEditDialog> dialog(*legend);
        dialog.check = [&](Window& d) {
            EXPECT_EQ(formstest::Str(d.GetItemText(3)), "Bonjour");
            d.SetItemText(3, String(c.typed));
            CardDialogPress(d, c.press);
        };
        EXPECT_EQ(dialog.DoModal(nullptr), c.press);
        EXPECT_EQ(formstest::Str(legend->GetText()), c.kept);
        legend->SetText(String("Bonjour"));
    }
}

TEST_F(FormCardDialogsTest, TheViewerOpensTheDialogOfWhatIsClicked)
{
    struct Case
    {
        unsigned kind;
        const char* caption;
    };
    // (The group card's dialog opens from "Simuler", FormViewerCardsTest.)
    for (const Case c : {Case{KindVariableCard, "Variable et profil"}, Case{KindTextBox, "Modifier le texte"}})
    {
        SCOPED_TRACE(c.caption);
        made = std::make_unique<Sheet>(study.get());
        made->kind = 0;
        made->pageCount = 1;
        std::unique_ptr<Object> added = MakeObject(c.kind, &Shown());
        ASSERT_TRUE(added);
        Object* object = added.get();
        Shown().AttachObject(std::move(added));
        object->survey = &survey;
        object->rect = {10, 10, 300, 200};
        auto* legend = c.kind == KindTextBox ? dynamic_cast<LegendObject*>(object) : nullptr;
        if (auto* variable = dynamic_cast<VariableObject*>(object))
            variable->variableName = "q1";
        if (auto* group = dynamic_cast<GroupObject*>(object))
        {
            group->variables = {"q1"};
            group->rules.assign(1, StatisticRules());
        }
        if (legend != nullptr)
        {
            legend->SetText(String("Texte"));
            legend->editable = 1;
        }
        CardDialogsViewer viewer(Shown(), 32883);
        viewer.SetArea({0, 0, 1000, 700});
        std::vector<std::string> captions;
        viewer.check = [&](CardDialogsViewer& v) {
            CardDialogAnswerNext([&](Window& d) {
                captions.push_back(formstest::Str(d.GetText()));
                if (legend != nullptr)
                    d.SetItemText(3, String("Nouveau"));
                CardDialogPress(d, legend != nullptr ? IDOK : IDCANCEL);
            });
            // Laid out again when the viewer took the sheet over: its middle is clicked.
            v.OnSheetClick({(object->rect.left + object->rect.right) / 2, (object->rect.top + object->rect.bottom) / 2});
            EXPECT_EQ(v.GetContextObject(), object);
            if (legend != nullptr)
            {
                EXPECT_EQ(formstest::Str(legend->GetText()), "Nouveau");
            }
        };
        (void)viewer.DoModal(nullptr);
        EXPECT_EQ(captions, (std::vector<std::string>{formstest::Str(Literal(c.caption))}));
    }
}

} // namespace
