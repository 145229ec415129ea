/*
 * Each Put writes a value at p lowest byte first and the matching Get reads the same bytes back
 * into the same value. Nothing checks bounds, so p must hold the full width: 1, 2, 4 or 8 bytes.
 * Signed integers travel as their unsigned bit pattern, and doubles as their 64-bit pattern
 * through BitCast.
 */
#pragma once

// Field-by-field little-endian encoding of the binary records.

#include "text/PortableConversions.h"

#include <cstddef>
#include <cstdint>

namespace lattisim::le {

inline void PutU8(std::uint8_t* p, std::uint8_t v) {
    p[0] = v;
}

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void PutI32(std::uint8_t* p, std::int32_t v) {
    PutU32(p, static_cast<std::uint32_t>(v));
}

inline void PutF64(std::uint8_t* p, double v) {
    const auto bits = BitCast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::uint8_t GetU8(const std::uint8_t* p) {
    return p[0];
}

inline std::uint16_t GetU16(const std::uint8_t* p) {
    // Both bytes are promoted to int before the shift, so p[1] << 8 keeps its high bits.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    // Runs from the highest byte down so that each shift moves the earlier bytes up and p[0] ends
    // in the lowest bits; bytes 01 02 03 04 give 0x04030201.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline std::int32_t GetI32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(GetU32(p));
}

inline double GetF64(const std::uint8_t* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return BitCast<double>(bits);
}

} // namespace lattisim::le
