/*
 * Splits a file into lines of cells, one buffer at a time. Rewind comes first, since only it
 * detects the encoding and skips a byte-order mark; it leaves the first sample in the buffer. Peek
 * calls Fill when the buffer runs out, and ReadLine and ReadQuoted build cells from what it holds.
 * Unread text lies from pos_ up to end_. eof_ means only that the file will not be read again;
 * buffered text may still be waiting.
 */
#include "files/delimited_cell_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/line_bound.h"

void DelimitedCellReader::Rewind()
{
    std::rewind(file_);
    pos_ = end_ = 0;
    consumed_ = 0;
    rawBytes_ = 0;
    eof_ = failed_ = lineTooLong_ = tooManyCells_ = false;
    finding_ = {};
    unsigned char sample[kEncodingSampleBytes];
    const std::size_t n = std::fread(sample, 1, sizeof sample, file_);
    if (n < sizeof sample) {
        eof_ = true;
        if (std::ferror(file_)) failed_ = true;
    }
    const EncodingGuess guess = GuessTextEncoding(sample, n);
    encoding_ = guess.encoding;
    markBytes_ = guess.markBytes;
    if (encoding_ == TextEncoding::NotText) {
        finding_ = guess.finding;
        eof_ = true;
        return;
    }
    if (encoding_ == TextEncoding::Utf8) {
        // The sample has already been read from the file, so it serves as the first buffer, less
        // the mark.
        end_ = n - guess.markBytes;
        std::copy(sample + guess.markBytes, sample + n, buffer_.begin());
        CheckDecoded();
        return;
    }
    decoder_ = Utf16Decoder(encoding_ == TextEncoding::Utf16Be);
    raw_.resize(kRawBytes);
    std::copy(sample, sample + n, raw_.begin());
    ReadDecoded(guess.markBytes, n);
}

void DelimitedCellReader::CheckDecoded()
{
    const char* nul = static_cast<const char*>(std::memchr(buffer_.data(), 0, end_));
    if (nul) {
        // Offsets are given in bytes of the file. For UTF-16 they come from the unit number, as
        // decoded text has another length: a 2-byte mark and unit 5 give 12.
        if (encoding_ == TextEncoding::Utf8)
            finding_ = {NotTextReason::NulByte,
                        static_cast<long long>(markBytes_) + consumed_ + (nul - buffer_.data())};
        else
            finding_ = {NotTextReason::NulCharacter,
                        static_cast<long long>(markBytes_) + 2 * decoder_.FirstNulUnit()};
        // Text before the NUL can still be read; eof_ keeps Fill from going past it.
        end_ = static_cast<std::size_t>(nul - buffer_.data());
        eof_ = true;
    }
}

void DelimitedCellReader::ReadDecoded(std::size_t rawStart, std::size_t rawEnd)
{
    rawBytes_ += static_cast<long long>(rawEnd);
    for (;;) {
        end_ = decoder_.Decode(raw_.data() + rawStart, rawEnd - rawStart, buffer_.data());
        CheckDecoded();
        // Leftovers are judged only at the end of the file, since until then the next read may
        // complete them.
        if (eof_ && !NotText()) {
            // Each unit has two bytes: one left over means one was lost.
            if (decoder_.OddByteLeft()) {
                finding_ = {NotTextReason::OddUtf16Length, rawBytes_};
                return;
            }
            end_ += decoder_.Finish(buffer_.data() + end_);
        }
        // An empty buffer without eof_ would look like the end of the text to Peek.
        if (end_ > 0 || eof_) return;
        // A piece too short to hold a whole unit: read on.
        rawStart = 0;
        rawEnd = std::fread(raw_.data(), 1, raw_.size(), file_);
        rawBytes_ += static_cast<long long>(rawEnd);
        if (rawEnd < raw_.size()) {
            eof_ = true;
            if (std::ferror(file_)) failed_ = true;
        }
    }
}

