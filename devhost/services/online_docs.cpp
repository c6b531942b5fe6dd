/*
 * Plays the part of the online document service: it decides by suffix what counts as a document,
 * offers ways to open it, and answers requests for previews and open types. Such a request returns
 * a cookie from a counter that both kinds share, and its result follows from the loop as an
 * extension event with the same cookie. Two listeners, added by the constructor, note the reported
 * scenes and answer questions about imports.
 */
#include "devhost/services/online_docs.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/loop.h"
#include "host/doc_import.h"
#include "host/file_system.h"

namespace devhost {
namespace {

constexpr int kConversionFailed = -1;

// Counted from 1; 0 for a suffix that no document has.
int DocTypeOfSuffix(std::wstring_view suffix) {
  // The place in this list is the type number, so a new suffix in the middle would renumber those
  // after it. "docx" at index 1 gives 2, and "txt" gives 0.
  constexpr std::wstring_view kSuffixes[] = {L"doc", L"docx", L"xls", L"xlsx", L"ppt", L"pptx"};
  const auto* found = std::ranges::find(kSuffixes, suffix);
  return found == std::end(kSuffixes) ? 0 : static_cast<int>(found - kSuffixes) + 1;
}

int DocTypeOf(LPCWSTR fileName) {
  // The list is in lower case and compared exactly, so the suffix is lowered first: "DOCX" gives 2
  // as well. Callers of DocTypeOfSuffix must see to that themselves.
  return DocTypeOfSuffix(Util::FS::GetFileSuffix(fileName).MakeLower());
}

bool IsDocument(LPCWSTR fileName) { return DocTypeOf(fileName) != 0; }

// Looks only at whether both keys are there, not at their values.
bool NamesRemoteFile(const Bag& file) { return file.Has("dwBizID") && file.Has("bsFileID"); }

struct SceneListener : Listener<ISceneReportExt> {
  STDMETHODIMP OnReport(DocScene scene) override {
    The<OnlineDocs>().scenes.push_back(scene);
    return S_OK;
  }
};

// It wants the guide tip shown once in a run, and knows of no import that others have started.
struct ImportListener : Listener<IDocFileImportExt> {
  STDMETHODIMP GetShowGuideTipFlag(LPCWSTR suffix, BOOL* show) override {
    return Give(show, !guided && DocTypeOfSuffix(FromBstr(suffix)) != 0);
  }
  // From here on GetShowGuideTipFlag answers no.
  STDMETHODIMP OnCreateGuideTip() override { return Give(&guided, true); }
  // S_FALSE passes SUCCEEDED, yet the BOOL is left unwritten, so a caller has to compare with S_OK
  // before reading it.
  STDMETHODIMP IsCustomKeyExists(IZQBuffer*, BOOL*) override { return S_FALSE; }
  STDMETHODIMP IsDocDiscussCustomKeyExists(IZQBuffer*, BOOL*) override { return S_FALSE; }
  STDMETHODIMP GetDocFileTypeByFileName(LPCWSTR fileName, int* type) override {
    return Give(type, DocTypeOf(fileName));
  }
  STDMETHODIMP IsTransToTumbraDocxSupportedFileType(LPCWSTR suffix, BOOL* supported) override {
    return Give(supported, DocTypeOfSuffix(FromBstr(suffix)) != 0);
  }
  STDMETHODIMP OnNeedImportDocsForDiscuss(IZQData*) override { return E_NOTIMPL; }
  STDMETHODIMP OnNeedImportDocsForBuddy(IZQData*) override { return E_NOTIMPL; }

