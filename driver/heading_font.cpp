// The heading font (see heading_font.h).
#include "driver/heading_font.h"

namespace {

// The languages whose heading needs a face of its own: the faces to try, best first, and the
// character set a face must cover to stand in for them.
struct ScriptFaces {
    const char* language;
    BYTE charset;
    const wchar_t* faces[3];
};

const ScriptFaces ScriptFaceTable[] = {
    {"zh-Hans", GB2312_CHARSET, {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimHei"}},
    {"zh-Hant", CHINESEBIG5_CHARSET, {L"Microsoft JhengHei UI", L"Microsoft JhengHei", L"PMingLiU"}},
    {"ja", SHIFTJIS_CHARSET, {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"}},
    {"ko", HANGEUL_CHARSET, {L"Malgun Gothic", L"Gulim", nullptr}},
};

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM found) {
    // A vertical face ("@MS UI Gothic") lays the text on its side.
    if (font->lfFaceName[0] == L'@') return 1;
    *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
    return 0;
}

// The first installed face named face (any character set) or, for an empty face, of charset;
// empty when there is none.
std::wstring InstalledFace(HDC dc, const wchar_t* face, BYTE charset) {
    LOGFONTW wanted = {};
    wanted.lfCharSet = charset;
    if (face) lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    std::wstring found;
    EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

std::wstring MessageFontFace() {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return L"Tahoma";
    return metrics.lfMessageFont.lfFaceName;
}

}  // namespace

std::wstring HeadingFontFace(const std::string& language) {
    const ScriptFaces* script = nullptr;
    for (const ScriptFaces& each : ScriptFaceTable) {
        if (language == each.language) script = &each;
    }
    if (!script) return L"Arial";
    HDC screen = GetDC(nullptr);
    std::wstring face;
    for (const wchar_t* candidate : script->faces) {
        if (candidate && face.empty()) face = InstalledFace(screen, candidate, DEFAULT_CHARSET);
    }
    if (face.empty()) face = InstalledFace(screen, nullptr, script->charset);
    ReleaseDC(nullptr, screen);
    return face.empty() ? MessageFontFace() : face;
}

HFONT CreateHeadingFont(const std::string& language, int dpi, int points) {
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    const int height = -MulDiv(points, dpi, 72);
    return CreateFontW(height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, HeadingFontFace(language).c_str());
}