void DelimitedCellReader::Fill()
{
    if (eof_) return;
    // Must happen before end_ is overwritten, or Position would lose the finished buffer and the
    // line bound would be measured wrongly.
    consumed_ += static_cast<long long>(end_);
    pos_ = 0;
    if (encoding_ != TextEncoding::Utf8) {
        const std::size_t n = std::fread(raw_.data(), 1, raw_.size(), file_);
        if (n < raw_.size()) {
            eof_ = true;
            if (std::ferror(file_)) failed_ = true;
        }
        ReadDecoded(0, n);
        return;
    }
    end_ = std::fread(buffer_.data(), 1, kRawBytes, file_);
    if (end_ < kRawBytes) {
        eof_ = true;
        if (std::ferror(file_)) failed_ = true;
    }
    CheckDecoded();
}

int DelimitedCellReader::Peek()
{
    if (pos_ == end_) Fill();
    return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : -1;
}

int DelimitedCellReader::Get()
{
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
}

bool DelimitedCellReader::PastLineBound()
{
    if (Position() - lineStart_ > static_cast<long long>(kMostLineBytes)) lineTooLong_ = true;
    return lineTooLong_;
}

// Inside quotes everything belongs to the cell, separators and line ends
// included; a doubled quote is one quote, a single one ends the quoted part.
void DelimitedCellReader::ReadQuoted(std::string& cell)
{
    for (;;) {
        // Tested once per 4096 bytes of cell to keep the loop cheap. ReadLine repeats the test
        // after the cell and ends the reading there.
        if (cell.size() % 4096 == 0 && PastLineBound()) return;
        const int c = Get();
        if (c < 0) return;
        if (c == '"') {
            // Peek refills if needed, so a doubled quote split between two buffers is still
            // recognised.
            if (Peek() != '"') return;
            Get();
        }
        cell.push_back(static_cast<char>(c));
    }
}

bool DelimitedCellReader::ReadLine(std::vector<std::string>& cells, int& count)
{
    const bool blanks = separator_ == ' ';
    // These flags are cleared only by Rewind, so reading cannot resume in the middle of a refused
    // line.
    if (lineTooLong_ || tooManyCells_) return false;
    for (;;) {
        count = 0;
        lineStart_ = Position();
        if (blanks)
            while (Peek() == ' ') Get();
        int c = Peek();
        if (c < 0) return false;
        if (c == '\n' || c == '\r') {  // a line with nothing on it
            Get();
            if (c == '\r' && Peek() == '\n') Get();
            continue;
        }
        for (;;) {
            if (count == mostCells_) {
                tooManyCells_ = true;
                return false;
            }
            // The vector grows but never shrinks here: entries from count on may hold text of an
            // earlier line.
            if (static_cast<int>(cells.size()) <= count) cells.emplace_back();
            std::string& cell = cells[static_cast<std::size_t>(count++)];
            cell.clear();
            // A quote is special only at the start of a cell. Text after the closing quote is
            // appended below, so "ab"cd gives abcd.
            if (Peek() == '"') {
                Get();
                ReadQuoted(cell);
            }
            // Fast path: copy the run of plain bytes up to the next stop.
            for (;;) {
                if (pos_ == end_) Fill();
                if (pos_ == end_) break;
                std::size_t stop = pos_;
                while (stop < end_) {
                    const char b = buffer_[stop];
                    if (b == separator_ || b == '\n' || b == '\r') break;
                    ++stop;
                }
                cell.append(buffer_.data() + pos_, stop - pos_);
                pos_ = stop;
                if (stop < end_) break;
                if (PastLineBound()) return false;
            }
            if (PastLineBound()) return false;
            // This is a separator, a line end or -1. A separator always opens another cell, except
            // for trailing blanks, so with commas "a,b," gives three cells, the last one empty.
            c = Get();
            if (c == separator_) {
                if (blanks) {
                    while (Peek() == ' ') Get();
                    const int next = Peek();
                    // A run of blanks is one separator, and at the end of a line it is none: "a b
                    // " gives two cells.
                    if (next < 0 || next == '\n' || next == '\r') c = Get();  // trailing blanks
                    else continue;
                } else {
                    continue;
                }
            }
            // A lone CR ends a line too; CR LF must be taken as one end. At the end of the file c
            // is -1 and the unterminated line still counts.
            if (c == '\r' && Peek() == '\n') Get();
            return true;
        }
    }
}
