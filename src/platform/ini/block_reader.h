#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ini/ini_encoding.h"

// A file read in blocks: the one reader behind the section scanner's scan, the streamed first
// read and the cache's load. It reads a file in one of two ways, from the start and never both:
//
// As text, line by line (Encoding, Next, Lines, Release): the first bytes tell the encoding
// (ini_encoding.h); a UTF-8 mark is skipped; a UTF-16 file is read whole and its decoded text
// given at once. The text ends at the first 0x1A, at the end of the file, or at a read that
// failed. A line a block does not finish is carried into the next, so that a line is always
// seen whole with its line end (CR, LF or CR LF: a CR at the end of a block waits for the next
// byte). What is held is the lines not yet released, the line carried and one block.
//
// As bytes, whole (ReadAll): the file as it is on disk, mark and 0x1A included.
namespace platform::ini {

class BlockReader {
  public:
    // Reads up to `count` bytes into `into`: the number read, 0 at the end of the file, -1 with
    // errno set when the read failed.
    using Source = std::function<std::ptrdiff_t(char* into, std::size_t count)>;

    // `block` (at least 1) is what Next asks of the source at once, and what ReadAll adds to its
    // room each time the room is full.
    BlockReader(Source source, std::size_t block);
    // read(2) on `fd`, which stays open and the caller's; a read an interrupt stopped is made
    // again.
    BlockReader(int fd, std::size_t block);

    // The encoding the file's first bytes announce. The first call reads them: blocks until
    // there are three bytes or the file ends.
    TextEncoding Encoding();

    // Reads one block more (the first call: the bytes Encoding read, or those it reads now; for a
    // UTF-16 file, the rest of the file) and returns true; false, reading nothing, once the text
    // has ended.
    bool Next();
    // The complete lines held, from the first not released on: each with its line end, and at
    // the end of the text a last line without one. A line keeps its place in Lines() across
    // Next until it is released. The view is valid until the next call of Next or Release.
    std::string_view Lines() const { return std::string_view(buffer_).substr(0, complete_); }
    // Lets go of the first `count` bytes of Lines() (at most its size): what followed them now
    // begins Lines().
    void Release(std::size_t count);
    // The text has ended within what is held: Lines() holds all of it that is not released.
    bool Ended() const { return ended_; }
    // A read failed (Error tells why); the text ended there.
    bool Failed() const { return error_ != 0; }
    // The errno of the read that failed; EFBIG when ReadAll passed its limit; 0 otherwise.
    int Error() const { return error_; }

    // Appends the rest of the file's bytes to `bytes`, as they are (for a reader not yet read
    // from, the whole file). It first makes room for `expected` bytes and one more, so that a file
    // of the size its status gave is read in one call and its end seen without growing, and asks
    // the source for all of its room at once. False when a read failed or more than `limit`
    // bytes were read in all (Error: EFBIG); `bytes` then holds what was read.
    bool ReadAll(std::size_t expected, std::size_t limit, std::string& bytes);

  private:
    void ReadBlock();
    void FindLines();

    Source source_;
    int fd_ = -1;  // the file read(2) reads, for a reader made of one
    std::size_t block_;
    std::string buffer_;        // the text held: Lines(), then the line not yet complete
    std::size_t complete_ = 0;  // the end of the complete lines in buffer_
    std::size_t fresh_ = 0;     // where the bytes not yet searched begin
    bool probed_ = false;       // Encoding read the first bytes
    bool delivered_ = false;    // Next gave those bytes
    bool atEnd_ = false;        // the source has given its last byte
    bool ended_ = false;
    int error_ = 0;
    TextEncoding encoding_ = TextEncoding::kBytes;
};

}  // namespace platform::ini
