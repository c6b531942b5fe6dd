// What is said to the preview service, and what its answer leads to.
#pragma once

#include <json/json.h>

#include <optional>

#include "host/bag.h"

inline constexpr wchar_t kPreviewLogTag[] = L"GroupSharePreview";

enum class PreviewFileType : int32_t {
  Unknown = -1,
  Doc = 1,
  Docx = 2,
  Ppt = 5,
  Pptx = 6,
  Rtf = 7,
  Pdf = 8,
  Zip = 13,
  Rar = 14,
  SevenZip = 15,
  Text = 16,
};

// Where the service will show one file.
struct PreviewTicket {
  CZQStringW rkey;  // A secret.
  CZQStringW dns;
  CZQStringW port;
};

// The text after the last dot, as it is written.
std::optional<CZQStringW> PreviewExtension(const CZQStringW& fileName);
PreviewFileType GetPreviewFileType(const CZQStringW& fileName);

// The login's session key, a secret.
std::optional<CZQStringW> GetSessionKey();

// The form that asks for the ticket of an OpenPreview request.
std::string MakePreviewForm(DWORD bkn, const Bag& request);
CZQStringW MakePreviewUrl(const PreviewTicket& ticket, PreviewFileType type,
                          const CZQStringW& source);
