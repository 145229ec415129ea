#pragma once

// Texts the windows display, made from the model's numbers and UTF-8 strings.

#include "text/Catalog.h"
#include "text/FileIO.h"
#include "text/MessageText.h"
#include "text/NumberText.h"

#include <QString>

#include <string>

namespace lattisim {

// A displayed value as a whole number: rounded to the nearest integer, halves to even.
inline QString WholeNumberText(double value) {
    return QString::fromStdString(IntegerText(value));
}

// A number's text (NumberText.h) as the user's language writes it: "0,2" where the decimal mark
// is the comma.
inline QString NumberQText(const std::string& number, DecimalMark mark) {
    return QString::fromStdString(WithDecimalMark(number, mark));
}

// The catalogue's text of an entry, as the windows show it.
inline QString CatalogQText(Catalog& texts, int entry) {
    return QString::fromStdString(texts.CatalogText(entry));
}

// The message of a failed file operation, in the catalogue's words.
inline QString FailureText(Catalog& texts, const IoResult& failed) {
    return QString::fromStdString(failed.ErrorIn(CatalogWords(texts)));
}

// A UTF-8 text of the model (a name, a header, a message) as a QString.
inline QString Utf8Text(const char* text) {
    return QString::fromUtf8(text);
}
inline QString Utf8Text(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace lattisim
