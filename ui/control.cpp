/*
 * Keeps each control's state on the control itself and copies every change to a native peer once
 * one exists. Changes go out through changed(), which does nothing until realize() has made a
 * peer; the peer sends the user's edits back through the peer* methods, which do not echo them. A
 * Container holds raw pointers to its children in two lists: children_, where later means higher
 * in the stack, and tabList_, which holds only windowed children. Settings a control leaves unset
 * are read up the parent chain, and a container pushes such changes down to children that inherit
 * them.
 */
#include "ui/control.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

Control::Control(Container* parent, std::string name, TabRole role)
    : parent_(parent), name_(std::move(name)), windowed_(role != TabRole::Graphic), tabStop_(role == TabRole::TabStop) {
    // A control made with a parent joins that parent's lists from within the base constructor,
    // before any derived constructor has run.
    if (parent_) parent_->add(this);
}

Control::~Control() {
    // The peer goes first, so that nothing native outlives the control while it leaves its form
    // and its parent.
    peer_.reset();
    // This is null when a destroyed Container has already detached this child; form() would then
    // have no parent to read through.
    if (parent_) {
        form().forgetControl(this);
        parent_->remove(this);
    }
}

Form& Control::form() { return parent_->form(); }

void Control::created() {
    // A control made after its parent already has a peer gets its own peer here. While the parent
    // has none, the control waits for Container::realize to reach it.
    if (parent_ && parent_->realized()) realize();
}

void Control::changed(Change what) {
    if (peer_) peer_->changed(what);
}

void Control::setBounds(int left, int top, int width, int height) {
    // Unchanged bounds return early, so the peer is not told.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed(Change::Bounds);
}

// This stores without calling changed(), because the peer already shows these bounds and echoing
// them back to it is not needed.
void Control::peerBoundsChanged(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    changed(Change::Visible);
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed(Change::Enabled);
}

Font Control::font() const {
    if (font_) return *font_;
    // The lookup climbs parent by parent. A control with no parent and no font of its own gets a
    // default Font.
    return parent_ ? parent_->font() : Font{};
}

void Control::setFont(const Font& f) {
    font_ = f;
    changed(Change::Font);
    // Children that inherit the font are told as well, because their font() result has changed
    // too.
    if (auto* self = dynamic_cast<Container*>(this)) self->inheritedChanged(Change::Font);
}

Color Control::color() const {
    if (color_) return *color_;
    return parent_ ? parent_->color() : clBtnFace;
}

void Control::setColor(Color c) {
    color_ = c;
    changed(Change::Color);
    if (auto* self = dynamic_cast<Container*>(this)) self->inheritedChanged(Change::Color);
}

void Control::setHint(const std::string& h) {
    hint_ = h;
    changed(Change::Hint);
}

bool Control::showHint() const {
    if (showHint_) return *showHint_;
    // With no setting anywhere up the chain, hints stay off.
    return parent_ && parent_->showHint();
}

void Control::setShowHint(bool v) {
    showHint_ = v;
    changed(Change::Hint);
    if (auto* self = dynamic_cast<Container*>(this)) self->inheritedChanged(Change::Hint);
}

