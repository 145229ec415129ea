// The points of a plot as CSV. Apart from the series, since it writes numbers in their shortest
// form, which the C++ library of the web build cannot yet.

#include "picture/PlotSeries.h"

#include <charconv>

namespace lattisim {

namespace {

std::string ShortestText(double v) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

// A field that holds a comma or a quote is quoted.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

std::string PlotCsv(const PlotSeries& series, double xFactor, double yFactor,
                    const std::string& xName, const std::string& firstName,
                    const std::string& secondName) {
    std::string csv =
        CsvField(xName) + "," + CsvField(firstName) + "," + CsvField(secondName) + "\n";
    for (std::size_t k = 0; k < series.PlotData.size(); ++k) {
        const PlotPoint& point = series.PlotData[k];
        csv += ShortestText(k * xFactor) + "," + ShortestText(point.Value1 * yFactor) + "," +
               ShortestText(point.Value2 * yFactor) + "\n";
    }
    return csv;
}

} // namespace lattisim
