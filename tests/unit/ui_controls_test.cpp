// The state the controls keep without a window: what a setter leaves, which handlers it runs, and
// what children take from their parents.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/fakes/fake_prompts.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace {

// The members are built in declaration order, so the prompts exist before the application that
// takes them, and the application exists before the form that takes it.
class Controls : public ::testing::Test {
protected:
    fakes::FakePrompts prompts;
    ui::Application application{prompts};
    ui::Form form{application};
};

// Each step starts from a new combo box that holds the same two items and a cue text, runs one
// action, and then checks the index, the text and the item list. A DropDown box keeps whatever
// text is typed and chooses an item only when that text matches one. A DropDownList box shows text
// only for a chosen item.
TEST_F(Controls, ComboBoxTextAndIndex) {
    // One case: a label for the trace, the style to set, the action to run, and the index and text
    // expected afterwards.
    struct Step {
        const char* action;
        ui::ComboStyle style;
        std::function<void(ui::ComboBox&)> act;
        int index;
        std::string text;
    };
    const std::vector<std::string> items = {"Austria 1 ", "Belgium 2 "};
    // Example from the fifth step: index 0 is chosen first, then index 2 is asked for with only
    // indexes 0 and 1 present, so the result is -1 with empty text rather than the earlier choice.
    const Step steps[] = {
        {"editable: typed text that is no item", ui::ComboStyle::DropDown, [](ui::ComboBox& c) { c.setText("10.0.0.1"); }, -1, "10.0.0.1"},
        {"editable: text of an item chooses it", ui::ComboStyle::DropDown, [](ui::ComboBox& c) { c.setText("Belgium 2 "); }, 1, "Belgium 2 "},
        {"pick-only: text of no item chooses nothing", ui::ComboStyle::DropDownList, [](ui::ComboBox& c) { c.setText("typed"); }, -1, ""},
        {"pick-only: index chooses the item", ui::ComboStyle::DropDownList, [](ui::ComboBox& c) { c.setItemIndex(0); }, 0, "Austria 1 "},
        {"pick-only: an index past the end chooses nothing", ui::ComboStyle::DropDownList, [](ui::ComboBox& c) { c.setItemIndex(0); c.setItemIndex(2); }, -1, ""},
        {"pick-only: new items drop the choice", ui::ComboStyle::DropDownList, [&](ui::ComboBox& c) { c.setItemIndex(1); c.setItems(items); }, -1, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.action);
        // Built inside the loop so that no choice or text carries over from the step before.
        ui::ComboBox combo(form, "ServerList");
        combo.setStyle(step.style);
        combo.setItems(items);
        // The cue text is set after the items, and the last expectation shows that it never joins
        // them.
        combo.setTextHint("Please choose new server");
        step.act(combo);
        EXPECT_EQ(combo.itemIndex(), step.index);
        EXPECT_EQ(combo.text(), step.text);
        EXPECT_EQ(combo.items(), items) << "the cue text is never an item";
    }
}

// Trace of the count: the first setItemIndex(1) runs the handler (1), the repeat does not, index 5
// of two items gives -1 and runs nothing, setItemIndex(0) runs it (2), and clear() returns to -1
// without running it.
TEST_F(Controls, RadioGroupRunsItsHandlerOnlyWhenAnItemBecomesChosen) {
    ui::RadioGroup group(form, "AccountRadio");
    int clicks = 0;
    group.onClick = [&] { ++clicks; };
    group.setItems({"Shared", "Dedicated"});
    group.setItemIndex(1);
    group.setItemIndex(1);
    EXPECT_EQ(clicks, 1) << "choosing the chosen item again runs nothing";
    group.setItemIndex(5);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(clicks, 1) << "choosing nothing runs nothing";
    group.setItemIndex(0);
    group.clear();
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(clicks, 2);
    // An index with no item behind it still gives a name, made from the group's name, an
    // underscore and the index.
    EXPECT_EQ(group.itemName(3), "AccountRadio_3");
}

