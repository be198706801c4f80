#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/peer.h"
#include "ui/types.h"

namespace ui {

class Container;
class Form;

// A control keeps its own state (96-dpi position and size, texts, flags); when the real program
// runs, a native peer mirrors every change and reports the user's input back.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    virtual ControlKind kind() const = 0;
    const std::string& name() const { return name_; }
    Container* parent() const { return parent_; }
    virtual Form& form();

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setBounds(int left, int top, int width, int height);
    void setLeft(int v) { setBounds(v, top_, width_, height_); }
    void setTop(int v) { setBounds(left_, v, width_, height_); }
    void setWidth(int v) { setBounds(left_, top_, v, height_); }
    void setHeight(int v) { setBounds(left_, top_, width_, v); }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool v);

    // Without a font or colour of its own, a control shows its parent's.
    Font font() const;
    void setFont(const Font& f);
    Color color() const;
    void setColor(Color c);

    // A hint's lines are separated by a lone carriage return.
    const std::string& hint() const { return hint_; }
    void setHint(const std::string& h);
    // Without a setting of its own, a control shows hints when its parent does.
    bool showHint() const;
    void setShowHint(bool v);

    int tag() const { return tag_; }
    void setTag(int v) { tag_ = v; }

    int tabOrder() const;
    void setTabOrder(int position);
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool v);

    bool focused();
    void setFocus();
    void bringToFront();
    void repaint();

    std::function<void()> onClick;
    // Runs the click handler as the user's click would: through the application's error trap.
    virtual void click();

    Peer* peer() const { return peer_.get(); }
    bool realized() const { return peer_ != nullptr; }
    // Creates the native peer (and those of the children) when a toolkit is present.
    virtual void realize();

    // For peers: state the user changed in the native control.
    void peerBoundsChanged(int left, int top, int width, int height);

protected:
    // Graphic controls (labels, images) take no place in the tab order; windowed ones do, and the
    // tab stops among them take the focus.
    enum class TabRole { Graphic, Windowed, TabStop };
    Control(Container* parent, std::string name, TabRole role);
    // Derived constructors end with this: a control made after its form was shown gets its peer now.
    void created();
    void changed(Change what);
    virtual void unrealize();

private:
    friend class Container;
    Container* parent_;
    std::string name_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool windowed_;
    bool visible_ = true, enabled_ = true, tabStop_;
    std::optional<bool> showHint_;
    std::optional<Font> font_;
    std::optional<Color> color_;
    std::string hint_;
    int tag_ = 0;
    std::unique_ptr<Peer> peer_;
};

// A control that holds others (form, panel), with its own tab order.
class Container : public Control {
public:
    ~Container() override;
    const std::vector<Control*>& children() const { return children_; }
    // The windowed children in tab order (tab stops or not); graphic controls are not in it.
    const std::vector<Control*>& tabList() const { return tabList_; }
    // The children from the top of the stack down: the graphic controls over the windowed ones,
    // the later over the earlier; the windowed controls in tab order, each under the label that
    // names it; the containers at the bottom, the later over the earlier.
    std::vector<Control*> stackingOrder() const;
    Control* findChild(const std::string& name);
    void realize() override;

protected:
    using Control::Control;
    void unrealize() override;

private:
    friend class Control;
    void add(Control* child);
    void remove(Control* child);
    void inheritedChanged(Change what);
    std::vector<Control*> children_;
    std::vector<Control*> tabList_;
};

}  // namespace ui
