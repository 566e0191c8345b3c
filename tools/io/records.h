// SPDX-License-Identifier: Apache-2.0
// Splits a byte stream into records (lines, or NUL-terminated records) and
// hands them out in batches, straight from the buffer they were read into.
//
// Memory stays bounded by the longest record allowed, never by the input: a
// record longer than the limit is skipped as it streams past and reported in
// its place, so a 100 MiB line or /dev/zero costs one read buffer.
#pragma once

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

// Records read together. The reader fills `data` and `records`; the rest is
// for whoever processes the batch.
struct Batch {
  std::string data;
  std::vector<Record> records;
  std::size_t source = 0;    // which input the records came from
  std::uint64_t bytesRead = 0;  // input bytes consumed to fill this batch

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

  // The largest buffer the reader has ever held, for bounded-memory checks.
  std::size_t PeakBufferBytes() const noexcept { return peak_; }

 private:
  // Appends up to chunk_ bytes to `buffer`; the count, 0 at the end, -1 on error.
  long readMore(std::string& buffer);
  // Discards input up to and including the next terminator. False on a read
  // error; sets ended_ when the input ends first.
  bool skipPastTerminator(std::uint64_t& bytesRead);
  void addRecord(Batch& batch, std::size_t begin, std::size_t end);

  ReadFunction read_;
  RecordFormat format_;
  std::size_t chunk_;
  std::string pending_;  // the unfinished record after the last terminator read
  std::string scratch_;  // read buffer while skipping
  std::uint64_t number_ = 0;
  int deferredErrno_ = 0;  // a read error to report after the records before it
  std::size_t peak_ = 0;
  bool ended_ = false;
};

}  // namespace spdxkit::tools
