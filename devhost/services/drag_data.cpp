// How the UI framework reads a drag that is over one of its windows.
#include "devhost/services/dialogs.h"
#include "host/web_control.h"

namespace {

// Owns the strings behind the record. The base points into pointers, which point into texts, so
// texts must stay declared first and neither may change later.
struct FileList : OleDDData {
  explicit FileList(std::vector<CZQStringW> files)
      : OleDDData{}, texts(std::move(files)), pointers(texts.begin(), texts.end()) {
    kind = Kind::Files;
    count = static_cast<UINT>(pointers.size());
    paths = pointers.data();
  }

  const std::vector<CZQStringW> texts;
  const std::vector<LPCWSTR> pointers;
};

}  // namespace

OleDDData* Util::YK::ExtractOleDDData(IDataObject* data, UINT& recordSize) {
  std::vector<CZQStringW> files = devhost::DroppedFiles(data);
  recordSize = sizeof(OleDDData);
  return files.empty() ? nullptr : new FileList(std::move(files));
}

// Accepts records from ExtractOleDDData, including its null for a drag without files; the cast
// relies on that origin.
void Util::YK::FreeOleDDData(OleDDData* record) { delete static_cast<FileList*>(record); }
