#pragma once
// Splits a delimited text file into lines of cells through one buffer that
// is refilled as the reading goes, so a file of any size is read in the
// memory of one buffer and the cells of one line.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "files/text_encoding.h"

class DelimitedCellReader {
public:
    // A line (quoted line ends inside it included) longer than the text
    // readers' line bound, or of more than mostCells cells, ends the reading:
    // ReadLine returns false and LineTooLong or TooManyCells tells why.
    DelimitedCellReader(std::FILE* file, char separator, int mostCells = INT_MAX)
        : file_(file), separator_(separator), mostCells_(mostCells)
    {
    }

    // Starts again at the beginning of the file (after a byte-order mark),
    // telling its encoding from its first bytes: UTF-16 is read as the
    // UTF-8 it decodes to.
    void Rewind();
    // True when the file is not text the import reads (a NUL byte or
    // character, UTF-32, UTF-16 of an odd length): no line is read from it
    // when its first bytes show it, none after the place where it shows.
    bool NotText() const { return finding_.reason != NotTextReason::None; }
    const NotTextFinding& Finding() const { return finding_; }
    // Reads the next line that holds anything into `cells` (the strings are
    // reused, so their memory is kept from line to line); `count` gets its
    // number of cells. Returns false at the end of the file.
    bool ReadLine(std::vector<std::string>& cells, int& count);
    // True when a read from the file failed.
    bool Failed() const { return failed_; }
    bool LineTooLong() const { return lineTooLong_; }
    bool TooManyCells() const { return tooManyCells_; }
    // Bytes of (decoded) text consumed so far.
    long long Position() const { return consumed_ + static_cast<long long>(pos_); }

private:
    int Peek();
    int Get();
    void Fill();
    // Reads and decodes raw UTF-16 bytes into the buffer, from rawStart of
    // the raw buffer on (the bytes before it were read already).
    void ReadDecoded(std::size_t rawStart, std::size_t rawEnd);
    void ReadQuoted(std::string& cell);
    // Ends the text at a NUL in what was just read (or at a UTF-16 file's
    // odd last byte), noting what was found.
    void CheckDecoded();
    // Whether the line begun at lineStart_ has passed the bound (and marks it).
    bool PastLineBound();

    std::FILE* file_;
    char separator_;
    int mostCells_;
    long long lineStart_ = 0;
    static constexpr std::size_t kRawBytes = 1 << 16;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::size_t markBytes_ = 0;
    long long rawBytes_ = 0;  // bytes read from a UTF-16 file so far
    NotTextFinding finding_;
    Utf16Decoder decoder_;
    std::vector<unsigned char> raw_;  // UTF-16 files only
    std::vector<char> buffer_ = std::vector<char>(Utf16Decoder::MostDecodedBytes(kRawBytes));
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    long long consumed_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool lineTooLong_ = false;
    bool tooManyCells_ = false;
};
