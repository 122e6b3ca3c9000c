#pragma once

namespace files::sqlitelocks {

// Where SQLite's own locks lie in every database file, whatever its size: the pending byte, the
// reserved byte, then the shared range. The page holding them is never written, nor journalled.
constexpr long long pendingByte = 0x40000000;
constexpr long long reservedByte = pendingByte + 1;
constexpr long long sharedSize = 510;
constexpr long long length = 2 + sharedSize;

}  // namespace files::sqlitelocks
