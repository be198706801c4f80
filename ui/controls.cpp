/*
 * Defines the concrete controls: labels, buttons, edits, combo boxes, radio groups, check boxes
 * and radio buttons, images, panels and progress bars. Each setter stores the value and calls
 * changed() with a category, so a peer can update only the affected part. Setters that stand for a
 * user action run the handler through the application's dispatch. The peer* methods record what
 * the user did without calling changed(), since the peer already shows it. Each final constructor
 * ends with created(), after the whole object exists.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"

namespace ui {

Label::Label(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::Graphic) { created(); }

void Label::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}
void Label::setAutoSize(bool v) {
    autoSize_ = v;
    changed(Change::Style);
}
void Label::setWordWrap(bool v) {
    wordWrap_ = v;
    changed(Change::Style);
}
void Label::setTransparent(bool v) {
    transparent_ = v;
    changed(Change::Color);
}
void Label::setAlignment(Alignment a) {
    alignment_ = a;
    changed(Change::Style);
}
void Label::setFocusControl(Control* c) {
    focusControl_ = c;
    // TabOrder is reported because the stacking order puts a label just above the control it
    // names.
    changed(Change::TabOrder);
}

Button::Button(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::TabStop) { created(); }

void Button::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}

Edit::Edit(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::TabStop) { created(); }

void Edit::setText(const std::string& text) {
    // Setting the same text returns early, so onChange does not fire.
    if (text == text_) return;
    text_ = text;
    changed(Change::Text);
    if (onChange) form().application().dispatch(onChange);
}
void Edit::setPasswordChar(char c) {
    passwordChar_ = c;
    changed(Change::Style);
}
void Edit::peerTextChanged(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    // The user's typing fires onChange but does not call changed(): the peer already holds this
    // text.
    if (onChange) form().application().dispatch(onChange);
}

ComboBox::ComboBox(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::TabStop) { created(); }

void ComboBox::setStyle(ComboStyle s) {
    style_ = s;
    changed(Change::Style);
}
void ComboBox::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    // New items invalidate the old index, so nothing stays chosen.
    itemIndex_ = -1;
    changed(Change::Items);
}
void ComboBox::addItem(const std::string& item) {
    items_.push_back(item);
    changed(Change::Items);
}
void ComboBox::clear() {
    items_.clear();
    itemIndex_ = -1;
    // A pick-only box's text comes only from its chosen item. An editable box keeps the typed text
    // after the items are cleared.
    if (style_ == ComboStyle::DropDownList) text_.clear();
    changed(Change::Items);
}
void ComboBox::setItemIndex(int index) {
    // Any index outside the items becomes -1. Example: with items ["a","b"], setItemIndex(5)
    // chooses nothing. An editable box then keeps its last text. This setter never runs onChange.
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    itemIndex_ = index;
    if (index >= 0) text_ = items_[index];
    else if (style_ == ComboStyle::DropDownList) text_.clear();
    changed(Change::ItemIndex);
}
std::string ComboBox::text() const {
    // For a pick-only box the text is derived from the index, so text_ is not read in this style.
    if (style_ == ComboStyle::DropDownList) return itemIndex_ >= 0 ? items_[itemIndex_] : std::string();
    return text_;
}
void ComboBox::setText(const std::string& text) {
    if (style_ == ComboStyle::DropDownList) {
        auto it = std::find(items_.begin(), items_.end(), text);
        // Text that matches no item leaves a pick-only box with nothing chosen and an empty text.
        setItemIndex(it == items_.end() ? -1 : static_cast<int>(it - items_.begin()));
        return;
    }
    text_ = text;
    auto it = std::find(items_.begin(), items_.end(), text);
    // The first item equal to the text becomes chosen, so two equal items always resolve to the
    // earlier one.
    itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    changed(Change::Text);
}
void ComboBox::setDropDownCount(int rows) {
    dropDownCount_ = rows;
    changed(Change::Style);
}
void ComboBox::setTextHint(const std::string& text) {
    textHint_ = text;
    changed(Change::Hint);
}
void ComboBox::peerSelected(int index) {
    itemIndex_ = index;
    // The text follows the index only when the index names an item; any other index leaves the old
    // text.
    if (index >= 0 && index < static_cast<int>(items_.size())) text_ = items_[index];
    if (onChange) form().application().dispatch(onChange);
}
void ComboBox::peerTextChanged(const std::string& text) {
    text_ = text;
    auto it = std::find(items_.begin(), items_.end(), text);
    itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    if (onChange) form().application().dispatch(onChange);
}

RadioGroup::RadioGroup(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::TabStop) { created(); }

void RadioGroup::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}
void RadioGroup::setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    changed(Change::Items);
}
void RadioGroup::addItem(const std::string& item) {
    items_.push_back(item);
    changed(Change::Items);
}
void RadioGroup::clear() {
    items_.clear();
    itemIndex_ = -1;
    changed(Change::Items);
}
void RadioGroup::setColumns(int n) {
    // Fewer than one column becomes one. Example: setColumns(0) gives 1.
    columns_ = std::max(1, n);
    changed(Change::Items);
}
void RadioGroup::setWordWrap(bool v) {
    wordWrap_ = v;
    changed(Change::Items);
}
void RadioGroup::setItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    // Choosing the current item again returns before the handler runs.
    if (index == itemIndex_) return;
    itemIndex_ = index;
    changed(Change::ItemIndex);
    // Clearing the choice with -1 notifies the peer but runs no handler.
    if (index >= 0 && onClick) form().application().dispatch(onClick);
}
// The user's pick goes through the same path as code, so it runs the click handler too.
void RadioGroup::peerSelected(int index) { setItemIndex(index); }

// created() is left to CheckBox and RadioButton, which call it once the derived object is
// complete.
Toggle::Toggle(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::TabStop) {}

void Toggle::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}
void Toggle::setState(bool v) {
    checked_ = v;
    changed(Change::Checked);
}

CheckBox::CheckBox(Container& parent, std::string name) : Toggle(parent, std::move(name)) { created(); }

void CheckBox::setChecked(bool v) {
    if (v == checked()) return;
    setState(v);
    if (onClick) form().application().dispatch(onClick);
}
// A click flips the state, and setChecked runs the handler because the state always changes.
void CheckBox::click() { setChecked(!checked()); }

RadioButton::RadioButton(Container& parent, std::string name) : Toggle(parent, std::move(name)) { created(); }

void RadioButton::setChecked(bool v) {
    if (v == checked()) return;
    // Only radio buttons with the same parent are unchecked, so each container holds its own
    // group. setState changes their state without running their handlers.
    if (v && parent()) {
        for (Control* sibling : parent()->children())
            if (auto* radio = dynamic_cast<RadioButton*>(sibling); radio && radio != this && radio->checked())
                radio->setState(false);
    }
    setState(v);
    // Unchecking does not run the handler.
    if (v && onClick) form().application().dispatch(onClick);
}
void RadioButton::click() { setChecked(true); }

Image::Image(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::Graphic) { created(); }

void Image::setPicture(const std::string& resourceName) {
    picture_ = resourceName;
    changed(Change::Picture);
}
void Image::setStretch(bool v) {
    stretch_ = v;
    changed(Change::Picture);
}

// The panel is windowed but not a tab stop, so the keyboard passes through it to its children.
Panel::Panel(Container& parent, std::string name) : Container(&parent, std::move(name), TabRole::Windowed) { created(); }

void Panel::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}

ProgressBar::ProgressBar(Container& parent, std::string name) : Control(&parent, std::move(name), TabRole::Windowed) { created(); }

void ProgressBar::setRange(int min, int max) {
    min_ = min;
    // A max below min is raised to min. Example: setRange(10, 5) gives min 10, max 10 and clamps
    // the position to 10.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    changed(Change::Progress);
}
void ProgressBar::setPosition(int p) {
    position_ = std::clamp(p, min_, max_);
    changed(Change::Progress);
}
void ProgressBar::stepIt() {
    int next = position_ + step_;
    // The overshoot carries over from min. Example: with range 0..100, position 95 and step 10,
    // next is 105, which becomes 0 + 5 = 5. A result still out of range is clamped by setPosition.
    if (next > max_) next = min_ + (next - max_);
    setPosition(next);
}

}  // namespace ui
