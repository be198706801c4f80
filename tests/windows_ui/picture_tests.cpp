/*
 * Checks the Win32 picture decoder against pictures embedded in the test program's resources and
 * against small BMP files built in memory. Picture::fromResource and Picture::decode return a
 * pointer that is null on failure. pixel(x, y) reads 0xAARRGGBB with row 0 at the top. composite
 * paints a picture over a background colour into a GDI bitmap, which pixelOf reads back through
 * GetDIBits. Every test runs with COM initialised on its thread by the fixture.
 */
#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/win32/picture.h"

namespace {

using ui::win32::Picture;

// SetUp asserts that COM initialisation succeeded, so no test runs without it. SUCCEEDED also
// accepts S_FALSE, returned when the thread already had COM, and that case still needs the
// matching CoUninitialize in TearDown.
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
    // A negative height asks GetDIBits for top-down rows. That makes y = 0 the top row, the same
    // convention Picture::pixel uses.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits with BI_RGB each pixel is one whole uint32 and rows need no padding, so a pixel
    // sits at index y * width + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // GetDIBits needs a device context for the conversion. The screen's is borrowed and released
    // right after.
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    // The mask drops the fourth byte, which carries no colour here. For example, (4, 16) on a
    // 33-wide bitmap reads index 16 * 33 + 4 = 532.
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

TEST_F(PictureTest, DecodesTheLogoAndTheHelpPictureFromTheResources) {
    auto logo = Picture::fromResource(GetModuleHandleW(nullptr), "LOGO");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), 84);
    EXPECT_EQ(logo->height(), 85);
    // The top byte of pixel() is opacity, so shifting by 24 leaves just that byte: 0xFF is fully
    // opaque and 0 fully transparent.
    EXPECT_EQ(logo->pixel(0, 0) >> 24, 0xFFu) << "the logo is opaque";
    EXPECT_EQ(logo->pixel(0, 0), 0xFFFFFFFFu) << "white corner";

    auto help = Picture::fromResource(GetModuleHandleW(nullptr), "HELP");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->width(), 33);
    EXPECT_EQ(help->height(), 33);
    EXPECT_EQ(help->pixel(0, 0) >> 24, 0u) << "the corner outside the disc is transparent";
    EXPECT_EQ(help->pixel(4, 16), 0xFF808080u) << "grey disc";
    EXPECT_EQ(help->pixel(16, 16), 0xFFFFFFFFu) << "white question mark";
}

// Both ways in report failure by returning null: a resource name the module lacks, and bytes that
// are no picture.
TEST_F(PictureTest, MissingResourceOrDataThatIsNoPictureGivesNothing) {
    EXPECT_EQ(Picture::fromResource(GetModuleHandleW(nullptr), "NOSUCHPICTURE"), nullptr);
    const char notAPicture[] = "plain text, not a picture";
    // sizeof counts the terminating zero, so 26 bytes are handed to decode.
    EXPECT_EQ(Picture::decode(notAPicture, sizeof notAPicture), nullptr);
}

// BMP files made here: 2 x 2 pixels.
std::string bmpFile(std::uint16_t bitCount, std::uint32_t compression, const std::string& palette, const std::string& bits,
                    std::int32_t width = 2, std::int32_t height = 2, std::uint32_t sizeImage = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = compression;
    // biSizeImage defaults to the length of the pixel data. A caller can pass a different value to
    // make it disagree.
    header.biSizeImage = sizeImage ? sizeImage : static_cast<std::uint32_t>(bits.size());
    // Each palette entry takes four bytes, so an 8-byte palette gives biClrUsed = 2.
    header.biClrUsed = static_cast<std::uint32_t>(palette.size() / 4);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // The pixels start right after the 14-byte file header, the 40-byte info header and the
    // palette: 14 + 40 + 8 = 62 for the palettes used here.
    file.bfOffBits = static_cast<DWORD>(sizeof file + sizeof header + palette.size());
    file.bfSize = static_cast<DWORD>(file.bfOffBits + bits.size());
    // The headers go in as their raw bytes, in the order a BMP file lays them out: file header,
    // info header, palette, then pixels.
    std::string out(reinterpret_cast<const char*>(&file), sizeof file);
    out.append(reinterpret_cast<const char*>(&header), sizeof header);
    return out + palette + bits;
}

