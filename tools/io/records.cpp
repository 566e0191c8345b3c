// SPDX-License-Identifier: Apache-2.0
#include "tools/io/records.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace spdxkit::tools {

RecordReader::RecordReader(ReadFunction read, RecordFormat format, std::size_t chunkBytes)
    : read_(std::move(read)), format_(format), chunk_(std::max<std::size_t>(chunkBytes, 1)), block_(chunk_) {}

RecordReader::RecordReader(int fd, RecordFormat format)
    : RecordReader(
          [fd](char* buffer, std::size_t size) -> long {
            for (;;) {
              const ssize_t n = ::read(fd, buffer, size);
              if (n >= 0 || errno != EINTR) return static_cast<long>(n);
            }
          },
          format) {}

long RecordReader::readMore(std::string& buffer, std::size_t size) {
  const std::size_t old = buffer.size();
  buffer.resize(old + size);
  const long n = read_(buffer.data() + old, size);
  buffer.resize(old + static_cast<std::size_t>(std::max(n, 0L)));
  peak_ = std::max(peak_, buffer.capacity());
  return n;
}

bool RecordReader::skipPastTerminator(std::uint64_t& bytesRead) {
  for (;;) {
    scratch_.clear();
    const long n = readMore(scratch_, chunk_);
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

void RecordReader::addRecord(Batch& batch, const RecordFormat& format, std::size_t begin, std::size_t end,
                             std::uint64_t number) {
  if (format.dropCarriageReturn && end > begin && batch.data[end - 1] == '\r') --end;
  Record record{begin, end - begin, number, false};
  if (record.length > format.maxBytes) record = Record{0, 0, number, true};
  batch.records.push_back(record);
}

RecordReader::Status RecordReader::Fill(Batch& batch) {
  const Status status = FillBlock(batch);
  if (status == Status::Records) Split(batch, format_);
  return status;
}

void RecordReader::Split(Batch& batch, const RecordFormat& format) {
  if (batch.split) return;
  batch.records.clear();
  const char* data = batch.data.data();
  const std::size_t size = batch.data.size();
  std::uint64_t number = batch.firstNumber;
  for (std::size_t begin = 0; begin < size;) {
    const void* found = std::memchr(data + begin, format.terminator, size - begin);
    const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : size;
    addRecord(batch, format, begin, end, number++);
    begin = end + 1;
  }
  batch.split = true;
}

namespace {

// The terminators in `text`: counted in byte-wide sums over runs short
// enough not to overflow, which the compiler turns into wide compares; the
// reader counts every block, and a count in 64-bit sums took it four times
// as long.
std::uint64_t countOf(std::string_view text, char terminator) {
  std::uint64_t total = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.size(), at + 255);
    unsigned char run = 0;
    for (; at < end; ++at) run = static_cast<unsigned char>(run + (text[at] == terminator));
    total += run;
  }
  return total;
}

}  // namespace

RecordReader::Status RecordReader::block(Batch& batch) {
  batch.firstNumber = number_ + 1;
  batch.count = countOf(batch.data, format_.terminator);
  if (batch.data.back() != format_.terminator) ++batch.count;  // the input's last record, unterminated
  number_ += batch.count;
  return Status::Records;
}

RecordReader::Status RecordReader::FillBlock(Batch& batch) {
  batch.records.clear();
  batch.split = false;
  batch.count = 0;
  batch.bytesRead = 0;
  if (deferredErrno_ != 0) {
    errno = std::exchange(deferredErrno_, 0);
    return Status::ReadError;
  }
  // A batch that once held a long record gives its buffer back.
  if (batch.data.capacity() > 4 * chunk_) std::string().swap(batch.data);
  batch.data.assign(pending_);
  pending_.clear();
  // A record may hold its terminator-less "\r" beyond the limit (which may
  // be the largest size, meaning none).
  const std::size_t longest =
      format_.maxBytes + (format_.dropCarriageReturn && format_.maxBytes != SIZE_MAX ? 1 : 0);
  std::size_t scan = 0;  // what is buffered before this holds no terminator
  for (;;) {
    // What is left over from the last read (after a skipped record, many
    // whole records) is cut like fresh input.
    const void* last = scan < batch.data.size()
                           ? ::memrchr(batch.data.data() + scan, format_.terminator, batch.data.size() - scan)
                           : nullptr;
    if (last != nullptr) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(last) - batch.data.data()) + 1;
      pending_.assign(batch.data, end);
      batch.data.resize(end);
      return block(batch);
    }
    scan = batch.data.size();
    if (batch.data.size() > longest) {
      // Too long to keep: let the rest of it stream past.
      batch.data.clear();
      const bool readOk = ended_ || skipPastTerminator(batch.bytesRead);
      batch.records.push_back(Record{0, 0, ++number_, true});
      batch.firstNumber = number_;
      batch.count = 1;
      batch.split = true;
      if (!readOk) deferredErrno_ = errno;
      return Status::Records;
    }
    if (ended_) return batch.data.empty() ? Status::End : block(batch);
    const long n = readMore(batch.data, block_);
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
