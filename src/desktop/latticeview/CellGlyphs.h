#pragma once

// The glyphs of the cell font (picture/CellFont.h) as coverage masks, each rendered once per
// character, pixel size and squeeze, for the lattice's canvas to stamp in any colour.

#include "picture/CellFont.h"
#include "picture/CellText.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lattisim {

// The cell font at a pixel size, loaded from the program's resources at the first call.
QFont CellTextFont(int pixelSize);

class CellGlyphs {
public:
    // How finely a glyph's coverage of a pixel is told: 0 (none) to CoverageLevels - 1 (full).
    static constexpr int CoverageLevels = 64;
    // A glyph's coverage per pixel, and where its top-left pixel lies from the pen position on
    // the baseline.
    struct Glyph {
        std::vector<std::uint8_t> Coverage;
        int Width = 0;
        int Height = 0;
        int Left = 0;
        int Top = 0;
    };
    // The glyphs of one pixel size and squeeze, by character.
    class Face {
    public:
        Face(int pixelSize, int squeezePercent);
        const Glyph& Of(char c) {
            const auto& glyph = Glyphs_[static_cast<std::size_t>(static_cast<unsigned char>(c) & 0x7F)];
            return glyph ? *glyph : Render(c);
        }

    private:
        const Glyph& Render(char c);

        QFont Font_;
        double Squeeze_;
        std::array<std::unique_ptr<Glyph>, 128> Glyphs_{};
    };

    Face& FaceOf(int pixelSize, int squeezePercent);

    // A whole text's coverage, its glyphs placed by the model's widths at a scale: the same few
    // texts come back cell after cell and repaint after repaint ("0", "20", the letters, numbers
    // that change slowly), so each is composed once. Its box lies from the text's start and
    // baseline in device pixels.
    const Glyph& Text(const PictureText& text, double scale);

private:
    // A text's characters, size and squeeze, and its scale and start within a device pixel,
    // packed in four words.
    struct TextKey {
        std::array<std::uint64_t, 4> Words{};
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& key) const;
    };
    std::unordered_map<TextKey, Glyph, TextKeyHash> Texts_;

    std::unordered_map<int, std::unique_ptr<Face>> Faces_;
    // The faces of the cells' squeezes by pixel size, found without a search.
    static constexpr int QuickSizes = 256;
    std::array<std::array<Face*, QuickSizes>, std::size(CellTextSqueezes)> Quick_{};
};

} // namespace lattisim
