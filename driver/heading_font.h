// The pages' heading font for a language: bold, 16 points at the screen's resolution, in a face
// that has the language's glyphs. Arial, as the pages have always had it, for the languages of
// the Latin and Cyrillic scripts; for Chinese, Japanese and Korean the locale's own UI face
// where Windows has it (Microsoft YaHei UI, Microsoft JhengHei UI, Yu Gothic UI, Malgun Gothic,
// or the older faces of earlier Windows), else any installed face of the script's character set,
// else the face of the system's message font, which font linking completes.
#pragma once

#include <windows.h>

#include <string>

// The face the heading takes for language (a canonical tag).
std::wstring HeadingFontFace(const std::string& language);

// The heading's size; a heading too long for its page takes a smaller one.
constexpr int HeadingPoints = 16;

// At dpi, or at the screen's for 0 (a page on another monitor may have another).
HFONT CreateHeadingFont(const std::string& language, int dpi = 0, int points = HeadingPoints);
