#pragma once
// The symbol and colour codes shared by the point sets, the screen drawing and the
// PostScript writer. The same letters appear as FIELD values in data files ("RSF": red
// filled square) and as procedure names in the page templates, so they never change.
#include <array>
#include <cstdint>
#include <string_view>

namespace geo {

inline constexpr int kColourCount = 8;
inline constexpr int kSymbolCount = 34;
inline constexpr int kSpiderSymbolCount = 24;

// Colour code k (1 to 8) is the k-th letter: black, red, green, yellow, blue, magenta,
// cyan, purple.
inline constexpr std::string_view ColourLetters = "BRGYLVTO";

// Symbol n (1 to 34) is the n-th 3-character slot: "_", shape letter, fill letter.
inline constexpr std::string_view SymbolCodes =
    "_SF_SE_SP_SX_CF_CE_CP_CX_DF_DE_DP_DX_AF_AE_BF_BE_VF_VE_WF_WE_PF_PE_QF_QE__P_XF_XE_RF_RE__X_"
    "TF_TE_UF_UE";
static_assert(SymbolCodes.size() == 3 * kSymbolCount);

// Symbols given to spider samples in turn, indexed 1 to 24 (entry 0 unused): the twelve
// filled shapes, then the same shapes empty.
inline constexpr std::array<std::uint8_t, kSpiderSymbolCount + 1> SpiderSymbols = {
    0, 1, 5, 9, 13, 15, 17, 19, 21, 23, 26, 28, 31, 2, 6, 10, 14, 16, 18, 20, 22, 24, 27, 29, 32};

// Screen colours of the codes 1 to 8 as 0x00BBGGRR (entry 0 unused, black).
inline constexpr std::array<std::int32_t, kColourCount + 1> ColourValues = {
    0x000000, 0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x800080};

constexpr char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Position 1 to 8 of letter c (any case) in ColourLetters; 0 when it is not a colour.
constexpr std::uint8_t ColourFromLetter(char c) {
  const char u = UpperAscii(c);
  for (std::size_t k = 0; k < ColourLetters.size(); ++k)
    if (ColourLetters[k] == u) return static_cast<std::uint8_t>(k + 1);
  return 0;
}

// Codes above 8 wrap round (9 is black again); 0 stays 0 ("leave the pen as it is").
constexpr std::uint8_t NormaliseColour(int c) {
  if (c <= 0) return 0;
  return static_cast<std::uint8_t>(((c - 1) % kColourCount) + 1);
}

// Letter of colour code c (wrapped as NormaliseColour); ' ' for 0.
constexpr char ColourLetter(int c) {
  const std::uint8_t k = NormaliseColour(c);
  return k == 0 ? ' ' : ColourLetters[k - 1];
}

// Symbol number of the shape and fill letters a, b (any case): the slot of "_" a b in
// SymbolCodes, 0 when there is none. "_" as a is the shape-less crosses ("_P", "_X").
constexpr std::uint8_t SymbolFromLetters(char a, char b) {
  const char ua = UpperAscii(a), ub = UpperAscii(b);
  for (int n = 1; n <= kSymbolCount; ++n)
    if (SymbolCodes[3 * n - 2] == ua && SymbolCodes[3 * n - 1] == ub) return static_cast<std::uint8_t>(n);
  return 0;
}

// Symbol number of a code whose first two characters are the shape and fill letters
// ("SF", "sf....."); 0 when the code is shorter or not in the table.
constexpr std::uint8_t SymbolFromCode(std::string_view code) {
  if (code.size() < 2) return 0;
  return SymbolFromLetters(code[0], code[1]);
}

// Shape letter (S C D A V P Q X R W B U T, or "_" for none) and fill letter (F E P X)
// of symbol n, 1 to 34; '\0' for 0 (the dot) and numbers beyond the table.
constexpr char SymbolShape(int n) { return (n >= 1 && n <= kSymbolCount) ? SymbolCodes[3 * n - 2] : '\0'; }
constexpr char SymbolFill(int n) { return (n >= 1 && n <= kSymbolCount) ? SymbolCodes[3 * n - 1] : '\0'; }

// The two letters of symbol n ("SF", "_P"); empty for 0 and numbers beyond the table.
constexpr std::string_view SymbolName(int n) {
  return (n >= 1 && n <= kSymbolCount) ? SymbolCodes.substr(3 * n - 2, 2) : std::string_view();
}

// Automatic colours and symbols: the value in slot i (1-based) of the automatic value
// list gets colour (i mod 8) + 1 and symbol 4 (i div 8) + 1; slots 40 and beyond have
// none (colour and symbol 0) and are not drawn.
inline constexpr int kAutoSlotLimit = 40;
constexpr std::uint8_t AutoColour(int slot) {
  return (slot >= 0 && slot < kAutoSlotLimit) ? static_cast<std::uint8_t>((slot % 8) + 1) : 0;
}
constexpr std::uint8_t AutoSymbol(int slot) {
  return (slot >= 0 && slot < kAutoSlotLimit) ? static_cast<std::uint8_t>(4 * (slot / 8) + 1) : 0;
}

// Spider symbol of sample q (1-based); samples beyond 24 start the table again.
constexpr std::uint8_t SpiderSymbol(int q) {
  if (q <= 0) return SpiderSymbols[1];
  return SpiderSymbols[((q - 1) % kSpiderSymbolCount) + 1];
}

}  // namespace geo
