/*
 * Computes MD5 and SHA-1 digests and random bytes through BCrypt. A Hash owns its two handles for
 * its whole life: Add feeds it bytes in order, and Finish ends the digest.
 */
#include "devhost/libs/hash.h"

#include <bcrypt.h>

namespace devhost {
namespace {

// Indexed by Hash::Algorithm, so the rows must keep the order of the enum.
constexpr struct {
  LPCWSTR name;
  size_t length;
} kAlgorithms[] = {
    {BCRYPT_MD5_ALGORITHM, 16},
    {BCRYPT_SHA1_ALGORITHM, 20},
};

PUCHAR Bytes(const char* data) { return reinterpret_cast<PUCHAR>(const_cast<char*>(data)); }

}  // namespace

Hash::Hash(Algorithm algorithm) : m_length(kAlgorithms[algorithm].length) {
  BCryptOpenAlgorithmProvider(&m_provider, kAlgorithms[algorithm].name, nullptr, 0);
  BCryptCreateHash(m_provider, &m_hash, nullptr, 0, nullptr, 0, 0);
}

Hash::~Hash() {
  // The hash goes before the provider it came from.
  BCryptDestroyHash(m_hash);
  BCryptCloseAlgorithmProvider(m_provider, 0);
}

Hash& Hash::Add(std::string_view bytes) {
  // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the length goes beside it.
  BCryptHashData(m_hash, Bytes(bytes.data()), static_cast<ULONG>(bytes.size()), 0);
  return *this;
}

std::string Hash::Finish() {
  std::string digest(m_length, '\0');
  // BCrypt accepts only a buffer of exactly the digest's length.
  BCryptFinishHash(m_hash, Bytes(digest.data()), static_cast<ULONG>(m_length), 0);
  return digest;
}

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  BCryptGenRandom(nullptr, Bytes(bytes.data()), static_cast<ULONG>(count),
                  BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  return bytes;
}

}  // namespace devhost