int Control::tabOrder() const {
    // Graphic controls are never in tabList_, so they report -1. A windowed child that has a
    // parent is always in the list and reports its index.
    if (!parent_ || !windowed_) return -1;
    const auto& list = parent_->tabList_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Control::setTabOrder(int position) {
    if (!parent_ || !windowed_) return;
    auto& list = parent_->tabList_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The position is clamped against the list without this control. Example: in [A,B,C],
    // B.setTabOrder(5) erases B to leave [A,C], clamps 5 to 2 and gives [A,C,B].
    position = std::clamp(position, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + position, this);
    // Every sibling is told, since any of their indexes may have shifted.
    for (Control* c : list) c->changed(Change::TabOrder);
}

void Control::setTabStop(bool v) {
    tabStop_ = v;
    changed(Change::TabOrder);
}

bool Control::focused() { return form().activeControl() == this; }

void Control::setFocus() {
    form().setActiveControl(this);
    if (peer_) peer_->setFocus();
}

void Control::bringToFront() {
    if (parent_) {
        auto& kids = parent_->children_;
        // The end of children_ is the top of the stack. Only the stacking changes here; the tab
        // order is left as it was.
        kids.erase(std::find(kids.begin(), kids.end(), this));
        kids.push_back(this);
    }
    if (peer_) peer_->bringToFront();
}

void Control::repaint() {
    if (peer_) peer_->repaint();
}

void Control::click() {
    // The handler does not run directly; it goes to the application's dispatch.
    if (onClick) form().application().dispatch(onClick);
}

void Control::realize() {
    Toolkit* toolkit = form().application().toolkit();
    // Nothing happens without a toolkit or when a peer already exists, so calling realize twice
    // makes only one peer.
    if (toolkit && !peer_) peer_ = toolkit->createPeer(*this);
}

void Control::unrealize() { peer_.reset(); }

Container::~Container() {
    // Children still attached (owned elsewhere) must not call back into a destroyed container.
    Form* owner = parent() ? &parent()->form() : nullptr;
    // Each child's parent_ is cleared, so the child's own destructor later skips form() and
    // remove().
    for (Control* child : children_) {
        if (owner) owner->forgetControl(child);
        child->unrealize();
        child->parent_ = nullptr;
    }
}

// Children without a setting of their own show the change, and so do theirs, however deep.
void Container::inheritedChanged(Change what) {
    for (Control* child : children_) {
        const bool own = (what == Change::Font && child->font_) || (what == Change::Color && child->color_) ||
                         (what == Change::Hint && child->showHint_);
        // Skipping here also skips the child's descendants, because they inherit from the child's
        // own value, which has not changed.
        if (own) continue;
        child->changed(what);
        if (auto* inner = dynamic_cast<Container*>(child)) inner->inheritedChanged(what);
    }
}

Control* Container::findChild(const std::string& name) {
    // The search is depth-first in children order. With duplicate names, the first one met wins,
    // even when it is nested.
    for (Control* c : children_) {
        if (c->name() == name) return c;
        if (auto* inner = dynamic_cast<Container*>(c))
            if (Control* found = inner->findChild(name)) return found;
    }
    return nullptr;
}

namespace {

// The control a label names when it is a windowed sibling of the label (not a container).
const Control* namedSibling(const Control* c, const std::vector<Control*>& tabList) {
    const auto* label = dynamic_cast<const Label*>(c);
    if (!label || !label->focusControl() || dynamic_cast<const Container*>(label->focusControl())) return nullptr;
    // A label whose control is graphic or belongs to another parent names nothing here, so it
    // stacks as an ordinary graphic control.
    return std::find(tabList.begin(), tabList.end(), label->focusControl()) != tabList.end() ? label->focusControl() : nullptr;
}

}  // namespace

// Example: children [L names E, E, I (image), P (panel)], tabList [E, P]. Pass one gives [I]. Pass
// two skips P and gives [I, L, E]. Pass three gives [I, L, E, P].
std::vector<Control*> Container::stackingOrder() const {
    std::vector<Control*> order;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->tabOrder() < 0 && !namedSibling(*it, tabList_)) order.push_back(*it);
    // A label that names a control stands right above it.
    for (Control* c : tabList_) {
        if (dynamic_cast<Container*>(c)) continue;
        for (auto it = children_.rbegin(); it != children_.rend(); ++it)
            if (namedSibling(*it, tabList_) == c) order.push_back(*it);
        order.push_back(c);
    }
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (dynamic_cast<Container*>(*it)) order.push_back(*it);
    return order;
}

// Made from the top of the stack down: a new native window goes below its siblings, and so is
// made in its place.
void Container::realize() {
    // The container's own peer must exist before its children's, since they are made inside it.
    Control::realize();
    for (Control* c : stackingOrder()) c->realize();
}

void Container::unrealize() {
    // Children drop their peers before the container's own peer goes.
    for (Control* c : children_) c->unrealize();
    Control::unrealize();
}

void Container::add(Control* child) {
    children_.push_back(child);
    // Graphic controls go only into children_.
    if (child->windowed_) tabList_.push_back(child);
}

void Container::remove(Control* child) {
    children_.erase(std::find(children_.begin(), children_.end(), child));
    // Graphic children were never added to tabList_, so the search result is checked before
    // erasing.
    if (auto it = std::find(tabList_.begin(), tabList_.end(), child); it != tabList_.end()) tabList_.erase(it);
}

}  // namespace ui
