// The heading font of every language the installer speaks has the glyphs of that language's
// texts: no empty boxes in the heading of a Chinese, Japanese or Korean page (under Wine this
// needs a CJK font, which ./run installs). The Latin and Cyrillic languages keep Arial.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "driver/heading_font.h"
#include "lang/builtin_texts.h"
#include "lang/language_tags.h"
#include "text/wide.h"

namespace {

// The characters of text (without spaces and punctuation of the Basic Latin block, which every
// face has) that font has no glyph for.
std::string MissingGlyphs(HFONT font, const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring wide = Wide(text);
    std::wstring indices(wide.size(), L'\0');
    GetGlyphIndicesW(dc, wide.c_str(), int(wide.size()), reinterpret_cast<WORD*>(&indices[0]),
                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::wstring missing;
    for (size_t i = 0; i < wide.size(); ++i) {
        if (indices[i] == 0xFFFF && wide[i] > 0x7F) missing += wide[i];
    }
    return Narrow(missing);
}

TEST(HeadingFont, HasTheGlyphsOfEveryLanguage) {
    for (size_t i = 0; i < LanguageCount; ++i) {
        const std::string tag = Languages[i].tag;
        SCOPED_TRACE(tag + " in " + Narrow(HeadingFontFace(tag)));
        HFONT font = CreateHeadingFont(tag);
        ASSERT_TRUE(font != nullptr);
        for (TextId id : {TextId::LanguageBoxTitle, TextId::LanguageBoxText, TextId::UninstallConfirm}) {
            EXPECT_EQ(MissingGlyphs(font, BuiltInText(tag, id)), "") << TextIdName(id);
        }
        EXPECT_EQ(MissingGlyphs(font, Languages[i].ownName), "");
        DeleteObject(font);
    }
}

TEST(HeadingFont, LatinAndCyrillicKeepArialAndTheOthersTakeAnotherFace) {
    for (const char* tag : {"en", "de", "ru", "pl", "tr", "pt-BR"}) EXPECT_EQ(Narrow(HeadingFontFace(tag)), "Arial") << tag;
    for (const char* tag : {"zh-Hans", "zh-Hant", "ja", "ko"}) EXPECT_NE(Narrow(HeadingFontFace(tag)), "Arial") << tag;
    // Arial itself has no Japanese: the glyph check above is able to fail.
    HFONT arial = CreateHeadingFont("en");
    EXPECT_EQ(MissingGlyphs(arial, "日本語"), "日本語");
    DeleteObject(arial);
}

}  // namespace
