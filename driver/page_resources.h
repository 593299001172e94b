// Drawing resources the driver creates for the pages: the page background brush, the heading
// font, and the two pictures loaded from the Workspace after the Prepare page (either may be
// absent). The driver creates them and releases them at the end; the pages only use them.
#pragma once

#include <windows.h>

#include "driver/gdi_object.h"

struct PageResources {
    GdiObject<HBRUSH> PageBrush;      // RGB(218,218,218)
    GdiObject<HFONT> HeadingFont;     // bold, 16 points, in the run's language's face (heading_font.h)
    GdiObject<HBITMAP> LogoBitmap;
    GdiObject<HBITMAP> ProductBitmap;
};

PageResources& Pages();

// Deletes every object of Pages().
void ReleasePageResources();
