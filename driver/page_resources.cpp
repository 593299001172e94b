// The single set of page resources of the process.
#include "driver/page_resources.h"

PageResources& Pages() {
    static PageResources resources;
    return resources;
}

void ReleasePageResources() {
    PageResources& pages = Pages();
    pages.PageBrush.reset();
    pages.HeadingFont.reset();
    pages.LogoBitmap.reset();
    pages.ProductBitmap.reset();
}
