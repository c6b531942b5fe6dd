// The host's symmetric cipher.
#pragma once

#include <array>

#include "host/api.h"

using CipherKey = std::array<BYTE, 16>;

// The room that `length` bytes need once they are enciphered.
HOST_API int zu_symmetry_encrypt2_len(int length);

// `outLength` gives the room in `out`, and receives the bytes written.
HOST_API BOOL zu_symmetry_encrypt2(const void* in, int length, const CipherKey& key, void* out,
                                   int* outLength);
HOST_API BOOL zu_symmetry_decrypt2(const void* in, int length, const CipherKey& key, void* out,
                                   int* outLength);