  bool guided = false;
};

}  // namespace

OnlineDocs::OnlineDocs() {
  The<Core>().AddListener<SceneListener>();
  The<Core>().AddListener<ImportListener>();
}

STDMETHODIMP OnlineDocs::CanDiscussFile(LPCWSTR fileName, BOOL, BOOL* supported) {
  return Give(supported, IsDocument(fileName));
}

STDMETHODIMP OnlineDocs::ChooseEntries(BOOL canPreview, BOOL canConvert, BOOL canDiscuss, BOOL,
                                       DocEntryKind* link, DocEntryKind* menu) {
  if (Fails("docs.entries")) return E_FAIL;
  std::vector<DocEntryKind> ways;
  if (canDiscuss) ways.push_back(DocEntryKind::Discuss);
  if (canConvert) ways.push_back(DocEntryKind::OnlineEdit);
  if (canPreview) ways.push_back(DocEntryKind::OnlinePreview);
  // Cuts a third way off or fills up with None, so front and back always exist. All three allowed
  // gives Discuss as the link and OnlineEdit in the menu; preview alone gives OnlinePreview and
  // None.
  ways.resize(2, DocEntryKind::None);
  Give(link, ways.front());
  return Give(menu, ways.back());
}

STDMETHODIMP OnlineDocs::IsPreviewEnabled(BOOL* enabled, BOOL, LPCWSTR) {
  return Give(enabled, TRUE);
}

STDMETHODIMP OnlineDocs::AcceptsName(LPCWSTR fileName, BOOL* accepted) {
  // Stricter than AcceptsType, which looks at the suffix alone.
  return Give(accepted, Util::FS::IsFileNameValid(fileName) && IsDocument(fileName));
}

STDMETHODIMP OnlineDocs::AcceptsType(BOOL* accepted, LPCWSTR fileName) {
  return Give(accepted, IsDocument(fileName));
}

STDMETHODIMP OnlineDocs::CanPreviewRemote(DocOrigin, IZQData* file, BOOL* possible) {
  return Fails("docs.remote") ? E_FAIL : Give(possible, NamesRemoteFile(file));
}

STDMETHODIMP OnlineDocs::IsPreparing(DocOrigin, IZQData* file, BOOL* preparing) {
  const CZQStringW fileId = Bag(file).GetString("bsFileID");
  // A file counts as preparing from StartPreview until FinishPreview takes its entry out.
  return Give(preparing, std::ranges::any_of(m_preparing, [&](const auto& entry) {
                return entry.second.GetString("bsFileID") == fileId;
              }));
}

STDMETHODIMP OnlineDocs::StartPreview(DocOrigin, IZQData* file, DWORD* cookie) {
  if (!file || Fails("docs.preview")) return E_FAIL;
  const DWORD given = ++m_lastCookie;
  m_preparing[given] = previews.emplace_back(file);
  // The event comes from the loop, after this call has returned, so the caller knows its cookie by
  // then. The cookie is captured by value, as later requests move the counter on.
  The<Loop>().Post([this, given] { FinishPreview(given); }, kPreparationMs);
  return Give(cookie, given);
}

void OnlineDocs::FinishPreview(DWORD cookie) {
  // The cookie must still be in the map, which holds because each is posted once and removed only
  // here. The entry goes before the event, so a listener that calls IsPreparing no longer meets
  // it.
  const Bag file = m_preparing.extract(cookie).mapped();
  const bool reachable =
      NamesRemoteFile(file) || FS::IsFileExist(file.GetString("bsLocalFilePath"));
  const bool shown = reachable && !Fails("docs.render");
  const Bag data = Bag::Create().Set("dataOrig", file);
  // Only a failure carries a return code.
  if (!shown) data.Set("nRetCode", kConversionFailed);
  BOOL handled = FALSE;
  The<Core>().Notify(&IOnlinePreviewExt::OnPreviewEvent, cookie,
                     shown ? PreviewEvent::Shown : PreviewEvent::Failed, data, &handled);
}

STDMETHODIMP OnlineDocs::RequestOpenType(DocOrigin, IZQData* request, DWORD* cookie, BOOL) {
  // With no `openType` set the request fails at once, in line with IsDocxOpenTypeEnable.
  if (!openType || !Bag(request).Has("filePath") || Fails("docs.openType")) return E_FAIL;
  const DWORD given = ++m_lastCookie;
  // The type is copied now, so a change of `openType` before the loop runs does not alter this
  // answer.
  The<Loop>().Post([given, type = *openType] {
    The<Core>().Notify(&IOpenDocxTypeExt::OnOpenDocxTypeExt, given, type);
  });
  return Give(cookie, given);
}

STDMETHODIMP OnlineDocs::ShowFailureTip(DWORD, ChatType, LPCWSTR localPath, int) {
  // Keeps the file's name without its folder.
  failureTips.push_back(Util::FS::GetFileName(localPath));
  return S_OK;
}

}  // namespace devhost

namespace Util::Misc {

using devhost::OnlineDocs;
using devhost::The;

BOOL CanShowTransToTumbraDocxMenu(LPCWSTR) { return The<OnlineDocs>().editEnabled; }

BOOL IsDocxOpenTypeEnable(ChatType) { return The<OnlineDocs>().openType.has_value(); }

BOOL OpenUrlByQuorvexDocsExe(LPCWSTR url, DWORD, BOOL) {
  if (devhost::Fails("docs.open")) return FALSE;
  // Opens nothing: the address is only noted, and a call that fails leaves no trace here.
  The<OnlineDocs>().openedUrls.emplace_back(url);
  return TRUE;
}

}  // namespace Util::Misc
