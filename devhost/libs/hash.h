// Digests and random bytes, from BCrypt.
#pragma once

#include <string>
#include <string_view>

#include "host/api.h"

namespace devhost {

class HOST_API Hash {
 public:
  enum Algorithm { Md5, Sha1 };

  explicit Hash(Algorithm algorithm);
  Hash(const Hash&) = delete;
  Hash& operator=(const Hash&) = delete;
  ~Hash();

  Hash& Add(std::string_view bytes);
  // The digest, as bytes. Once only.
  std::string Finish();

 private:
  void* m_provider = nullptr;
  void* m_hash = nullptr;
  size_t m_length;
};

HOST_API std::string RandomBytes(size_t count);

}  // namespace devhost
