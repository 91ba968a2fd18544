// Decoder of variable-width LZW code streams as GIF images use them: clear
// code 2^RootBits, end code 2^RootBits + 1, codes read least significant bit
// first, the width growing from InitialWidth up to MaxWidth.
#pragma once

#include <cstdint>
#include <vector>

// Decodes Input into Output: one element per pixel at OutputBits bits (0
// means RootBits), packed most significant bit first and without padding
// when below 8 bits. At most MaxElements elements are produced; output
// beyond them, a code beyond the next free code and a first code after a
// clear code that is no literal end the decoding, keeping what was decoded.
// MaxWidth 0 sets no limit of its own: the width grows up to 16 bits, the
// widest code the decoder reads.
// Returns the number of output bytes (Output is sized to it), 0 for an empty
// input, -1 when the parameters are refused (RootBits outside 1..12, MaxWidth
// outside 0..16 or below InitialWidth, InitialWidth not above RootBits,
// OutputBits above 8).
int32_t LzwDecode(const uint8_t* Input, int32_t InputSize, std::vector<uint8_t>& Output,
                  int32_t InitialWidth, int32_t OutputBits, int32_t RootBits, int32_t MaxWidth,
                  int64_t MaxElements);
