/*
 * Turns the cell font into anti-aliased coverage masks that a canvas can stamp in any colour.
 * CellTextFont resolves the font family once. A Face renders each character at its pixel size and
 * horizontal squeeze on first use and keeps the mask. FaceOf owns the faces in a map and caches
 * pointers to those of the listed squeezes in a flat table. Text lays out a string's glyphs by the
 * font model's advances at a display scale, merges them into one mask and caches the result under
 * a packed key.
 */
#include "desktop/latticeview/CellGlyphs.h"

#include "picture/CellFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lattisim {

QFont CellTextFont(int pixelSize) {
    // The family is resolved once per process. If adding the resource font fails, its family list
    // is empty and the CellFontFamily name is asked for instead.
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(":/fonts/LattisimCell.ttf");
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString(CellFontFamily) : families.first();
    }();
    QFont font(family);
    font.setPixelSize(pixelSize);
    // The glyphs are placed by the model's widths; hinting would move their strokes off them.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

CellGlyphs::Face::Face(int pixelSize, int squeezePercent)
    : Font_(CellTextFont(pixelSize)), Squeeze_(squeezePercent / 100.0) {}

const CellGlyphs::Glyph& CellGlyphs::Face::Render(char c) {
    const auto index = static_cast<std::size_t>(static_cast<unsigned char>(c) & 0x7F);
    // Rendered with room around it, then cut to the pixels it covers.
    const QFontMetricsF metrics(Font_);
    const int pad = 2;
    const int ascent = static_cast<int>(std::ceil(metrics.ascent()));
    // The image is the squeezed advance rounded up by ascent plus descent, with two pixels of
    // padding on each side. The pen is then set on the baseline, ascent pixels below the top
    // padding.
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(c)) * Squeeze_)) +
                      2 * pad;
    const int height = ascent + static_cast<int>(std::ceil(metrics.descent())) + 2 * pad;
    QImage image(width, height, QImage::Format_Alpha8);
    image.fill(0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(Font_);
        painter.setPen(Qt::black);
        painter.translate(pad, pad + ascent);
        painter.scale(Squeeze_, 1.0);
        painter.drawText(QPointF(0, 0), QString(QChar(c)));
    }
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (row[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    auto glyph = std::make_unique<Glyph>();
    // A character that draws nothing leaves right at -1 and is still stored with Width 0. It is
    // therefore not rendered again, and Text skips it.
    if (right >= left) {
        glyph->Width = right - left + 1;
        glyph->Height = bottom - top + 1;
        // Offsets are taken back to the pen position: a first inked row 3 with ascent 8 gives Top
        // = 3 - 2 - 8 = -7, above the baseline.
        glyph->Left = left - pad;
        glyph->Top = top - pad - ascent;
        glyph->Coverage.resize(static_cast<std::size_t>(glyph->Width * glyph->Height));
        // Alpha from 0 to 255 is rounded to the range 0 to 63: 255 gives 63 and 128 gives 32.
        for (int y = 0; y < glyph->Height; ++y) {
            const uchar* row = image.constScanLine(top + y) + left;
            for (int x = 0; x < glyph->Width; ++x)
                glyph->Coverage[static_cast<std::size_t>(y * glyph->Width + x)] =
                    static_cast<std::uint8_t>((row[x] * (CoverageLevels - 1) + 127) / 255);
        }
    }
    Glyphs_[index] = std::move(glyph);
    return *Glyphs_[index];
}

CellGlyphs::Face& CellGlyphs::FaceOf(int pixelSize, int squeezePercent) {
    Face** quick = nullptr;
    for (std::size_t i = 0; i < std::size(CellTextSqueezes); ++i)
        if (CellTextSqueezes[i] == squeezePercent && pixelSize < QuickSizes)
            quick = &Quick_[i][static_cast<std::size_t>(pixelSize)];
    if (quick && *quick)
        return **quick;
    // Faces_ owns every face, keyed by pixel size times 1000 plus squeeze. The face objects stay
    // in place when the map grows, so the pointers cached in Quick_ remain valid.
    auto& face = Faces_[pixelSize * 1000 + squeezePercent];
    if (!face)
        face = std::make_unique<Face>(pixelSize, squeezePercent);
    if (quick)
        *quick = face.get();
    return *face;
}

std::size_t CellGlyphs::TextKeyHash::operator()(const TextKey& key) const {
    std::uint64_t hash = 0;
    for (const std::uint64_t word : key.Words)
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull + (hash >> 29);
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

const CellGlyphs::Glyph& CellGlyphs::Text(const PictureText& text, double scale) {
    // A long run shows numbers without end; past this many texts the store starts again.
    constexpr std::size_t MostTexts = 8192;
    TextKey key;
    static_assert(sizeof text.Chars <= 2 * sizeof(std::uint64_t));
    std::memcpy(key.Words.data(), text.Chars.data(), sizeof text.Chars);
    // Word 2 holds the pixel size above the squeeze's eight bits. Word 3 holds the scale's bits,
    // so the same text at another scale is composed separately.
    key.Words[2] = std::uint64_t{text.PixelSize} << 8 | text.Squeeze;
    // The start's fraction of a pixel, in 64ths, joins the key: at scale 1.5 a text at X = 3
    // starts at 4.5, which adds phase 32.
    const double start = text.X * scale;
    // At a whole scale every text starts on a whole pixel, and one composition serves all;
    // otherwise the text's start within its pixel counts too.
    if (scale != std::floor(scale))
        key.Words[2] |= static_cast<std::uint64_t>(std::lround((start - std::floor(start)) * 64))
                        << 32;
    std::memcpy(&key.Words[3], &scale, sizeof scale);
    if (const auto found = Texts_.find(key); found != Texts_.end())
        return found->second;
    // A returned reference stays valid only until a later call clears the store.
    if (Texts_.size() >= MostTexts)
        Texts_.clear();

    Face& face = FaceOf(std::max(1, static_cast<int>(std::lround(text.PixelSize * scale))),
                        text.Squeeze);
    // Glyph positions are measured from the pixel the text starts in, so the composed box is
    // relative to floor(start).
    const double origin = std::floor(start);
    const double unitWidth =
        static_cast<double>(text.PixelSize) * text.Squeeze / (100.0 * CellFontUnitsPerEm);
    struct Placed {
        const Glyph* Shape;
        int X;
    };
    std::vector<Placed> placed;
    long units = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const char c : text.Text()) {
        const Glyph& glyph = face.Of(c);
        // Each pen position comes from the model's advances, summed in font units, scaled and
        // rounded to the nearest pixel, not from the rendered font's own widths.
        const int x =
            static_cast<int>(std::floor((text.X + static_cast<double>(units) * unitWidth) * scale +
                                        0.5) -
                             origin) +
            glyph.Left;
        units += CellFontAdvance(c);
        if (glyph.Width == 0)
            continue;
        if (placed.empty()) {
            left = x;
            right = x + glyph.Width;
            top = glyph.Top;
            bottom = glyph.Top + glyph.Height;
        } else {
            left = std::min(left, x);
            right = std::max(right, x + glyph.Width);
            top = std::min(top, glyph.Top);
            bottom = std::max(bottom, glyph.Top + glyph.Height);
        }
        placed.push_back({&glyph, x});
    }
    Glyph composed;
    if (!placed.empty()) {
        composed.Width = right - left;
        composed.Height = bottom - top;
        composed.Left = left;
        composed.Top = top;
        composed.Coverage.assign(static_cast<std::size_t>(composed.Width * composed.Height), 0);
        // Neighbouring glyphs may share a pixel at their edges; it takes the larger coverage.
        for (const Placed& p : placed)
            for (int y = 0; y < p.Shape->Height; ++y)
                for (int x = 0; x < p.Shape->Width; ++x) {
                    std::uint8_t& to = composed.Coverage[static_cast<std::size_t>(
                        (p.Shape->Top - top + y) * composed.Width + p.X - left + x)];
                    to = std::max(to, p.Shape->Coverage[static_cast<std::size_t>(
                                          y * p.Shape->Width + x)]);
                }
    }
    return Texts_.emplace(key, std::move(composed)).first->second;
}

} // namespace lattisim
