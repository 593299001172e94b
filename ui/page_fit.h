// Texts longer than the templates planned for: German and Russian run a third longer than
// English, and at a larger display scale the heading's font grows by whole pixels while the
// layout grows with the dialog font's. The templates keep the measures they have; when a page
// opens, what would cut its text off is given room.
#pragma once

#include <windows.h>

// The heading (IDC_HEADING) takes the page's width, with the margin on its left kept on the
// right, and the height its text needs, down to the control below it; a heading still too long
// is set in the largest smaller size that fits (down to 10 points). A push button whose caption
// does not fit grows toward the page's middle, moving the buttons on that side with it and
// narrowing an edit box it reaches. What fits is left as the template has it, so an English page
// keeps its measures.
void FitPageTexts(HWND page);

// Deletes the smaller heading font FitPageTexts made for page, if it made one: when the page
// ends, or when its heading takes a font made anew for another DPI.
void ReleasePageFonts(HWND page);
