#pragma once
#include <cstdint>
#include <string>

namespace ui {

// 0x00BBGGRR, or a system colour: 0xFF000000 | the COLOR_* index.
using Color = std::uint32_t;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clBtnFace = 0xFF00000F;
inline constexpr Color clWindowText = 0xFF000008;
inline constexpr Color clGrayText = 0xFF000011;

inline bool isSystemColor(Color c) { return (c & 0xFF000000) == 0xFF000000; }

struct Font {
    std::string name = "Tahoma";
    int height = -11;  // negative: character height in 96-dpi pixels, as the designer gives it
    bool bold = false;
    Color color = clWindowText;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

// The mouse cursor over the application's windows: the default one, or the hourglass of a
// handler that makes the user wait.
enum class Cursor { Default, HourGlass };

enum class ControlKind { Form, Label, Button, Edit, ComboBox, RadioGroup, CheckBox, RadioButton, Image, Panel, ProgressBar };

// What changed in a control's state, so a native peer updates only that.
enum class Change { Bounds, Visible, Enabled, Text, Font, Color, Hint, Items, ItemIndex, Checked, Picture, Progress, TabOrder, Style, Caption };

}  // namespace ui
