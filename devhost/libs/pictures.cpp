#include <fstream>

#include "devhost/libs/file_system.h"

// This host can measure PNG files only.
BOOL Util::Misc::GetDisplaySize(LPCWSTR path, SIZE& size) {
  struct {
    char signature[8];
    char chunk[8];
    ULONG width;  // Big-endian, as is the height.
    ULONG height;
  } header = {};
  std::ifstream file(devhost::PlainPath(path), std::ios::binary);
  file.read(reinterpret_cast<char*>(&header), sizeof header);
  if (!file || std::string_view(header.signature, 8) != "\x89PNG\r\n\x1A\n") return FALSE;
  size = {static_cast<LONG>(_byteswap_ulong(header.width)),
          static_cast<LONG>(_byteswap_ulong(header.height))};
  return TRUE;
}
