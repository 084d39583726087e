/*
 * Checks draw2d text layout against its own measurements: wrapping and line breaks, alignment
 * inside a layout rectangle, ellipsis trimming, caret ranges, single-byte text, where drawn ink
 * lands, private font collections and text outlines. Most tests share a fixture whose Graphics
 * draws into a 400 x 300 image. Expected values come from MeasureString on short strings rather
 * than fixed pixel sizes, so the checks hold for any font metrics. The tests rely on the
 * Liberation Sans and Serif families being available.
 */
#include "platform/draw2d/FontCollection.h"
#include "platform/draw2d/Graphics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using draw2d::Font;
using draw2d::FontFamily;
using draw2d::RectF;
using draw2d::StringFormat;
using draw2d::TextAlign;

// One font for every fixture test, so the widths measured by the helpers match the text being laid
// out.
const Font kFont(FontFamily("Liberation Sans"), 20, draw2d::FontRegular);

class TextTest : public ::testing::Test {
protected:
    // m_image is declared before m_g, so it is built first and the Graphics binds to a constructed
    // image; reordering the members would break this.
    TextTest() : m_image(400, 300), m_g(m_image) {}

    // A zero-size rectangle is unbounded, so this is the height of one line, and "Xg" covers both
    // an ascender and a descender.
    float LineHeight() { return m_g.MeasureString("Xg", kFont, {0, 0, 0, 0}, {}).height; }
    float Width(const std::string& text) { return m_g.MeasureString(text, kFont, {0, 0, 0, 0}, {}).width; }

    draw2d::Image m_image;
    draw2d::Graphics m_g;
};

TEST_F(TextTest, WrapsAndBreaksLinesWithinTheLayoutWidth) {
    const float line = LineHeight();
    ASSERT_GT(line, 15.0f);
    const float twoWords = Width("alpha beta");
    struct Case {
        std::string text;
        float width;
        bool noWrap;
        int lines;
    };
    const Case cases[] = {
        {"alpha beta gamma", 0, false, 1},  // an unbounded rectangle never wraps
        {"alpha beta gamma", twoWords + 2, false, 2},  // wraps at the word that does not fit
        {"alpha beta gamma", Width("gamma") + 2, false, 3},  // a word per line
        {"alpha\nbeta", 300, false, 2},  // a line break always breaks
        {"alpha\r\nbeta", 300, false, 2},
        {"abcdefghijklmnopqrstuvwxyz", 60, false, 0},  // a long word breaks between characters
        {"alpha beta gamma", 40, true, 1},  // no wrap keeps one line
        {"", 100, false, 1},
    };
    for (const Case& c : cases) {
        StringFormat format;
        format.noWrap = c.noWrap;
        RectF box = m_g.MeasureString(c.text, kFont, {10, 20, c.width, 200}, format);
        // Rounds the measured height to whole lines; for example, a height of 2.1 lines counts as
        // 2.
        int lines = static_cast<int>(box.height / line + 0.5f);
        if (c.lines > 0) {
            EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        } else {
            EXPECT_GT(lines, 2) << c.text;
        }
        // Width is bounded only when the rectangle has a width and wrapping is on; the half-pixel
        // slack absorbs rounding.
        if (c.width > 0 && !c.noWrap) {
            EXPECT_LE(box.width, c.width + 0.5f) << c.text;
        }
        EXPECT_FLOAT_EQ(box.x, 10.0f) << c.text;
        EXPECT_NEAR(box.y, 20.0f, 0.01f) << c.text;
    }
}

TEST_F(TextTest, AlignsAcrossAndDownTheRectangle) {
    const float w = Width("Hello");
    const float line = LineHeight();
    const RectF rect{100, 50, 200, 100};
    struct Case {
        TextAlign across, down;
        bool noWrap;
        float x, y;
    };
    const Case cases[] = {
        {TextAlign::Near, TextAlign::Near, false, 100, 50},
        {TextAlign::Center, TextAlign::Center, false, 100 + (200 - w) / 2, 50 + (100 - line) / 2},
        {TextAlign::Far, TextAlign::Far, false, 300 - w, 150 - line},
        {TextAlign::Far, TextAlign::Near, true, 300 - w, 50},
        {TextAlign::Center, TextAlign::Far, true, 100 + (200 - w) / 2, 150 - line},
    };
    for (const Case& c : cases) {
        StringFormat format{c.across, c.down, false, c.noWrap};
        RectF box = m_g.MeasureString("Hello", kFont, rect, format);
        EXPECT_NEAR(box.x, c.x, 1.0f);
        EXPECT_NEAR(box.y, c.y, 1.0f);
        EXPECT_NEAR(box.width, w, 0.5f);
    }
}

TEST_F(TextTest, EllipsisTrimsWhatDoesNotFit) {
    StringFormat format;
    format.ellipsis = true;
    format.noWrap = true;
    const std::string text = "a rather long name that cannot fit";
    RectF box = m_g.MeasureString(text, kFont, {0, 0, 80, 30}, format);
    // The trimmed line fits in 80 pixels yet keeps more than half of that width, so the text was
    // cut rather than dropped.
    EXPECT_LE(box.width, 80.5f);
    EXPECT_GT(box.width, 40.0f);

    format.noWrap = false;
    const float line = LineHeight();
    // The height allows two lines plus one pixel, so a third wrapped line must be left out.
    box = m_g.MeasureString(text, kFont, {0, 0, 80, line * 2 + 1}, format);
    EXPECT_LE(box.height, line * 2 + 1) << "only the lines that fit are kept";
    EXPECT_LE(box.width, 80.5f);
}

