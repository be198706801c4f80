#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class Application;

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

struct BorderIcons {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = true;
};

// Where the window first appears: at its designed left/top, centred on the screen, or where the
// system places new windows.
enum class FormPosition { Designed, ScreenCenter, Default };

// A top-level window. Its left/top/width/height are the outer frame; the client size is kept
// beside it, and whichever was set last decides the window's size.
class Form : public Container {
public:
    explicit Form(Application& application, std::string name = "Form1");
    ~Form() override;
    ControlKind kind() const override { return ControlKind::Form; }
    Form& form() override { return *this; }
    Application& application() const { return application_; }

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& text);
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    void setClientSize(int width, int height);
    bool sizedByClient() const { return sizedByClient_; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle s);
    BorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(BorderIcons icons);
    FormPosition position() const { return position_; }
    void setPosition(FormPosition p) { position_ = p; }
    bool autoScroll() const { return autoScroll_; }
    void setAutoScroll(bool v);
    // A window that must be heard while a handler runs (a progress window's Cancel): its input is
    // dispatched even then, so its handlers must only take note, never start work of their own.
    bool answersWhileBusy() const { return answersWhileBusy_; }
    void setAnswersWhileBusy(bool v) { answersWhileBusy_ = v; }

    // The creation handler runs before the window is first shown; the close handler whenever it closes.
    std::function<void()> onCreate;
    std::function<void()> onClose;

    // Runs the close handler and hides the window; closing the main form ends the application.
    // The native window itself goes with the form, after the message loop has ended.
    void close();
    bool closed() const { return closed_; }
    bool shown() const { return shown_; }
    // Shows the window and puts the focus into the active control, or the first in tab order.
    void showWindow();

    // The controls Tab moves through, in tab order: visible, enabled tab stops of the form and of
    // the containers inside it (a radio group without items takes no focus), then the pictures
    // and labels that answer a click, so that the keyboard reaches every action.
    std::vector<Control*> tabStops();

    // After a handler that hid or disabled the focused control (a page change, the end of a
    // progress page): the focus goes to the first tab stop, never to the bare window.
    void keepFocus();

    Control* activeControl() const { return activeControl_; }
    void setActiveControl(Control* c);
    // The native window handle (0 without one), for prompts and the shell.
    platform::WindowHandle handle() const;

    // For peers.
    void peerFocusChanged(Control* c) { activeControl_ = c; }
    void peerClientResized(int clientWidth, int clientHeight);
    void forgetControl(Control* c);

private:
    Application& application_;
    std::string caption_;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool sizedByClient_ = false;
    BorderStyle borderStyle_ = BorderStyle::Sizeable;
    BorderIcons borderIcons_;
    FormPosition position_ = FormPosition::Designed;
    bool autoScroll_ = false;
    bool answersWhileBusy_ = false;
    bool closed_ = false, shown_ = false;
    Control* activeControl_ = nullptr;
};

}  // namespace ui
