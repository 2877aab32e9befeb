#pragma once

#include <cstdint>
#include <string>

namespace qf {

// Files that are small on the wire and huge once opened, built as they are needed.

/// An archive of one entry that inflates to `size` zero bytes; its headers state `stated` bytes when that is given.
[[nodiscard]] std::string ArchiveBomb(const std::string& name, std::uint64_t size, std::uint64_t stated = 0);

/// A whole, sound PNG of `side` by `side` transparent pixels.
[[nodiscard]] std::string PictureBomb(std::uint32_t side);

/// The process's peak of resident memory since it began, or since the last `ForgetPeakMemory`, in megabytes.
[[nodiscard]] double PeakMemoryMegabytes();
/// The peak that a game which opens no bomb stays under: 150 MB, or three times that under the address sanitizer,
/// whose shadow and quarantine hold that much more. A bomb opened in full passes either.
[[nodiscard]] double MemoryCeilingMegabytes();
void ForgetPeakMemory();

}  // namespace qf
