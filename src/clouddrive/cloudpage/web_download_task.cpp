#include "clouddrive/cloudpage/web_download_task.h"

#include "clouddrive/cloudpage/web_invoke_handler_sink.h"
#include "frame/hostsdk/json.h"
#include "frame/hostsdk/log.h"
#include "frame/hostsdk/paths.h"

namespace {

CZQStringW TextIn(const Json::Value& object, std::string_view key) {
  return JsonAsString(JsonMember(object, key));
}

// An object would be walked too.
const Json::Value& ArrayIn(const Json::Value& object, std::string_view key) {
  const Json::Value& member = JsonMember(object, key);
  return member.isArray() ? member : Json::Value::nullSingleton();
}

WebDownloadTask TaskOf(const Json::Value& file) {
  WebDownloadTask task(TextIn(file, "url"), TextIn(file, "name"));
  task.thumbnailUrl = TextIn(file, "thumUrl");
  task.cookie = TextIn(file, "cookie");
  task.size = SizeFromText(TextIn(file, "size"));
  return task;
}

void AddCloudFile(const Json::Value& file, DragRequest& request) {
  const WebDownloadTask task = TaskOf(file);
  const CZQStringW fileId = TextIn(file, "fleId");
  if (task.urlFileName.IsEmpty() || task.url.IsEmpty() || fileId.IsEmpty()) {
    return LogError(kCirrumLog, L"OnDragFiles  Param Erro");
  }
  request.tasks.push_back(task);
  request.cloudFiles.push_back({CloudFile::Kind::CloudDrive, fileId, task.urlFileName, task.size,
                                GetJsonIntMember(file, "isFolder").value_or(0) != 0});
}

}  // namespace

WebDownloadTask::WebDownloadTask(const CZQStringW& source, const CZQStringW& pageName)
    : url(source), urlFileName(pageName), saveName(MakeSafeFileName(pageName)) {}

void WebDownloadTask::SaveAs(const CZQStringW& path) {
  savePath = path;
  saveName = Util::FS::GetFileName(path);
  bsParentFolder = Util::FS::GetParentFolder(path);
  if (!bsParentFolder.View().ends_with(L'\\')) bsParentFolder += L"\\";
}

std::optional<WebDownloadTask> ReadDownloadArguments(const PageCall& call, UINT cookieIndex) {
  WebDownloadTask task(call.Text(0), call.Text(2));
  const bool sized = call.At(1).vt == VT_BSTR && call.Text(1) != L"0";
  if (task.url.IsEmpty() || task.urlFileName.IsEmpty() || !sized) return std::nullopt;
  task.size = SizeFromText(call.Text(1));
  task.thumbnailUrl = call.Text(3);
  task.cookie = call.Text(cookieIndex);
  task.forceHttp = call.IsTrue(cookieIndex + 1);
  return task;
}

std::optional<DragRequest> ReadMultiFileRequest(const CZQStringW& json) {
  const auto root = ParseJson(json);
  if (!root || !root->isObject()) return std::nullopt;

  DragRequest request;
  for (const Json::Value& file : ArrayIn(*root, "param")) {
    const auto isText = [&file](const char* key) { return JsonMember(file, key).isString(); };
    if (std::ranges::all_of(std::array{"url", "size", "name", "thumUrl"}, isText)) {
      request.tasks.push_back(TaskOf(file));
    }
  }
  return request;
}

std::optional<DragRequest> ReadDragFilesRequest(const CZQStringW& json) {
  const auto root = ParseJson(json);
  if (!root || !root->isObject()) {
    LogError(kCirrumLog, L"OnDragFiles json参数解析失败");
    return std::nullopt;
  }

  DragRequest request;
  request.dataHandle = TextIn(*root, "dataHandle");
  const Json::Value& packInfo = JsonMember(*root, "packInfo");
  const bool packAllowed = GetJsonIntMember(*root, "enablePackDownload").value_or(1) != 0;
  if (packAllowed && !TextIn(packInfo, "url").IsEmpty()) {
    request.pack.emplace(TextIn(packInfo, "url"), TextIn(packInfo, "name"));
    request.pack->cookie = TextIn(packInfo, "cookie");
  }
  for (const Json::Value& file : ArrayIn(*root, "filesInfo")) AddCloudFile(file, request);
  return request;
}
