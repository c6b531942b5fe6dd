#include "clouddrive/sdk/upload_registry.h"

namespace CirrumUpload {

int CSha2UploadTaskMgr::GetUploadId(const CZQStringW& uploadKey) const {
  return m_uploads.contains(uploadKey) ? m_uploads.at(uploadKey) : 0;
}

CZQStringW CSha2UploadTaskMgr::GetUploadKeyById(int id) const {
  for (const auto& [key, known] : m_uploads) {
    if (known == id) return key;
  }
  return {};
}

void CSha2UploadTaskMgr::RemoveUpload(const CZQStringW& uploadKey) {
  // An unlisted key has the id 0, as has every hash that still waits for its upload.
  const auto upload = m_uploads.extract(uploadKey);
  if (!upload) return;
  std::erase_if(m_records,
                [&](const auto& entry) { return entry.second.uploadId == upload.mapped(); });
}

void CSha2UploadTaskMgr::SetRecord(const CZQStringW& signKey, Sha2UploadRecord record) {
  m_records[signKey] = std::move(record);
}

Sha2UploadRecord CSha2UploadTaskMgr::GetRecord(const CZQStringW& signKey) const {
  return m_records.contains(signKey) ? m_records.at(signKey) : Sha2UploadRecord();
}

CZQStringW CSha2UploadTaskMgr::GetSignKeyById(int signId) const {
  for (const auto& [key, record] : m_records) {
    if (record.signId == signId) return key;
  }
  return {};
}

}  // namespace CirrumUpload
