// The host's cipher: AES in CBC mode, from BCrypt, behind a random block that starts the chain.
#include "host/cipher.h"

#include <bcrypt.h>

#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"

namespace {

constexpr int kBlockSize = 16;

class Aes {
 public:
  // BCrypt takes the key bytes through a non-const pointer, hence the key by value.
  explicit Aes(CipherKey key) {
    BCryptOpenAlgorithmProvider(&m_provider, BCRYPT_AES_ALGORITHM, nullptr, 0);
    BCryptGenerateSymmetricKey(m_provider, &m_key, nullptr, 0, key.data(), sizeof key, 0);
  }
  Aes(const Aes&) = delete;
  Aes& operator=(const Aes&) = delete;
  ~Aes() {
    // The key goes first, as it was made from the provider closed next.
    BCryptDestroyKey(m_key);
    BCryptCloseAlgorithmProvider(m_provider, 0);
  }

  // `step` is BCryptEncrypt or BCryptDecrypt.
  template <class Step>
  std::optional<std::string> Run(Step step, std::string chain, std::string in) const {
    // Padding adds at most one block on encryption, and decryption only shrinks the text, so a
    // single call has room enough.
    std::string out(in.size() + kBlockSize, '\0');
    ULONG written = 0;
    // BCrypt overwrites the chaining block as it works, so Run takes its own copy of the chain.
    const NTSTATUS status = step(m_key, Bytes(in), Size(in), nullptr, Bytes(chain), Size(chain),
                                 Bytes(out), Size(out), &written, BCRYPT_BLOCK_PADDING);
    return BCRYPT_SUCCESS(status) ? std::optional(out.substr(0, written)) : std::nullopt;
  }

 private:
  static PUCHAR Bytes(std::string& text) { return reinterpret_cast<PUCHAR>(text.data()); }
  static ULONG Size(const std::string& text) { return static_cast<ULONG>(text.size()); }

  BCRYPT_ALG_HANDLE m_provider = nullptr;
  BCRYPT_KEY_HANDLE m_key = nullptr;
};

BOOL Deliver(const std::string& bytes, void* out, int* outLength) {
  // On entry outLength holds the room in out, on success the bytes written. If the room is too
  // small, neither is touched.
  if (std::ssize(bytes) > *outLength) return FALSE;
  *outLength = static_cast<int>(bytes.copy(static_cast<char*>(out), bytes.size()));
  return TRUE;
}

}  // namespace

// One block for the chain and one for the padding, which is added even when the text fills its
// blocks: 16 bytes give (1 + 2) * 16 = 48, and so do 20.
int zu_symmetry_encrypt2_len(int length) { return (length / kBlockSize + 2) * kBlockSize; }

BOOL zu_symmetry_encrypt2(const void* in, int length, const CipherKey& key, void* out,
                          int* outLength) {
  if (devhost::Fails("cipher.encrypt")) return FALSE;
  const std::string chain = devhost::RandomBytes(kBlockSize);
  const std::string plain(static_cast<const char*>(in), length);
  const auto sealed = Aes(key).Run(BCryptEncrypt, chain, plain);
  return sealed && Deliver(chain + *sealed, out, outLength);
}

BOOL zu_symmetry_decrypt2(const void* in, int length, const CipherKey& key, void* out,
                          int* outLength) {
  // The shortest valid input is the chain and one block, since even an empty text is padded to 16
  // bytes.
  if (length < 2 * kBlockSize || length % kBlockSize != 0) return FALSE;
  const std::string sealed(static_cast<const char*>(in), length);
  const auto plain =
      Aes(key).Run(BCryptDecrypt, sealed.substr(0, kBlockSize), sealed.substr(kBlockSize));
  return plain && Deliver(*plain, out, outLength);
}
