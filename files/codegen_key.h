#pragma once
// The key that disguises the pieces of the C-source template file. The
// build tool that writes the file (resources/ctemplate) adds the key bytes,
// the generator subtracts them again; both include this header, so the two
// cannot drift apart.
#include <cstddef>
#include <string>

inline constexpr char kCodegenKey[] =
    "Sorvex keeps the pieces of its C-source template lightly disguised, "
    "so that a stray edit shows up as a broken template, not as wrong code.";
inline constexpr std::size_t kCodegenKeyLength = sizeof kCodegenKey - 1;
static_assert(kCodegenKeyLength == 138, "the template key is 138 bytes long");

// The key byte that disguises byte `position` of a piece: every piece starts
// at the key's first byte and wraps round after its last.
inline unsigned char CodegenKeyByte(std::size_t position)
{
    return static_cast<unsigned char>(kCodegenKey[position % kCodegenKeyLength]);
}

inline char CodegenScrambleByte(char plain, std::size_t position)
{
    return static_cast<char>(static_cast<unsigned char>(plain) + CodegenKeyByte(position));
}

inline char CodegenRestoreByte(char scrambled, std::size_t position)
{
    return static_cast<char>(static_cast<unsigned char>(scrambled) - CodegenKeyByte(position));
}

// Disguises a whole piece in place. A plain byte that would become 0 cannot
// be stored (restoring stops at the first zero); the build tool refuses it.
inline void CodegenScramblePiece(std::string& piece)
{
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = CodegenScrambleByte(piece[i], i);
}
