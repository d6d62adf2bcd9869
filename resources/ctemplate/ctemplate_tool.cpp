// Build tool: turns the readable source of the C-source template
// (template_source.txt) into the disguised template file the generator reads.
//
//     ctemplate_tool <source> <template file>
//
// The source holds commentary up to its first "@@" line, then the pieces:
//     @@ <number> <title>        starts piece <number>; the lines up to the
//                                next "@@" line, each with its line feed,
//                                are its text
//     @@ <number> = <other> ...  piece <number> has the text of piece <other>
//     @@ -- <remark>             a remark, part of no piece
// It refuses (exit status 1, nothing written) a piece that is missing or
// given twice, a "$" that is not "$" and two digits (slots 00 to 17) or "$c"
// and two digits in a piece merged with a callback, and a byte that the key
// would turn into 0 (the generator stops restoring a piece there).
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/codegen_key.h"

namespace {

constexpr int kPieceCount = 53;
constexpr int kUnusedPiece = 1;
constexpr int kLastSlot = 17;

std::string gSource;
bool gFailed = false;

void Complain(int line, const std::string& text)
{
    std::fprintf(stderr, "%s:%d: %s\n", gSource.c_str(), line, text.c_str());
    gFailed = true;
}

// The pieces merged with a callback, the only ones that may hold "$cNN".
bool HasCallback(int piece) { return (piece >= 2 && piece <= 4) || (piece >= 8 && piece <= 15); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Piece {
    std::string text;
    int line = 0;     // of its "@@" line
    int sameAs = -1;  // the piece whose text it shares
    bool given = false;
};

bool ParseNumber(std::istringstream& words, int& number)
{
    std::string word;
    if (!(words >> word) || word.empty() || word.size() > 3) return false;
    for (char c : word)
        if (!IsDigit(c)) return false;
    number = std::stoi(word);
    return true;
}

void ReadSource(std::istream& in, std::vector<Piece>& pieces)
{
    std::string line;
    int lineNumber = 0;
    Piece* current = nullptr;
    bool started = false;  // commentary ends at the first piece
    while (std::getline(in, line)) {
        ++lineNumber;
        if (line.rfind("@@", 0) == 0) {
            std::istringstream words(line.substr(2));
            std::string first;
            words >> first;
            if (first == "--") continue;
            current = nullptr;
            started = true;
            int number = -1;
            std::istringstream numberWord(first);
            if (!ParseNumber(numberWord, number) || number >= kPieceCount || number == kUnusedPiece) {
                Complain(lineNumber, "\"" + first + "\" is not the number of a template piece");
                continue;
            }
            Piece& piece = pieces[number];
            if (piece.given) Complain(lineNumber, "piece " + std::to_string(number) + " is given twice");
            piece = Piece{};
            piece.given = true;
            piece.line = lineNumber;
            std::string equals;
            if (words >> equals && equals == "=") {
                if (!ParseNumber(words, piece.sameAs) || piece.sameAs >= kPieceCount)
                    Complain(lineNumber, "\"=\" must be followed by a piece number");
            } else {
                current = &piece;
            }
            continue;
        }
        if (current) current->text += line + "\n";
        else if (started && !line.empty()) Complain(lineNumber, "text after a shared piece belongs to no piece");
    }
}

// The line of the source that holds byte `offset` of a piece's text.
int LineOf(const Piece& piece, std::size_t offset)
{
    int line = piece.line + 1;
    for (std::size_t i = 0; i < offset && i < piece.text.size(); ++i)
        if (piece.text[i] == '\n') ++line;
    return line;
}

void CheckPiece(int number, const Piece& piece)
{
    const std::string& t = piece.text;
    const std::string name = "piece " + std::to_string(number);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(t[i]);
        if (b == 0 || CodegenScrambleByte(t[i], i) == '\0') {
            Complain(LineOf(piece, i), name + ": byte " + std::to_string(i) + " (code " + std::to_string(b) +
                                           ") would be stored as 0, where the generator stops reading the piece");
            continue;
        }
        if (t[i] != '$') continue;
        if (i + 3 < t.size() && t[i + 1] == 'c' && IsDigit(t[i + 2]) && IsDigit(t[i + 3])) {
            if (!HasCallback(number)) Complain(LineOf(piece, i), name + " is merged without callback: no \"$c\" in it");
            i += 3;
        } else if (i + 2 < t.size() && IsDigit(t[i + 1]) && IsDigit(t[i + 2])) {
            if ((t[i + 1] - '0') * 10 + (t[i + 2] - '0') > kLastSlot)
                Complain(LineOf(piece, i), name + ": slots above 17 are always empty");
            i += 2;
        } else {
            Complain(LineOf(piece, i), name + ": \"$\" must be followed by two digits or by \"c\" and two digits");
        }
    }
}

void PutInt(std::string& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ctemplate_tool <source> <template file>\n");
        return 2;
    }
    gSource = argv[1];
    std::ifstream in(gSource, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", gSource.c_str());
        return 1;
    }
    std::vector<Piece> pieces(kPieceCount);
    ReadSource(in, pieces);
    for (int n = 0; n < kPieceCount; ++n) {
        Piece& piece = pieces[n];
        if (n == kUnusedPiece) continue;
        if (!piece.given) {
            Complain(0, "piece " + std::to_string(n) + " is missing");
            continue;
        }
        if (piece.sameAs >= 0) {
            const Piece& other = pieces[piece.sameAs];
            if (!other.given || other.sameAs >= 0)
                Complain(piece.line, "piece " + std::to_string(n) + " must share the text of a piece given in full");
            else if (HasCallback(n) != HasCallback(piece.sameAs))
                Complain(piece.line,
                         "piece " + std::to_string(n) + " and the piece it shares differ in their callback");
            piece.text = other.text;
        }
        CheckPiece(n, piece);
    }
    if (gFailed) return 1;

    std::string file;
    PutInt(file, kPieceCount);
    for (const Piece& piece : pieces) PutInt(file, static_cast<std::int32_t>(piece.text.size()));
    for (Piece& piece : pieces) {
        CodegenScramblePiece(piece.text);
        file += piece.text;
    }
    const std::string destination = argv[2];
    const std::string temporary = destination + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), destination.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "%s: cannot be written\n", destination.c_str());
        return 1;
    }
    return 0;
}
