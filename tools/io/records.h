// SPDX-License-Identifier: Apache-2.0
// Splits a byte stream into records (lines, or NUL-terminated records) and
// hands them out in batches, straight from the buffer they were read into.
//
// Memory stays bounded by the longest record allowed, never by the input: a
// record longer than the limit is skipped as it streams past and reported in
// its place, so a 100 MiB line or /dev/zero costs one read buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spdxkit::tools {

struct Record {
  std::size_t offset = 0;  // into Batch::data
  std::size_t length = 0;
  std::uint64_t number = 0;  // 1-based, counted per input
  bool tooLong = false;      // skipped: longer than the limit; no bytes kept
};

// Records read together. The reader fills `data` and `records`, or, by
// FillBlock, `data` and the count of records in it, to be split by whoever
// processes the batch; the rest is for them.
struct Batch {
  std::string data;
  std::vector<Record> records;
  std::size_t source = 0;         // which input the records came from
  std::uint64_t bytesRead = 0;    // input bytes consumed to fill this batch
  std::uint64_t firstNumber = 0;  // of the first record in the batch
  std::uint64_t count = 0;        // records in the batch
  bool split = false;             // `records` holds them already

  std::string output;
  std::uint64_t failed = 0;

  std::string_view text(const Record& record) const {
    return std::string_view(data).substr(record.offset, record.length);
  }
};

struct RecordFormat {
  char terminator = '\n';
  bool dropCarriageReturn = true;  // a line may end in "\r\n"
  std::size_t maxBytes = std::size_t{1} << 20;
};

class RecordReader {
 public:
  // Reads up to `size` bytes into `buffer`: the count, 0 at the end of the
  // input, or -1 with errno set.
  using ReadFunction = std::function<long(char* buffer, std::size_t size)>;

  RecordReader(ReadFunction read, RecordFormat format, std::size_t chunkBytes = 128 * 1024);
  // Reads from a file descriptor, retrying on EINTR.
  RecordReader(int fd, RecordFormat format);

  enum class Status { Records, End, ReadError };

  // Replaces the batch's records with the next ones: at least one when the
  // status is Records. At End and ReadError the batch holds no records;
  // errno tells the read error.
  Status Fill(Batch& batch);

  // Fill without the split: the batch's data holds whole records, `count`
  // of them, which Split finds. Cutting a block at its last terminator
  // costs the reader far less per line than the split, which the thread
  // that processes the batch does instead. A skipped record comes split.
  Status FillBlock(Batch& batch);

  // Finds the records in the data of a batch that FillBlock filled.
  static void Split(Batch& batch, const RecordFormat& format);

  // Blocks of FillBlock take at most this many bytes more from the input
  // (never more than the chunk size): near the end of an input of known
  // size, smaller blocks let every thread finish at about the same time.
  void LimitBlockBytes(std::size_t bytes) noexcept { block_ = std::clamp<std::size_t>(bytes, 1, chunk_); }

  // The largest buffer the reader has ever held, for bounded-memory checks.
  std::size_t PeakBufferBytes() const noexcept { return peak_; }

 private:
  // Appends up to `size` bytes to `buffer`; the count, 0 at the end, -1 on error.
  long readMore(std::string& buffer, std::size_t size);
  // Discards input up to and including the next terminator. False on a read
  // error; sets ended_ when the input ends first.
  bool skipPastTerminator(std::uint64_t& bytesRead);
  static void addRecord(Batch& batch, const RecordFormat& format, std::size_t begin, std::size_t end,
                        std::uint64_t number);
  // Counts the records of a block ending at a terminator, or at the end of
  // the input, and numbers them.
  Status block(Batch& batch);

  ReadFunction read_;
  RecordFormat format_;
  std::size_t chunk_;
  std::size_t block_;
  std::string pending_;  // the unfinished record after the last terminator read
  std::string scratch_;  // read buffer while skipping
  std::uint64_t number_ = 0;
  int deferredErrno_ = 0;  // a read error to report after the records before it
  std::size_t peak_ = 0;
  bool ended_ = false;
};

}  // namespace spdxkit::tools
