// Drawing resources the driver creates for the pages: the page background brush, the heading
// font, and the two pictures loaded from the Workspace after the Prepare page (either may be
// absent), each with the one twice its size that a package may give for scaled displays. The driver creates them and releases them at the end; the pages only use them.
#pragma once

#include <windows.h>

#include "driver/gdi_object.h"

struct PageResources {
    GdiObject<HBRUSH> PageBrush;      // RGB(218,218,218)
    GdiObject<HFONT> HeadingFont;     // bold, 16 points, in the run's language's face (heading_font.h)
    GdiObject<HBITMAP> LogoBitmap;
    GdiObject<HBITMAP> ProductBitmap;
    // logo@2x.bmp and product@2x.bmp: drawn instead of the pictures above on a page of more than
    // 96 DPI, in the place those take.
    GdiObject<HBITMAP> LargeLogoBitmap;
    GdiObject<HBITMAP> LargeProductBitmap;
};

PageResources& Pages();

// Deletes every object of Pages().
void ReleasePageResources();
