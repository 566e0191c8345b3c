// SPDX-License-Identifier: Apache-2.0
#include "tools/io/records.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace spdxkit::tools {

RecordReader::RecordReader(ReadFunction read, RecordFormat format, std::size_t chunkBytes)
    : read_(std::move(read)), format_(format), chunk_(std::max<std::size_t>(chunkBytes, 1)) {}

RecordReader::RecordReader(int fd, RecordFormat format)
    : RecordReader(
          [fd](char* buffer, std::size_t size) -> long {
            for (;;) {
              const ssize_t n = ::read(fd, buffer, size);
              if (n >= 0 || errno != EINTR) return static_cast<long>(n);
            }
          },
          format) {}

long RecordReader::readMore(std::string& buffer) {
  const std::size_t old = buffer.size();
  buffer.resize(old + chunk_);
  const long n = read_(buffer.data() + old, chunk_);
  buffer.resize(old + static_cast<std::size_t>(std::max(n, 0L)));
  peak_ = std::max(peak_, buffer.capacity());
  return n;
}

bool RecordReader::skipPastTerminator(std::uint64_t& bytesRead) {
  for (;;) {
    scratch_.clear();
    const long n = readMore(scratch_);
    if (n < 0) return false;
    if (n == 0) {
      ended_ = true;
      return true;
    }
    bytesRead += static_cast<std::uint64_t>(n);
    const void* end = std::memchr(scratch_.data(), format_.terminator, scratch_.size());
    if (end != nullptr) {
      const std::size_t after = static_cast<const char*>(end) - scratch_.data() + 1;
      pending_.assign(scratch_, after);
      return true;
    }
  }
}

void RecordReader::addRecord(Batch& batch, std::size_t begin, std::size_t end) {
  if (format_.dropCarriageReturn && end > begin && batch.data[end - 1] == '\r') --end;
  Record record{begin, end - begin, ++number_, false};
  if (record.length > format_.maxBytes) record = Record{0, 0, record.number, true};
  batch.records.push_back(record);
}

RecordReader::Status RecordReader::Fill(Batch& batch) {
  batch.records.clear();
  batch.bytesRead = 0;
  if (deferredErrno_ != 0) {
    errno = std::exchange(deferredErrno_, 0);
    return Status::ReadError;
  }
  // A batch that once held a long record gives its buffer back.
  if (batch.data.capacity() > 4 * chunk_) std::string().swap(batch.data);
  batch.data.assign(pending_);
  pending_.clear();
  // A record may hold its terminator-less "\r" beyond the limit.
  const std::size_t longest = format_.maxBytes + (format_.dropCarriageReturn ? 1 : 0);
  std::size_t begin = 0;  // of the record being read
  std::size_t scan = 0;   // what is buffered before this has been searched
  for (;;) {
    // What is left over from the last read (after a skipped record, many
    // whole records) is split like fresh input.
    const char* data = batch.data.data();
    while (scan < batch.data.size()) {
      const void* found = std::memchr(data + scan, format_.terminator, batch.data.size() - scan);
      if (found == nullptr) break;
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      addRecord(batch, begin, at);
      begin = scan = at + 1;
    }
    scan = batch.data.size();
    if (!batch.records.empty()) {
      pending_.assign(batch.data, begin);
      batch.data.resize(begin);
      return Status::Records;
    }
    if (batch.data.size() > longest) {
      // Too long to keep: let the rest of it stream past.
      batch.data.clear();
      const bool readOk = ended_ || skipPastTerminator(batch.bytesRead);
      batch.records.push_back(Record{0, 0, ++number_, true});
      if (!readOk) deferredErrno_ = errno;
      return Status::Records;
    }
    if (ended_) {
      if (!batch.data.empty()) addRecord(batch, 0, batch.data.size());
      return batch.records.empty() ? Status::End : Status::Records;
    }
    const long n = readMore(batch.data);
    // A read error ends the input; an unfinished record before it is lost.
    if (n < 0) return Status::ReadError;
    if (n == 0) {
      ended_ = true;
      continue;
    }
    batch.bytesRead += static_cast<std::uint64_t>(n);
  }
}

}  // namespace spdxkit::tools