TEST_F(PictureTest, BitmapsDecodeWithoutTheImagingComponent) {
    // Palette (blue, green, red, opacity): 0 opaque red, 1 half-transparent blue.
    const std::string palette("\x00\x00\xFF\xFF\xFF\x00\x00\x80", 8);
    // Rows bottom-up, each padded to four bytes: bottom "1 0", top "0 1".
    const std::string indexed("\x01\x00\x00\x00\x00\x01\x00\x00", 8);
    // The same picture run-length encoded: a run of one, a literal would need three.
    const std::string rle("\x01\x01\x01\x00\x00\x00\x01\x00\x01\x01\x00\x01", 12);
    // A skip past the bottom row's first pixel (left at colour 0), then runs.
    const std::string rleDelta("\x00\x02\x01\x00\x01\x01\x00\x00\x02\x00\x00\x01", 12);
    struct Case {
        const char* name;
        std::string file;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    // In the third case the skip leaves the bottom-left pixel at colour 0. Three corners therefore
    // come out opaque red and only the bottom-right comes out blue.
    const Case cases[] = {
        {"plain", bmpFile(8, BI_RGB, palette, indexed), 0xFFFF0000u, 0x800000FFu, 0x800000FFu, 0xFFFF0000u},
        {"run-length encoded", bmpFile(8, BI_RLE8, palette, rle), 0xFFFF0000u, 0x800000FFu, 0x800000FFu, 0xFFFF0000u},
        {"skip, then runs", bmpFile(8, BI_RLE8, palette, rleDelta), 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0x800000FFu},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the case name to every failure inside this loop pass.
        SCOPED_TRACE(c.name);
        auto picture = Picture::decode(c.file.data(), c.file.size());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 2);
        EXPECT_EQ(picture->height(), 2);
        // pixel(x, 0) is the top row, which the file stores second because its rows run bottom-up.
        EXPECT_EQ(picture->pixel(0, 0), c.topLeft);
        EXPECT_EQ(picture->pixel(1, 0), c.topRight);
        EXPECT_EQ(picture->pixel(0, 1), c.bottomLeft);
        EXPECT_EQ(picture->pixel(1, 1), c.bottomRight);
    }
}

TEST_F(PictureTest, BrokenBitmapsGiveNothing) {
    const std::string palette(8, '\0');
    const std::string indexed(8, '\0');
    // whole is a valid 2 x 2 file. The cut cases trim it, and the others change one header field
    // or the pixel data.
    const std::string whole = bmpFile(8, BI_RGB, palette, indexed);
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"header cut short", whole.substr(0, 20)},
        {"pixels cut short", whole.substr(0, whole.size() - 3)},
        {"no width", bmpFile(8, BI_RGB, palette, indexed, 0, 2)},
        {"top-down rows", bmpFile(8, BI_RGB, palette, indexed, 2, -2)},
        {"absurd width", bmpFile(8, BI_RGB, palette, indexed, 100000, 2)},
        {"a run past the row", bmpFile(8, BI_RLE8, palette, std::string("\x03\x00\x00\x01", 4))},
        {"rows past the top", bmpFile(8, BI_RLE8, palette, std::string("\x00\x00\x00\x00\x01\x00", 6))},
        {"a literal longer than the data", bmpFile(8, BI_RLE8, palette, std::string("\x00\x08\x00", 3))},
        {"24 bits, a kind not shipped", bmpFile(24, BI_RGB, "", std::string(16, '\0'))},
    };
    // Each case must come back null. The case name is added to the failure message.
    for (const auto& c : cases) EXPECT_EQ(Picture::decode(c.file.data(), c.file.size()), nullptr) << c.name;
}

TEST_F(PictureTest, TransparentPartsTakeTheBackgroundColourAndOpaquePartsKeepTheirs) {
    auto help = Picture::fromResource(GetModuleHandleW(nullptr), "HELP");
    ASSERT_NE(help, nullptr);
    struct Case {
        COLORREF background;
        std::uint32_t corner;  // 0x00RRGGBB
    };
    // COLORREF keeps red in its low byte, so RGB(0, 0, 128) is 0x800000 while the expected corner
    // in 0x00RRGGBB form is 0x000080. This case catches swapped channels.
    for (const Case& c : {Case{RGB(255, 255, 255), 0xFFFFFF}, Case{RGB(255, 0, 0), 0xFF0000}, Case{RGB(0, 0, 128), 0x000080}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.corner);
        // The test owns the returned bitmap and deletes it at the end of each round.
        HBITMAP bitmap = help->composite(c.background);
        ASSERT_NE(bitmap, nullptr);
        // The corner is transparent in HELP, so it takes the background colour. The disc and the
        // mark stay grey and white whatever the background.
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 0, 0), c.corner);
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 4, 16), 0x808080u);
        EXPECT_EQ(pixelOf(bitmap, 33, 33, 16, 16), 0xFFFFFFu);
        DeleteObject(bitmap);
    }
}

}  // namespace