TEST_F(TextTest, CaretPositionsGrowWithTheTextAndCountTrailingSpaces) {
    const std::string text = "ab cd ";
    const RectF rect{30, 0, 300, 40};
    float previous = 30;
    // Measures each prefix of 1 to 6 characters. Every right edge must lie strictly past the
    // previous one, starting from the rectangle's left edge at 30.
    for (int n = 1; n <= static_cast<int>(text.size()); ++n) {
        RectF range = m_g.MeasureRange(text, kFont, rect, {}, 0, n);
        EXPECT_GT(range.Right(), previous) << n;
        previous = range.Right();
    }
    RectF whole = m_g.MeasureString(text, kFont, rect, {});
    EXPECT_NEAR(previous, whole.Right(), 0.5f) << "the trailing space is measured";
    RectF empty = m_g.MeasureRange(text, kFont, rect, {}, 2, 0);
    EXPECT_FLOAT_EQ(empty.width, 0.0f);
    // Only the across alignment is given here, so the range moves right by half the spare width.
    RectF centred = m_g.MeasureRange("ab", kFont, rect, StringFormat{TextAlign::Center}, 0, 2);
    EXPECT_NEAR(centred.x, 30 + (300 - Width("ab")) / 2, 1.0f);
    RectF beyond = m_g.MeasureRange("ab", kFont, rect, {}, 1, 50);
    EXPECT_NEAR(beyond.Right(), 30 + Width("ab"), 0.5f) << "a range past the end is cut to the text";
}

TEST_F(TextTest, EightBitTextIsMeasuredByCharacter) {
    const std::string text = "a\xE9\x80z";  // e acute and the euro sign in Windows-1252
    // Start 2 with length 1 selects the third byte alone, so one byte counts as one character and
    // its left edge equals the width of the first two.
    RectF third = m_g.MeasureRange(text, kFont, {0, 0, 300, 40}, {}, 2, 1);
    EXPECT_GT(third.width, 5.0f);
    EXPECT_NEAR(third.x, Width("a\xE9"), 0.5f);
}

TEST_F(TextTest, DrawsInkOnlyInsideItsLines) {
    m_g.DrawString("Hello", kFont, {10, 10, 200, 100}, {}, 0xFF000000);
    RectF box = m_g.MeasureString("Hello", kFont, {10, 10, 200, 100}, {});
    int inside = 0, outside = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 250; ++x) {
            // A one-pixel margin around the measured box allows for antialiased edges.
            bool in = x >= box.x - 1 && x <= box.Right() + 1 && y >= box.y - 1 && y <= box.Bottom() + 1;
            if ((m_image.Pixel(x, y) >> 24) > 0)
                (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST(FontCollectionTest, PrivateFontsFromMemoryAndFiles) {
    const std::string path = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    draw2d::FontCollection fromMemory;
    ASSERT_TRUE(fromMemory.AddMemoryFont(bytes.data(), bytes.size()));
    bytes.assign(bytes.size(), 0);  // the collection keeps its own copy
    ASSERT_EQ(fromMemory.Families().size(), 1u);
    EXPECT_EQ(fromMemory.Families()[0].Name(), "Liberation Serif");

    draw2d::Image image(200, 50);
    draw2d::Graphics g(image);
    // Asks for bold although only the regular face was added; the test expects a measurable width
    // all the same.
    RectF box = g.MeasureString("Serif", Font(fromMemory.Families()[0], 30, draw2d::FontBold), {0, 0, 0, 0}, {});
    EXPECT_GT(box.width, 40.0f);

    draw2d::FontCollection fromFile;
    EXPECT_TRUE(fromFile.AddFontFile(path));
    EXPECT_FALSE(fromFile.AddFontFile("/nonexistent.ttf"));
    const uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(fromFile.AddMemoryFont(junk, sizeof junk));
    // The failed adds leave only the one family from the file.
    EXPECT_EQ(fromFile.Families().size(), 1u);

    EXPECT_TRUE(FontFamily::Exists("Liberation Serif"));
    EXPECT_FALSE(FontFamily::Exists("No Such Family Anywhere"));
}

}  // namespace

namespace {

TEST(TextPath, OutlineOfTextLiesWhereTheTextIsDrawn) {
    // Far from the origin too: glyphs must not be dropped for lying outside some scratch surface.
    const RectF layout{700, 600, 200, 50};
    draw2d::Path path;
    // The outline is placed by the same layout rectangle and format as MeasureString, so the
    // filled path can be checked against the measured box.
    path.AddString("Off", FontFamily("Liberation Sans"), draw2d::FontBold, 30, layout, {});
    ASSERT_FALSE(path.IsEmpty());
    draw2d::Image image(1024, 768);
    draw2d::Graphics g(image);
    g.FillPath(draw2d::Brush::Solid(0xFF000000), path);
    RectF box = g.MeasureString("Off", Font(FontFamily("Liberation Sans"), 30, draw2d::FontBold), layout, {});
    int inked = 0, outside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if ((image.Pixel(x, y) >> 24) > 0)
                (x >= box.x - 1 && x <= box.Right() + 1 && y >= box.y - 1 && y <= box.Bottom() + 1 ? inked : outside)++;
    EXPECT_GT(inked, 100);
    EXPECT_EQ(outside, 0);
}

}  // namespace
