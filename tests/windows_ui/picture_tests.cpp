#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/win32/picture.h"

namespace {

using ui::win32::Picture;

class PictureTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// The colour of one pixel of a bitmap, as 0x00RRGGBB.
std::uint32_t pixelOf(HBITMAP bitmap, int width, int height, int x, int y) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

TEST_F(PictureTest, DecodesTheJpegLogoAndThePngHelpPictureFromTheResources) {
    auto logo = Picture::fromResource(GetModuleHandleW(nullptr), "LOGO");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 84);
    EXPECT_EQ(logo->height(), 85);
    EXPECT_EQ(logo->pixel(0, 0) >> 24, 0xFFu) << "a JPEG is opaque";

    auto help = Picture::fromResource(GetModuleHandleW(nullptr), "HELP");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->width(), 33);
    EXPECT_EQ(help->height(), 33);
    EXPECT_EQ(help->pixel(0, 0) >> 24, 0u) << "the corner outside the disc is transparent";
    EXPECT_EQ(help->pixel(4, 16), 0xFF808080u) << "grey disc";
    EXPECT_EQ(help->pixel(16, 16), 0xFFFFFFFFu) << "white question mark";
}

TEST_F(PictureTest, MissingResourceOrDataThatIsNoPictureGivesNothing) {
    EXPECT_EQ(Picture::fromResource(GetModuleHandleW(nullptr), "NOSUCHPICTURE"), nullptr);
    const char notAPicture[] = "plain text, not a picture";
    EXPECT_EQ(Picture::decode(notAPicture, sizeof notAPicture), nullptr);
}

TEST_F(PictureTest, TransparentPartsTakeTheBackgroundColourAndOpaquePartsKeepTheirs) {
    auto help = Picture::fromResource(GetModuleHandleW(nullptr), "HELP");
    ASSERT_NE(help, nullptr);
    struct Case {
        COLORREF background;
        std::uint32_t corner;  // 0x00RRGGBB
    };
    for (const Case& c : {Case{RGB(255, 255, 255), 0xFFFFFF}, Case{RGB(255, 0, 0), 0xFF0000}, Case{RGB(0, 0, 128), 0x000080}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.corner);
        HBITMAP bitmap = help->composite(c.background);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 0, 0), c.corner);
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 4, 16), 0x808080u);
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 16, 16), 0xFFFFFFu);
        DeleteObject(bitmap);
    }
}

}  // namespace
