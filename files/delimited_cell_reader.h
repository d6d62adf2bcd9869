#pragma once
// Splits a delimited text file into lines of cells through one buffer that
// is refilled as the reading goes, so a file of any size is read in the
// memory of one buffer and the cells of one line.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

class DelimitedCellReader {
public:
    // A line (quoted line ends inside it included) longer than the text
    // readers' line bound, or of more than mostCells cells, ends the reading:
    // ReadLine returns false and LineTooLong or TooManyCells tells why.
    DelimitedCellReader(std::FILE* file, char separator, int mostCells = INT_MAX)
        : file_(file), separator_(separator), mostCells_(mostCells)
    {
    }

    // Starts again at the beginning of the file (after a byte-order mark).
    void Rewind();
    // Reads the next line that holds anything into `cells` (the strings are
    // reused, so their memory is kept from line to line); `count` gets its
    // number of cells. Returns false at the end of the file.
    bool ReadLine(std::vector<std::string>& cells, int& count);
    // True when a read from the file failed.
    bool Failed() const { return failed_; }
    bool LineTooLong() const { return lineTooLong_; }
    bool TooManyCells() const { return tooManyCells_; }
    // Bytes consumed so far, for the progress display.
    long long Position() const { return consumed_ + static_cast<long long>(pos_); }

private:
    int Peek();
    int Get();
    void Fill();
    void ReadQuoted(std::string& cell);
    // Whether the line begun at lineStart_ has passed the bound (and marks it).
    bool PastLineBound();

    std::FILE* file_;
    char separator_;
    int mostCells_;
    long long lineStart_ = 0;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    long long consumed_ = 0;
    bool eof_ = false;
    bool failed_ = false;
    bool lineTooLong_ = false;
    bool tooManyCells_ = false;
};