// Trace: click() checks the box and runs the handler (1); setChecked(true) finds it already
// checked and runs nothing; the second click() unchecks it and runs the handler (2).
TEST_F(Controls, CheckBoxesAndRadioButtons) {
    ui::CheckBox box(form, "Box");
    int boxClicks = 0;
    box.onClick = [&] { ++boxClicks; };
    box.click();
    box.setChecked(true);
    EXPECT_TRUE(box.checked());
    EXPECT_EQ(boxClicks, 1) << "setting the state it has runs nothing";
    box.click();
    EXPECT_FALSE(box.checked());
    EXPECT_EQ(boxClicks, 2);

    ui::Panel panel(form, "Panel1");
    // a and b share the panel as their parent, so they exclude each other; elsewhere has the form
    // as its parent.
    ui::RadioButton a(panel, "A"), b(panel, "B");
    ui::RadioButton elsewhere(form, "Elsewhere");
    int radioClicks = 0;
    b.onClick = [&] { ++radioClicks; };
    // elsewhere is checked first, so clicking b afterwards shows that the exclusion reaches only
    // b's siblings.
    elsewhere.setChecked(true);
    a.setChecked(true);
    b.click();
    EXPECT_FALSE(a.checked()) << "siblings exclude each other";
    EXPECT_TRUE(b.checked());
    EXPECT_TRUE(elsewhere.checked()) << "buttons of another container are not siblings";
    // Unchecking b does not run its handler, so the count stays at the 1 from the click.
    b.setChecked(false);
    EXPECT_EQ(radioClicks, 1) << "a radio button's handler runs only when it becomes checked";
}

// Trace: 98 steps to 99 and then to 100; the third step would reach 101 and lands on 1 instead.
// Positions set outside 0..100 are clamped to the nearest bound.
TEST_F(Controls, ProgressBarStepsAndStaysInItsRange) {
    ui::ProgressBar bar(form, "ProgressBar1");
    bar.setRange(0, 100);
    bar.setStep(1);
    bar.setPosition(98);
    bar.stepIt();
    bar.stepIt();
    EXPECT_EQ(bar.position(), 100);
    bar.stepIt();
    EXPECT_EQ(bar.position(), 1) << "past the end it starts again";
    bar.setPosition(250);
    EXPECT_EQ(bar.position(), 100);
    bar.setPosition(-3);
    EXPECT_EQ(bar.position(), 0);
}

