// Ties the SDK's text keys to the small ids that the page works with. For the UI thread.
#pragma once

#include <map>
#include <vector>

#include "host/strings.h"

namespace CirrumUpload {

// Ids begin at 1; 0 is none.
struct Sha2UploadRecord {
  std::vector<CZQStringW> shas = {};
  int signId = 0;
  int uploadId = 0;
};

// A lookup that finds nothing gives 0, an empty key or an empty record.
class CSha2UploadTaskMgr {
 public:
  void SetUploadId(const CZQStringW& uploadKey, int id) { m_uploads[uploadKey] = id; }
  int GetUploadId(const CZQStringW& uploadKey) const;
  CZQStringW GetUploadKeyById(int id) const;
  std::map<CZQStringW, int> SnapshotUploads() const { return m_uploads; }
  void ClearUploads() { m_uploads.clear(); }
  // Forgets the upload and the hash that it was started from.
  void RemoveUpload(const CZQStringW& uploadKey);

  void SetRecord(const CZQStringW& signKey, Sha2UploadRecord record);
  Sha2UploadRecord GetRecord(const CZQStringW& signKey) const;
  CZQStringW GetSignKeyById(int signId) const;
  void RemoveRecord(const CZQStringW& signKey) { m_records.erase(signKey); }

 private:
  std::map<CZQStringW, int> m_uploads;
  std::map<CZQStringW, Sha2UploadRecord> m_records;
};

}  // namespace CirrumUpload
