// The page's texts: the catalogues, the examples' index, the description and the numbers the
// page shows, read by the model's own readers and formatters.

#include "documents/RtfReader.h"
#include "text/Catalog.h"
#include "text/CatalogEntries.h"
#include "text/ExampleIndex.h"
#include "text/NumberText.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>

namespace lattisim::web {

namespace {

// The entries of a catalogue file's text, by entry number.
emscripten::val ReadCatalog(const std::string& bytes) {
    // Only the "General" section is read, and each entry is a key and value pair. The same section
    // is read again by DescriptionHtml below.
    const auto entries = ReadIniSection(bytes, "General");
    // The entries are collected in a plain JavaScript object. Because set is given an int, its
    // property names are the entry numbers written as decimal text.
    emscripten::val result = emscripten::val::object();
    // A catalogue line counts only when its key is five characters and starts with the lower-case
    // 's'. For example "s0123" becomes entry 123, stored under the property "123", since stoi
    // drops the leading zero. Keys of any other length or first letter are skipped. When two keys
    // give the same number, the later set overwrites the earlier one.
    for (const auto& [key, value] : entries)
        if (key.size() == 5 && key[0] == 's')
            result.set(std::stoi(key.substr(1)), DecodeCatalogLine(value));
    return result;
}

// The examples' index: file names and descriptions by language; null when it is damaged.
emscripten::val ReadExampleIndex(const std::string& text) {
    // ParseExampleIndex yields something that tests false when the index cannot be read. That case
    // alone turns into JavaScript null, so the page can tell a damaged index from an empty one,
    // which gives an empty array.
    const auto index = ParseExampleIndex(text);
    if (!index)
        return emscripten::val::null();
    // Each example becomes an object of the form { file, descriptions }. It is pushed in the order
    // the parsed index holds them.
    emscripten::val result = emscripten::val::array();
    for (const IndexedExample& example : *index) {
        emscripten::val entry = emscripten::val::object();
        entry.set("file", example.FileName);
        emscripten::val descriptions = emscripten::val::object();
        // The inner name text shadows the function's parameter here. Each language code becomes a
        // property of descriptions whose value is that language's text.
        for (const auto& [language, text] : example.Descriptions)
            descriptions.set(language, text);
        entry.set("descriptions", descriptions);
        result.call<void>("push", entry);
    }
    return result;
}

// The numbers of the catalogue entries the page shows, by their names here.
emscripten::val PageEntries() {
    // This is the lookup the page uses to find its texts. It joins a name the page script knows to
    // the catalogue entry number, whose text comes from the object built by ReadCatalog. A new
    // text on the page needs a line here, with a name string matching the one the page uses.
    // Renaming a string here breaks the page's lookup without any compile error.
    emscripten::val entries = emscripten::val::object();
    entries.set("MainCaption", catalog::MainCaption);
    entries.set("StartButton", catalog::StartButton);
    entries.set("StopButton", catalog::StopButton);
    entries.set("ContinueButton", catalog::ContinueButton);
    entries.set("RestartCaption", catalog::RestartCaption);
    entries.set("OneStepButton", catalog::OneStepButton);
    entries.set("SpeedCaption", catalog::SpeedCaption);
    entries.set("SpeedOneGeneration", catalog::SpeedOneGeneration);
    entries.set("SpeedStandard", catalog::SpeedStandard);
    entries.set("SpeedFour", catalog::SpeedFour);
    entries.set("SpeedTwenty", catalog::SpeedTwenty);
    entries.set("SpeedFastest", catalog::SpeedFastest);
    entries.set("PaletteTitle", catalog::PaletteTitle);
    entries.set("MaterialEmpty", catalog::MaterialEmpty);
    entries.set("MaterialUranium", catalog::MaterialUranium);
    entries.set("MaterialModerator", catalog::MaterialModerator);
    entries.set("MaterialAbsorber", catalog::MaterialAbsorber);
    entries.set("MaterialSource", catalog::MaterialSource);
    entries.set("MaterialDetector", catalog::MaterialDetector);
    entries.set("TimeLabel", catalog::TimeLabel);
    entries.set("RatioLabel", catalog::RatioLabel);
    entries.set("FastNeutronsLabel", catalog::FastNeutronsLabel);
    entries.set("SlowNeutronsLabel", catalog::SlowNeutronsLabel);
    entries.set("ProducedPowerLabel", catalog::ProducedPowerLabel);
    entries.set("RemovedPowerLabel", catalog::RemovedPowerLabel);
    entries.set("MaxUraniumLabel", catalog::MaxUraniumLabel);
    entries.set("MinUraniumLabel", catalog::MinUraniumLabel);
    entries.set("MaxModeratorTempLabel", catalog::MaxModeratorTempLabel);
    entries.set("MaxSteamLabel", catalog::MaxSteamLabel);
    entries.set("DetectedFastLabel", catalog::DetectedFastLabel);
    entries.set("DetectedSlowLabel", catalog::DetectedSlowLabel);
    entries.set("TabNeutrons", catalog::TabNeutrons);
    entries.set("TabPower", catalog::TabPower);
    entries.set("TabUranium", catalog::TabUranium);
    entries.set("TabModerator", catalog::TabModerator);
    entries.set("TabDetectors", catalog::TabDetectors);
    entries.set("TabNeutronView", catalog::TabNeutronView);
    entries.set("TabTemperatureView", catalog::TabTemperatureView);
    entries.set("FeedbackGroup", catalog::FeedbackGroup);
    entries.set("FeedbackOn", catalog::FeedbackOn);
    entries.set("FeedbackOff", catalog::FeedbackOff);
    entries.set("ControlRodButton", catalog::ControlRodButton);
    entries.set("RodStatus", catalog::RodStatus);
    entries.set("EnrichmentLabel", catalog::EnrichmentLabel);
    entries.set("EnrichmentNatural", catalog::EnrichmentNatural);
    entries.set("Enrichment3Percent", catalog::Enrichment3Percent);
    entries.set("Enrichment100Percent", catalog::Enrichment100Percent);
    entries.set("ModeratorLightWater", catalog::ModeratorLightWater);
    entries.set("ModeratorHeavyWater", catalog::ModeratorHeavyWater);
    entries.set("FailureCaption", catalog::FailureCaption);
    entries.set("FailureLeadLine", catalog::FailureLeadLine);
    entries.set("FailurePositionLine", catalog::FailurePositionLine);
    entries.set("FailureMeltingText", catalog::FailureMeltingText);
    entries.set("FailureBoilingLine1", catalog::FailureBoilingLine1);
    entries.set("FailureBoilingLine2", catalog::FailureBoilingLine2);
    entries.set("FailureRangeText", catalog::FailureRangeText);
    entries.set("RowSelector", catalog::RowSelector);
    entries.set("ColumnSelector", catalog::ColumnSelector);
    entries.set("OkButton", catalog::OkButton);
    entries.set("FileMenu", catalog::FileMenu);
    entries.set("LoadLayoutMenu", catalog::LoadLayoutMenu);
    entries.set("SaveLayoutMenu", catalog::SaveLayoutMenu);
    entries.set("LoadLayoutFailed", catalog::LoadLayoutFailed);
    entries.set("ExamplesMenu", catalog::ExamplesMenu);
    entries.set("ExampleItem", catalog::ExampleItem);
    entries.set("ClearLatticeMenu", catalog::ClearLatticeMenu);
    entries.set("UndoMenu", catalog::UndoMenu);
    entries.set("RedoMenu", catalog::RedoMenu);
    entries.set("UndoNamedMenu", catalog::UndoNamedMenu);
    entries.set("RedoNamedMenu", catalog::RedoNamedMenu);
    entries.set("RunStepName", catalog::RunStepName);
    entries.set("RowCaption", catalog::RowCaption);
    entries.set("ColumnCaption", catalog::ColumnCaption);
    entries.set("LatticeName", catalog::LatticeName);
    entries.set("CursorCellText", catalog::CursorCellText);
    entries.set("LettersOnlyNote", catalog::LettersOnlyNote);
    entries.set("ToolCaption", catalog::ToolCaption);
    entries.set("PaintTool", catalog::PaintTool);
    entries.set("FillTool", catalog::FillTool);
    entries.set("RunningState", catalog::RunningState);
    entries.set("StoppedState", catalog::StoppedState);
    entries.set("StatisticsTabsName", catalog::StatisticsTabsName);
    entries.set("ColouringTabsName", catalog::ColouringTabsName);
    entries.set("BackToSimulation", catalog::BackToSimulation);
    entries.set("DescriptionMenu", catalog::DescriptionMenu);
    entries.set("TimeFunctionsMenu", catalog::TimeFunctionsMenu);
    entries.set("PlotTimeAxis", catalog::PlotTimeAxis);
    entries.set("PlotNeutronAxis", catalog::PlotNeutronAxis);
    entries.set("PlotFastLegend", catalog::PlotFastLegend);
    entries.set("PlotSlowLegend", catalog::PlotSlowLegend);
    entries.set("PlotPowerAxis", catalog::PlotPowerAxis);
    entries.set("PlotProducedLegend", catalog::PlotProducedLegend);
    entries.set("PlotRemovedLegend", catalog::PlotRemovedLegend);
    entries.set("PlotUraniumAxis", catalog::PlotUraniumAxis);
    entries.set("PlotHighestLegend", catalog::PlotHighestLegend);
    entries.set("PlotLowestLegend", catalog::PlotLowestLegend);
    entries.set("PlotModeratorAxis", catalog::PlotModeratorAxis);
    entries.set("PlotModeratorTempLegend", catalog::PlotModeratorTempLegend);
    entries.set("PlotSteamLegend", catalog::PlotSteamLegend);
    entries.set("PlotDetectorAxis", catalog::PlotDetectorAxis);
    // These two entries are handed over by number like every other; what the page does with their
    // texts is up to the page.
    entries.set("CatalogueLanguage", catalog::CatalogueLanguage);
    entries.set("DecimalSeparator", catalog::DecimalSeparator);
    entries.set("RodPositionNotANumber", catalog::RodPositionNotANumber);
    entries.set("ColourKeyTemperature", catalog::ColourKeyTemperature);
    entries.set("ColourKeyHint", catalog::ColourKeyHint);
    entries.set("LanguageCaption", catalog::LanguageCaption);
    entries.set("LanguageName", catalog::LanguageName);
    // These last entries are texts the web page itself needs, such as start failure, no file
    // chosen and the question before discarding a layout.
    entries.set("WebStartFailed", catalog::WebStartFailed);
    entries.set("WebNoFileChosen", catalog::WebNoFileChosen);
    entries.set("DiscardLayoutQuestion", catalog::DiscardLayoutQuestion);
    return entries;
}

// The description of the program as an HTML page, with the texts it puts in (a picture it
// cannot show) from the catalogue of the description's language.
std::string DescriptionHtml(const std::string& rtf, const std::string& catalogBytes) {
    // catalogBytes has the same layout as a catalogue given to ReadCatalog. Only the placeholder
    // entry is taken from it; the rest of the section is ignored.
    const auto entries = ReadIniSection(catalogBytes, "General");
    // The section's keys are kept in lower case.
    std::string key = CatalogKey(catalog::DescriptionPicturePlaceholder);
    // This forces the key's first letter to the lower-case 's' the section's keys use, the same
    // prefix ReadCatalog tests for. It needs CatalogKey to return a non-empty string.
    key[0] = 's';
    // If the catalogue has no placeholder entry, PicturePlaceholder keeps whatever RtfTexts starts
    // with by default.
    RtfTexts texts;
    if (const auto placeholder = entries.find(key); placeholder != entries.end())
        texts.PicturePlaceholder = DecodeCatalogLine(placeholder->second);
    // The RTF is first read into the document model, with texts supplying the placeholder that
    // stands in for a picture. Only then is it written out as HTML.
    return RtfToHtml(ReadRtf(rtf, texts));
}

// A row's or a column's number as the window writes it under the pointer: two digits at least.
std::string CellPositionText(int number) {
    // Numbers shorter than two characters get leading zeros. For example, 7 gives "07" and 0 gives
    // "00", while 12 stays "12" and 123 stays "123". A negative single digit such as -5 already
    // has two characters, so it stays "-5".
    std::string text = std::to_string(number);
    return text.size() < 2 ? std::string(2 - text.size(), '0') + text : text;
}

} // namespace

} // namespace lattisim::web

// These are the names JavaScript calls these functions by. The functions can sit in an anonymous
// namespace because this block is in the same translation unit. integerText binds the model's own
// lattisim::IntegerText directly, with no wrapper in this file.
EMSCRIPTEN_BINDINGS(lattisim_texts) {
    using namespace emscripten;
    function("readCatalog", &lattisim::web::ReadCatalog);
    function("readExampleIndex", &lattisim::web::ReadExampleIndex);
    function("pageEntries", &lattisim::web::PageEntries);
    function("descriptionHtml", &lattisim::web::DescriptionHtml);
    function("integerText", &lattisim::IntegerText);
    function("cellPositionText", &lattisim::web::CellPositionText);
}