// The expected list leaves out the label, the hidden and disabled buttons and the radio group with
// no items. Inner is reached through its panel, and the panel itself is not in the list.
TEST_F(Controls, TabStopsFollowTheTabOrderOfEachContainer) {
    ui::Button first(form, "First");
    ui::Panel panel(form, "Panel1");
    ui::Edit inner(panel, "Inner");
    ui::RadioGroup empty(panel, "EmptyGroup");
    ui::Label label(form, "Label1");
    ui::Button last(form, "Last");
    ui::Button hidden(form, "Hidden");
    ui::Button disabled(form, "Disabled");
    hidden.hide();
    disabled.setEnabled(false);
    // Tab order 0 moves Last ahead of First, which was created earlier.
    last.setTabOrder(0);

    std::vector<std::string> names;
    for (ui::Control* c : form.tabStops()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Last", "First", "Inner"}))
        << "no graphic control, no hidden, disabled or empty one";

    // Inner was never hidden itself, yet it leaves the list together with its panel.
    panel.hide();
    names.clear();
    for (ui::Control* c : form.tabStops()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Last", "First"})) << "a hidden panel hides what it holds";
    // A label has no place in the tab order and reports -1.
    EXPECT_EQ(label.tabOrder(), -1);
}

// Images and labels that have a click handler follow the windowed controls, in creation order
// across containers, so Image2 inside the panel comes after Label6 on the form. A plain label
// without a handler is left out, and so is the hidden Image3 even though it has one.
TEST_F(Controls, PicturesAndLabelsThatAnswerAClickComeAfterTheDesignedTabOrder) {
    ui::Image logo(form, "Image1");
    ui::Button first(form, "First");
    ui::Label link(form, "Label6");
    ui::Label plain(form, "Label1");
    ui::Panel panel(form, "Panel1");
    ui::Image help(panel, "Image2");
    ui::Edit inner(panel, "Inner");
    ui::Image hiddenHelp(form, "Image3");
    // Any handler, even one that does nothing, is enough to give the control a tab stop.
    for (ui::Control* c : {static_cast<ui::Control*>(&logo), static_cast<ui::Control*>(&link),
                           static_cast<ui::Control*>(&help), static_cast<ui::Control*>(&hiddenHelp)})
        c->onClick = [] {};
    hiddenHelp.hide();

    std::vector<std::string> names;
    for (ui::Control* c : form.tabStops()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Inner", "Image1", "Label6", "Image2"}))
        << "the windowed controls first, in their order; then what answers a click, shown";
}

// When start() runs, Box is hidden with its page, so NextBtn is the first tab stop. The handler
// hides NextBtn and shows the page, and the focus moves to Box, which now comes before ExitBtn
// because the page was created first.
TEST_F(Controls, AHandlerThatHidesTheFocusedControlLeavesTheFocusOnTheFirstTabStop) {
    ui::Button next(form, "NextBtn");
    ui::Panel page(form, "Panel2");
    ui::Edit box(page, "Box");
    ui::Button exit(form, "ExitBtn");
    page.hide();
    next.onClick = [&] {
        next.hide();
        page.show();
    };
    application.start(form);
    ASSERT_EQ(form.activeControl(), &next);
    next.click();
    EXPECT_EQ(form.activeControl(), &box) << "the new page's first control, not the hidden button";

    // The focus is moved to ExitBtn so that the dispatched action disables the control that holds
    // the focus.
    exit.setFocus();
    application.dispatch([&] { exit.setEnabled(false); });
    EXPECT_EQ(form.activeControl(), &box) << "a control disabled while focused hands the focus on";
    application.dispatch([] {});
    EXPECT_EQ(form.activeControl(), &box) << "a focus that can stay, stays";
}

// Creation order is the two edits, then Label1, Label5 and Label4. Each edit ends up right after
// the label that names it, while Label1 names nothing and stays ahead of them.
TEST_F(Controls, ALabelThatNamesAControlStandsRightAboveIt) {
    ui::Edit user(form, "UsernameText");
    ui::Edit password(form, "PasswordText");
    ui::Label title(form, "Label1");
    ui::Label userLabel(form, "Label5");
    ui::Label passwordLabel(form, "Label4");
    userLabel.setFocusControl(&user);
    passwordLabel.setFocusControl(&password);

    std::vector<std::string> names;
    for (ui::Control* c : form.stackingOrder()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Label1", "Label5", "UsernameText", "Label4", "PasswordText"}));
}

// The font, colour and hint setting are given to the form after the children exist and still reach
// Image4 through the panel. Image2's own values, set earlier, are kept.
TEST_F(Controls, ChildrenTakeFontColourAndHintsFromTheirParents) {
    ui::Panel panel(form, "Panel1");
    ui::Image inherits(panel, "Image4");
    ui::Image own(panel, "Image2");
    // Set before the form's values, which shows that a later setting on an ancestor does not
    // override the control's own.
    own.setShowHint(false);
    own.setFont(ui::Font{"Arial", -12});
    form.setFont(ui::Font{"Tahoma", -11, true});
    form.setColor(ui::clWhite);
    form.setShowHint(true);
    EXPECT_TRUE(inherits.showHint());
    EXPECT_FALSE(own.showHint()) << "a setting of its own wins";
    EXPECT_TRUE(inherits.font().bold);
    EXPECT_EQ(own.font().name, "Arial");
    EXPECT_EQ(inherits.color(), ui::clWhite);
    panel.setShowHint(false);
    EXPECT_FALSE(inherits.showHint()) << "the nearest parent with a setting decides";
}

// The second round reuses the names CheckBox0 to CheckBox2, which works only if freeing the first
// round removed every trace of them.
TEST_F(Controls, ControlsMadeAtRunTimeLeaveNothingBehindWhenFreed) {
    ui::Panel panel(form, "Panel1");
    for (int round = 0; round < 2; ++round) {
        std::vector<std::unique_ptr<ui::CheckBox>> boxes;
        for (int i = 0; i < 3; ++i) boxes.push_back(std::make_unique<ui::CheckBox>(panel, "CheckBox" + std::to_string(i)));
        // The control that gets the focus is one of those freed by clear() below.
        boxes[1]->setFocus();
        EXPECT_EQ(panel.children().size(), 3u);
        boxes.clear();
        EXPECT_TRUE(panel.children().empty());
        EXPECT_EQ(form.activeControl(), nullptr) << "a freed control is no longer the active one";
        EXPECT_EQ(form.findChild("CheckBox1"), nullptr);
    }
}

}  // namespace
