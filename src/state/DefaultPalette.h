#pragma once
// The palette a first start offers: colour numbers (0x00BBGGRR) and the words that name them.

#include <array>
#include <string_view>

struct DefaultPaletteEntry {
    double colour;
    std::string_view word; // UTF-8, blanks included as they are stored
};

inline constexpr std::array<DefaultPaletteEntry, 20> DefaultPalette{{
    {255, " Rosso"},
    {65535, " Giallo "},
    {49152, " Verde"},
    {16776960, " Azzurro"},
    {16576, " Marrone"},
    {0, " Nero"},
    {16777215, " Bianco"},
    {33023, " Arancio"},
    {12632319, " Rosa"},
    {16711680, " Blu"},
    {16761024, " Lilla"},
    {16761087, " Viola"},
    {8454016, " Verde"},
    {8438015, " Arancio"},
    {4210816, " Marrone"},
    {8421631, " Rosa"},
    {12583104, " Viola"},
    {16777152, " Azzurro"},
    {14737632, " Grigio Chiaro"},
    {8421504, " Grigio Scuro"},
}};

static_assert(DefaultPalette[0].colour == 255 && DefaultPalette[19].colour == 8421504);
