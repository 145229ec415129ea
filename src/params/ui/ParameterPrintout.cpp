#include "params/ui/ParameterPrintout.h"

#include "params/ParameterText.h"
#include "support/ui/DisplayText.h"

#include <utility>

namespace lattisim {

namespace {

QString Cell(const QString& text, bool header = false) {
    const QString tag = header ? "th" : "td";
    return "<" + tag + ">" + text.toHtmlEscaped() + "</" + tag + ">";
}

QString ProbTableHtml(const char* caption, const ProbTable& table, const ProbRow& rod) {
    QString html = "<h3>" + Utf8Text(caption).toHtmlEscaped() + "</h3><table>";
    html += "<tr>" + Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8Text(name), true);
    html += Cell(Utf8Text("Kontroll rúd"), true) + "</tr>";
    for (int k = 0; k < OutcomeCount; ++k) {
        html += "<tr>" + Cell(Utf8Text(OutcomeNames[k]), true);
        for (int m = 0; m < CellTypeCount; ++m)
            html += Cell(Utf8Text(ProbabilityText(table[m][k])));
        html += Cell(Utf8Text(ProbabilityText(rod[k]))) + "</tr>";
    }
    return html + "</table>";
}

QString Trimmed(const char* text) {
    QString s = Utf8Text(text).trimmed();
    if (s.endsWith(':'))
        s.chop(1);
    return s;
}

} // namespace

QString ParameterSetHtml(const ParameterSet& set) {
    QString html = "<html><head><style>"
                   "table { border-collapse: collapse; margin-bottom: 12px; }"
                   "th, td { border: 1px solid #808080; padding: 3px 6px; }"
                   "td { text-align: right; } th { background-color: #e0e0e0; }"
                   "</style></head><body>";
    html += "<h2>" + Utf8Text("Testreszabás").toHtmlEscaped() + "</h2>";
    html +=
        ProbTableHtml("Lassú neutronok valószínűségei ( x 10000)", set.SlowProb, set.RodSlowProb);
    html +=
        ProbTableHtml("Gyors neutronok valószínűségei ( x 10000)", set.FastProb, set.RodFastProb);

    // Column i, row j holds HeatTransfer[i][j], as in the editor.
    html += "<h3>" + Utf8Text("Hőátadási tényezők").toHtmlEscaped() + "</h3><table><tr>" +
            Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8Text(name), true);
    html += "</tr>";
    for (int j = 0; j < CellTypeCount; ++j) {
        html += "<tr>" + Cell(Utf8Text(MaterialNames[j]), true);
        for (int i = 0; i < CellTypeCount; ++i)
            html += Cell(Utf8Text(RealText(set.HeatTransfer[i][j])));
        html += "</tr>";
    }
    html += "</table>";

    html += "<h3>" + Utf8Text("Egyéb hőtani paraméterek").toHtmlEscaped() + "</h3><table><tr>" +
            Cell("", true);
    for (const char* name : MaterialNames)
        html += Cell(Utf8Text(name), true);
    html += "</tr><tr>" + Cell(Trimmed(ThermalRowNames[0]), true);
    for (double capacity : set.HeatCapacity)
        html += Cell(Utf8Text(RealText(capacity)));
    html += "</tr></table><table>";
    const std::pair<const char*, double> values[] = {
        {ThermalRowNames[1], set.FissionHeat},
        {ThermalRowNames[2], set.BoilingPoint},
        {ThermalRowNames[3], set.BoilingHeat},
        {ThermalRowNames[4], set.CoolingFactor},
        {"Hasadási neutronok száma", set.FissionNeutronCount},
        {"Forrás-neutronok száma", set.SourceNeutronCount},
        {"HeatScale", set.HeatScale},
    };
    for (const auto& [name, value] : values)
        html += "<tr>" + Cell(Trimmed(name), true) + Cell(Utf8Text(RealText(value))) + "</tr>";
    return html + "</table></body></html>";
}

} // namespace lattisim
