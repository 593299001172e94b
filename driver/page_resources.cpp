// The single set of page resources of the process, made before the program starts (see
// installer_state.cpp).
#include "driver/page_resources.h"

namespace {
PageResources ThePages;
}  // namespace

PageResources& Pages() { return ThePages; }

void ReleasePageResources() {
    PageResources& pages = Pages();
    pages.PageBrush.reset();
    pages.HeadingFont.reset();
    pages.LogoBitmap.reset();
    pages.ProductBitmap.reset();
    pages.LargeLogoBitmap.reset();
    pages.LargeProductBitmap.reset();
}
