// What the page's layout links, examples and downloads need from the model: the catalogue
// entries of their captions and messages, and the size of the largest layout, which bounds
// what a link or an example file may unpack or read to.

#include "lattice/LayoutFile.h"
#include "text/CatalogEntries.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

namespace lattisim::web {

namespace {

// The numbers of the entries, by their names on the page.
emscripten::val LessonEntries() {
    emscripten::val entries = emscripten::val::object();
    entries.set("ShareButton", catalog::ShareButton);
    entries.set("ShareCaption", catalog::ShareCaption);
    entries.set("ShareHint", catalog::ShareHint);
    entries.set("CopyLinkButton", catalog::CopyLinkButton);
    entries.set("LinkCopied", catalog::LinkCopied);
    entries.set("LinkLoadFailed", catalog::LinkLoadFailed);
    entries.set("LinkDamaged", catalog::LinkDamaged);
    entries.set("LinkTooLarge", catalog::LinkTooLarge);
    entries.set("LinkUnsupported", catalog::LinkUnsupported);
    entries.set("LinkName", catalog::LinkName);
    entries.set("CloseButton", catalog::CriticalCloseButton);
    entries.set("DownloadGroup", catalog::DownloadGroup);
    entries.set("HistoryCsvButton", catalog::HistoryCsvButton);
    entries.set("LatticePictureButton", catalog::LatticePictureButton);
    entries.set("PlotPictureButton", catalog::PlotPictureButton);
    entries.set("SaveFailed", catalog::PlotSaveFailed);
    return entries;
}

// The bytes of the largest layout file: the largest lattice's cells and the fixed fields.
double LargestLayoutSize() {
    return static_cast<double>(layoutfile::MaxSize);
}

} // namespace

} // namespace lattisim::web

EMSCRIPTEN_BINDINGS(lattisim_lessons) {
    using namespace emscripten;
    function("lessonEntries", &lattisim::web::LessonEntries);
    function("largestLayoutSize", &lattisim::web::LargestLayoutSize);
}
