/*
 * Builds small files that inflate to long runs of zeros, and reads and resets the kernel's record
 * of the process's peak memory. The zip and the PNG take their body from one deflater, which feeds
 * the same block of zeros again and again, so a huge inflated size needs no buffer to match. Zip
 * numbers go low byte first and PNG numbers high byte first, hence the separate helpers.
 */
#include "support/bombs.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "base/error.h"
#include "base/files.h"
#include "base/text.h"

namespace qf {
namespace {

/// Deflates zeros a block at a time; a zlib stream with `windowBits` 15, and raw deflate with -15.
std::string DeflateZeros(std::uint64_t count, int windowBits, std::uint32_t& crc) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw Error("Cannot start deflating");
  }
  const std::vector<Bytef> zeros(1 << 20, 0);
  std::vector<Bytef> out(1 << 16);
  std::string deflated;
  crc = crc32(0, nullptr, 0);
  int status = Z_OK;
  do {
    const auto block = static_cast<uInt>(std::min<std::uint64_t>(count, zeros.size()));
    count -= block;
    crc = crc32(crc, zeros.data(), block);
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = block;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      // The current block is already subtracted from `count`, so the last one goes in with
      // Z_FINISH: 2.5 MiB is fed as 1, 1 and 0.5, and the third pass finishes. A count of zero
      // still makes one pass and yields a complete, empty stream.
      status = deflate(&stream, count == 0 ? Z_FINISH : Z_NO_FLUSH);
      deflated.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
  } while (count > 0 || status != Z_STREAM_END);
  deflateEnd(&stream);
  return deflated;
}

void Put16(std::string& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 16; shift += 8) bytes += static_cast<char>(value >> shift & 0xff);
}

void Put32(std::string& bytes, std::uint64_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(value >> shift & 0xff);
}

void PutBigEndian32(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xff);
}

// The length counts the data alone, while the checksum covers the type and the data: IEND has
// length 0 and a checksum over its four letters.
void PutChunk(std::string& png, std::string_view type, std::string_view data) {
  PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + std::string(data);
  png += typed;
  PutBigEndian32(png, crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
}

}  // namespace

std::string ArchiveBomb(const std::string& name, std::uint64_t size, std::uint64_t stated) {
  std::uint32_t crc = 0;
  const std::string data = DeflateZeros(size, -15, crc);
  // The header that each entry has in front, and again in the directory at the end.
  const auto header = [&](bool central) {
    std::string bytes;
    Put32(bytes, central ? 0x02014b50 : 0x04034b50);
    if (central) Put16(bytes, 20);
    // Version 2.0 to extract, no flags, method 8 for deflate, midnight, and 0x21 for 1 January
    // 1980.
    for (const std::uint32_t field : {20, 0, 8, 0, 0x21}) Put16(bytes, field);
    // `stated` replaces the inflated size alone; the checksum and the compressed size stay true.
    for (const std::uint64_t field : {std::uint64_t{crc}, std::uint64_t{data.size()}, stated != 0 ? stated : size})
      Put32(bytes, field);
    Put16(bytes, static_cast<std::uint32_t>(name.size()));
    Put16(bytes, 0);
    if (central) {
      for (int field = 0; field < 3; ++field) Put16(bytes, 0);
      Put32(bytes, 0);
      Put32(bytes, 0);
    }
    return bytes + name;
  };
  std::string zip = header(false) + data;
  const std::string directory = header(true);
  // Taken before the directory is appended, since the end record gives the offset at which it
  // begins.
  const std::size_t directoryAt = zip.size();
  zip += directory;
  Put32(zip, 0x06054b50);
  for (const std::uint32_t field : {0, 0, 1, 1}) Put16(zip, field);
  Put32(zip, directory.size());
  Put32(zip, directoryAt);
  Put16(zip, 0);
  return zip;
}

std::string PictureBomb(std::uint32_t side) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian32(header, side);
  PutBigEndian32(header, side);
  // Eight bits a channel, with alpha, no interlace.
  header += std::string("\x08\x06\0\0\0", 5);
  PutChunk(png, "IHDR", header);
  // Each row is its filter's byte and its pixels, all zero.
  std::uint32_t ignored = 0;
  // A side of 2 gives two rows of 1 + 2 * 4 = 9 bytes, 18 in all. The sum is done in 64 bits
  // because a side of 40000 already passes 32.
  PutChunk(png, "IDAT", DeflateZeros(std::uint64_t{side} * (1 + std::uint64_t{side} * 4), 15, ignored));
  PutChunk(png, "IEND", "");
  return png;
}

double MemoryCeilingMegabytes() {
  constexpr double kCeiling = 150;
#if defined(__has_feature) && __has_feature(address_sanitizer)
  return 3 * kCeiling;
#else
  return kCeiling;
#endif
}

double PeakMemoryMegabytes() {
  for (const std::string& line : Split(ReadFile("/proc/self/status").value_or(""), '\n')) {
    if (!line.starts_with("VmHWM:")) continue;
    // The kernel gives the value in kB, so 153600 becomes 150; one that does not parse counts as
    // 0.
    return ParseNumber<double>(Trim(line.substr(6, line.find(" kB") - 6))).value_or(0) / 1024;
  }
  throw Error("The system tells no peak of memory");
}

// Writing 5 lowers the peak to what is resident now, not to zero.
void ForgetPeakMemory() { WriteFile("/proc/self/clear_refs", "5"); }

}  // namespace qf
