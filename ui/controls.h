#pragma once
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

enum class Alignment { Left, Center, Right };

class Label final : public Control {
public:
    Label(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::Label; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    // A label sizes itself to its text unless it wraps (the peer measures it).
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool transparent() const { return transparent_; }
    void setTransparent(bool v);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    // The control of the same parent this label names: a screen reader reads the label as that
    // control's name (the label stands just above it in the drawing order, where the system
    // looks for it).
    Control* focusControl() const { return focusControl_; }
    void setFocusControl(Control* c);

private:
    std::string caption_;
    Control* focusControl_ = nullptr;
    bool autoSize_ = true, wordWrap_ = false, transparent_ = false;
    Alignment alignment_ = Alignment::Left;
};

class Button final : public Control {
public:
    Button(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::Button; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);

private:
    std::string caption_;
};

class Edit final : public Control {
public:
    Edit(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::Edit; }
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // 0 shows the text; any other character hides every typed character behind it.
    char passwordChar() const { return passwordChar_; }
    void setPasswordChar(char c);
    std::function<void()> onChange;
    void peerTextChanged(const std::string& text);

private:
    std::string text_;
    char passwordChar_ = 0;
};

enum class ComboStyle { DropDown, DropDownList };

class ComboBox final : public Control {
public:
    ComboBox(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::ComboBox; }
    ComboStyle style() const { return style_; }
    void setStyle(ComboStyle s);
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    void addItem(const std::string& item);
    void clear();
    int itemIndex() const { return itemIndex_; }
    void setItemIndex(int index);
    // A pick-only box shows the chosen item; an editable one its own text.
    std::string text() const;
    void setText(const std::string& text);
    int dropDownCount() const { return dropDownCount_; }
    void setDropDownCount(int rows);
    // Shown greyed while an empty box has nothing chosen.
    const std::string& textHint() const { return textHint_; }
    void setTextHint(const std::string& text);
    std::function<void()> onChange;
    void peerSelected(int index);
    void peerTextChanged(const std::string& text);

private:
    ComboStyle style_ = ComboStyle::DropDown;
    std::vector<std::string> items_;
    int itemIndex_ = -1;
    std::string text_;
    int dropDownCount_ = 8;
    std::string textHint_;
};

// A captioned group of radio buttons, one per item; choosing an item runs the click handler.
class RadioGroup final : public Control {
public:
    RadioGroup(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::RadioGroup; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    const std::vector<std::string>& items() const { return items_; }
    void setItems(std::vector<std::string> items);
    void addItem(const std::string& item);
    void clear();
    int columns() const { return columns_; }
    void setColumns(int n);
    // Items longer than their place break into lines.
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    int itemIndex() const { return itemIndex_; }
    // Choosing another item runs the click handler, as the user's choice would.
    void setItemIndex(int index);
    void peerSelected(int index);
    // The name each item's button carries, for the harness and accessibility tools: "<name>_<index>".
    std::string itemName(int index) const { return name() + "_" + std::to_string(index); }

private:
    std::string caption_;
    std::vector<std::string> items_;
    int columns_ = 1;
    bool wordWrap_ = false;
    int itemIndex_ = -1;
};

// Check box and radio button: a caption and a checked state. Setting the state runs the click
// handler when it changes (a radio button's only when it becomes checked), as the user's click would.
class Toggle : public Control {
public:
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    bool checked() const { return checked_; }
    virtual void setChecked(bool v) = 0;

protected:
    Toggle(Container& parent, std::string name);
    // Changes the state and its window, without running the handler.
    void setState(bool v);

private:
    std::string caption_;
    bool checked_ = false;
};

class CheckBox final : public Toggle {
public:
    CheckBox(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::CheckBox; }
    void setChecked(bool v) override;
    void click() override;
};

class RadioButton final : public Toggle {
public:
    RadioButton(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::RadioButton; }
    // Checking one radio button unchecks its siblings.
    void setChecked(bool v) override;
    void click() override;
};

class Image final : public Control {
public:
    Image(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::Image; }
    // The name of a picture resource (BMP, PNG or JPEG) of the program.
    const std::string& picture() const { return picture_; }
    void setPicture(const std::string& resourceName);
    bool stretch() const { return stretch_; }
    void setStretch(bool v);

private:
    std::string picture_;
    bool stretch_ = false;
};

class Panel final : public Container {
public:
    Panel(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::Panel; }
    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);

private:
    std::string caption_;
};

class ProgressBar final : public Control {
public:
    ProgressBar(Container& parent, std::string name);
    ControlKind kind() const override { return ControlKind::ProgressBar; }
    int min() const { return min_; }
    int max() const { return max_; }
    void setRange(int min, int max);
    int position() const { return position_; }
    void setPosition(int p);
    int step() const { return step_; }
    void setStep(int s) { step_ = s; }
    // Advances by the step; past the end it starts again from the beginning.
    void stepIt();

private:
    int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
};

}  // namespace ui
