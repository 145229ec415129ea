// The characters of the text and their format: bytes decoded by the code page of their font,
// \u characters with their fallbacks and surrogate pairs, bullets of the symbol fonts, the font
// and colour tables that say what a font and a colour number mean, and the character formats
// that runs are made of.

#include "documents/RtfParser.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <string>

namespace lattisim::rtf {

namespace {

// Only 0x80..0x9F differ from Latin-1 in code page 1252.
constexpr std::array<char16_t, 32> Cp1252Low = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

// The code pages of the font character sets (\fcharset) we can decode; 0 for the others,
// which then use the document's code page.
int CharsetCodePage(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

bool IsHighSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDBFF;
}
bool IsLowSurrogate(char32_t cp) {
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// Private-use characters of the Symbol and Wingdings fonts that lists use as bullets, and
// the Unicode characters that look like them.
struct SymbolBullet {
    char32_t Private;
    char32_t Unicode;
};
constexpr SymbolBullet SymbolBullets[] = {
    {0xF0B7, 0x2022}, {0xF0A7, 0x25AA}, {0xF076, 0x2756}, {0xF0D8, 0x27A2}, {0xF0FC, 0x2713},
    {0xF0A8, 0x25A1}, {0xF06E, 0x25A0}, {0xF06F, 0x25A1}, {0xF0E0, 0x27A2}, {0xF02D, 0x2212},
};

char32_t FromSymbolFont(char32_t cp) {
    for (const SymbolBullet& bullet : SymbolBullets)
        if (bullet.Private == cp)
            return bullet.Unicode;
    return cp;
}

} // namespace

char32_t DecodeByte(unsigned char byte, int codePage) {
    if (byte < 0x80)
        return byte;
    if (codePage == 1250) {
        const char32_t c = FromWindows1250(byte);
        return c == ReplacementCharacter ? 0 : c; // undefined bytes are left out
    }
    return byte < 0xA0 ? Cp1252Low[byte - 0x80] : byte;
}

bool Parser::CharacterKeyword(std::string_view word, bool hasParam, int param) {
    const bool on = !hasParam || param != 0;
    RtfFormat& format = State_.Format;
    if (word == "b") {
        format.Bold = on;
    } else if (word == "i") {
        format.Italic = on;
    } else if (word == "ulnone") {
        format.Underline = false;
    } else if (word.substr(0, 2) == "ul" && word != "ulc") {
        format.Underline = on; // \ul and its dotted, double, wave... kinds
    } else if (word == "strike" || word == "striked") {
        format.Strike = on;
    } else if (word == "super" || word == "sub" || word == "nosupersub") {
        format.Baseline = word == "super" ? RtfBaseline::Raised
                          : word == "sub" ? RtfBaseline::Lowered
                                          : RtfBaseline::Normal;
    } else if (word == "up" || word == "dn") {
        const RtfBaseline moved = word == "up" ? RtfBaseline::Raised : RtfBaseline::Lowered;
        format.Baseline = on ? moved : RtfBaseline::Normal; // \up0 and \dn0 end it
    } else if (word == "v") {
        State_.Hidden = on;
    } else if (word == "fs") {
        format.HalfPoints = hasParam && param > 0 ? std::min(param, 2 * 200) : 24;
    } else if (word == "cf") {
        const bool known = param > 0 && static_cast<std::size_t>(param) < Colours_.size();
        format.Colour = known ? Colours_[static_cast<std::size_t>(param)] : -1;
    } else if (word == "f") {
        State_.Font = param;
    } else if (word == "plain") {
        std::string link = std::move(format.Link); // a hyperlink's text may start with \plain
        format = RtfFormat{};
        format.Link = std::move(link);
        State_.Hidden = false;
        State_.Font = DefaultFont_;
    } else {
        return false;
    }
    return true;
}

bool Parser::DocumentKeyword(std::string_view word, int param) {
    if (word == "ansicpg") {
        DocumentCodePage_ = param == 1250 ? 1250 : 1252;
    } else if (word == "deff") {
        DefaultFont_ = param;
        if (State_.Font < 0)
            State_.Font = param;
    } else if (word == "deftab") {
        if (param > 0)
            Document_.DefaultTab = std::min(param, 20 * 1440);
    } else if (word == "uc") {
        State_.UnicodeSkip = std::max(param, 0);
    } else {
        for (const NamedCharacter& named : NamedCharacters)
            if (word == named.Word) {
                Character(named.Cp);
                return true;
            }
        return false; // a word we do not need
    }
    return true;
}

// Inside \fonttbl: the character set of each font. Inside \colortbl: the colour entries,
// each ended by ";" (see Byte).
void Parser::TableKeyword(std::string_view word, int param) {
    if (State_.Where == Destination::FontTable) {
        if (word == "f") {
            TableFont_ = param;
        } else if ((word == "fcharset" || word == "cpg") && TableFont_ >= 0) {
            const int codePage = word == "cpg" ? param : CharsetCodePage(param);
            if (codePage == 1250 || codePage == 1252)
                FontCodePages_[TableFont_] = codePage;
            if (word == "fcharset" && param == 2 && SymbolFonts_.size() < 256)
                SymbolFonts_.push_back(TableFont_);
        }
        return;
    }
    const int component = std::clamp(param, 0, 255);
    if (word == "red")
        Rgb_[0] = component;
    else if (word == "green")
        Rgb_[1] = component;
    else if (word == "blue")
        Rgb_[2] = component;
    else
        return;
    RgbGiven_ = true;
}

void Parser::Byte(unsigned char byte) {
    if (SkipFallback())
        return;
    if (State_.Optional)
        return; // text between \* and its word: not ours to show
    switch (State_.Where) {
    case Destination::Text:
        if (State_.Hidden)
            break;
        if (byte == '\t') {
            Character(U'\t');
        } else if (byte >= 0x20) {
            const bool symbol = std::find(SymbolFonts_.begin(), SymbolFonts_.end(), State_.Font) !=
                                SymbolFonts_.end();
            const char32_t bullet = symbol ? FromSymbolFont(0xF000 + byte) : 0;
            Character(bullet != 0 && bullet < 0xF000 ? bullet : DecodeByte(byte, CodePage()));
        }
        break;
    case Destination::Picture:
        PictureByte(byte);
        break;
    case Destination::FieldInstruction:
        InstructionByte(byte);
        break;
    case Destination::PropertyName:
        if (byte > 0x20 && PropertyName_.size() < 64)
            PropertyName_ += static_cast<char>(byte);
        break;
    case Destination::Skip:
        if (State_.Unknown && byte > 0x20)
            Problem("text in the unknown part \\" + UnknownDestination_ + " is not shown");
        break;
    case Destination::ColourTable:
        if (byte == ';') {
            Colours_.push_back(RgbGiven_ ? (Rgb_[0] << 16 | Rgb_[1] << 8 | Rgb_[2]) : -1);
            Rgb_ = {0, 0, 0};
            RgbGiven_ = false;
        }
        break;
    default:
        break;
    }
}

// \uN: N is a signed 16-bit UTF-16 unit; characters beyond it come as two surrogates.
void Parser::Unicode(int value) {
    if (value < 0)
        value += 0x10000;
    PendingSkip_ = State_.UnicodeSkip;
    if (State_.Where == Destination::Skip && State_.Unknown && value > 0x20)
        Problem("text in the unknown part \\" + UnknownDestination_ + " is not shown");
    if (State_.Where != Destination::Text || State_.Hidden)
        return;
    const char32_t cp = value <= 0 || value > 0x10FFFF ? Replacement : value;
    if (!IsHighSurrogate(cp)) {
        Character(cp);
        return;
    }
    if (HighSurrogate_ != 0)
        Append(Replacement); // a first half without its second
    HighSurrogate_ = cp;
}

// One character of the document, from any of the ways a file can give it.
void Parser::Character(char32_t cp) {
    if (State_.Where == Destination::FieldInstruction && cp < 0x80) {
        Byte(static_cast<unsigned char>(cp)); // "\\" in a path
        return;
    }
    if (State_.Where != Destination::Text || State_.Hidden)
        return;
    if (cp >= 0xF000 && cp <= 0xF0FF)
        cp = FromSymbolFont(cp);
    if (HighSurrogate_ != 0) {
        const char32_t high = HighSurrogate_;
        HighSurrogate_ = 0;
        if (IsLowSurrogate(cp)) {
            Append(0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00));
            return;
        }
        Append(Replacement);
    }
    Append(IsLowSurrogate(cp) ? Replacement : cp);
}

void Parser::Append(char32_t cp) {
    if (cp == 0)
        return; // undefined in the code page
    if (Current_.Runs.empty() || !(Current_.Runs.back().Format == State_.Format) ||
        !Current_.Runs.back().Picture.Data.empty()) {
        if (!Room(RunCost(State_.Format)))
            return;
        Current_.Runs.push_back({State_.Format, {}, {}});
    }
    AppendUtf8(Current_.Runs.back().Text, cp);
}

void Parser::AppendText(std::string_view utf8) {
    if (utf8.empty() || State_.Hidden)
        return;
    Append(U' '); // opens a run of the format, which then takes the text
    Current_.Runs.back().Text.pop_back();
    Current_.Runs.back().Text += utf8;
}

int Parser::CodePage() const {
    const auto font = FontCodePages_.find(State_.Font);
    return font != FontCodePages_.end() ? font->second : DocumentCodePage_;
}

} // namespace lattisim::rtf
