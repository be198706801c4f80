/*
 * Implements the top-level window: it has no parent, holds the focus for its controls, and closing
 * the main form ends the application. showWindow() makes the peers for the whole tree, then gives
 * focus to the remembered control or the first tab stop. The keyboard order puts the windowed tab
 * stops first, in tab-list order with containers searched recursively, then clickable images and
 * labels. Controls leaving the form call forgetControl so that the active control never points at
 * them.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/controls.h"

namespace ui {

Form::Form(Application& application, std::string name)
    : Container(nullptr, std::move(name), TabRole::Windowed), application_(application) {
    // The form gets a font and colour of its own, so lookups by the controls beneath it end here.
    setFont(Font{});
    setColor(clBtnFace);
}

// All peers go while the controls still exist.
Form::~Form() { unrealize(); }

void Form::setCaption(const std::string& text) {
    caption_ = text;
    changed(Change::Caption);
}

void Form::setClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    sizedByClient_ = true;
    changed(Change::Bounds);
}

void Form::peerClientResized(int clientWidth, int clientHeight) {
    clientWidth_ = clientWidth;
    clientHeight_ = clientHeight;
}

void Form::setBorderStyle(BorderStyle s) {
    borderStyle_ = s;
    changed(Change::Style);
}

void Form::setBorderIcons(BorderIcons icons) {
    borderIcons_ = icons;
    changed(Change::Style);
}

void Form::setAutoScroll(bool v) {
    autoScroll_ = v;
    changed(Change::Style);
}

void Form::close() {
    if (closed_) return;
    // onClose runs before closed_ is set. Once set, repeated calls return at the guard.
    if (onClose) onClose();
    closed_ = true;
    shown_ = false;
    changed(Change::Visible);
    if (application_.mainForm() == this) application_.terminate();
}

void Form::showWindow() {
    realize();
    shown_ = true;
    changed(Change::Visible);
    if (activeControl_) {
        // The remembered control is used even if it has since been hidden or disabled; keepFocus
        // can move the focus on later.
        activeControl_->setFocus();
    } else if (const std::vector<Control*> stops = tabStops(); !stops.empty()) {
        stops.front()->setFocus();
    }
}

namespace {

void collectTabStops(Container& container, std::vector<Control*>& stops) {
    for (Control* child : container.tabList()) {
        if (!child->visible() || !child->enabled()) continue;
        // A radio group with no items has nothing to focus, so it is skipped.
        if (auto* group = dynamic_cast<RadioGroup*>(child); group && group->items().empty()) continue;
        if (child->tabStop()) stops.push_back(child);
        else if (auto* inner = dynamic_cast<Container*>(child)) collectTabStops(*inner, stops);
    }
}

// Pictures and labels that answer a click (a link, the logo): the keyboard reaches them after
// the windowed controls, whose order stays as designed.
void collectClickable(Container& container, std::vector<Control*>& stops) {
    // This walks children() rather than tabList(), because graphic controls are never in the tab
    // list.
    for (Control* child : container.children()) {
        if (!child->visible() || !child->enabled()) continue;
        const ControlKind kind = child->kind();
        if ((kind == ControlKind::Image || kind == ControlKind::Label) && child->onClick) stops.push_back(child);
        else if (auto* inner = dynamic_cast<Container*>(child)) collectClickable(*inner, stops);
    }
}

}  // namespace

std::vector<Control*> Form::tabStops() {
    std::vector<Control*> stops;
    collectTabStops(*this, stops);
    collectClickable(*this, stops);
    return stops;
}

void Form::setActiveControl(Control* c) { activeControl_ = c; }

void Form::keepFocus() {
    if (!shown_ || closed_) return;
    const std::vector<Control*> stops = tabStops();
    // Nothing changes while the active control is still reachable by the keyboard or when no stops
    // exist.
    if (stops.empty() || std::find(stops.begin(), stops.end(), activeControl_) != stops.end()) return;
    stops.front()->setFocus();
}

// A form without a peer reports handle 0.
platform::WindowHandle Form::handle() const { return peer() ? peer()->handle() : 0; }

void Form::forgetControl(Control* c) {
    // Only a match clears the active control; forgetting any other control changes nothing.
    if (activeControl_ == c) activeControl_ = nullptr;
}

}  // namespace ui
