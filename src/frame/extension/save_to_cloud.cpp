// "Save to cloud drive" in the menu of a file in a message.
#include "frame/extension/stashbay_ext.h"
#include "frame/hostsdk/fan_out.h"
#include "host/cloud_drive.h"
#include "host/file_system.h"
#include "host/rich_edit.h"

namespace {

// The file interface is asked of the object's IWBRichOleObject, not of the raw pointer, so both
// the menu check and the search for the path go through the same two steps.
CComPtr<IWBRichFileObject> AsFileObject(IUnknown* object) {
  return Query<IWBRichFileObject>(Query<IWBRichOleObject>(object));
}

bool IsMsgFileItem(const Bag& item) {
  return AsFileObject(item.GetBag("ItemData").GetInterface<IWBRichOleObject>("RichEditOle"));
}

CComPtr<IWBRichFileObject> FileObjectAt(IRichEditOle& objects, LONG position) {
  // REO_IOB_USE_CP makes GetObject take the object from cp instead of from an index, so cp and
  // cbStruct must be filled in before the call.
  REOBJECT found = {};
  found.cbStruct = sizeof found;
  found.cp = position;
  if (FAILED(objects.GetObject(REO_IOB_USE_CP, &found, REO_GETOBJ_POLEOBJ))) return nullptr;
  // GetObject hands out poleobj with a reference of its own. Adopt takes that one over, so it is
  // released once.
  return AsFileObject(CComPtr<IOleObject>::Adopt(found.poleobj));
}

// The first file among the item's characters.
CComPtr<IWBRichFileObject> FindFileObject(const Bag& item) {
  const auto edit = item.GetBag("ItemData").GetInterface<IYKRichEdit>("RichEditFrom");
  if (!edit) return nullptr;
  LONG start = 0;
  LONG end = 0;
  edit->GetItemRange(&start, &end);
  CComPtr<IRichEditOle> objects;
  if (start < end) edit->GetOleInterface(objects.Put());

  // The end is exclusive: a range from 5 to 8 tries 5, 6 and 7. An empty range leaves objects
  // null, and nothing is searched.
  for (LONG position = start; objects && position < end; ++position) {
    if (auto file = FileObjectAt(*objects, position)) return file;
  }
  return nullptr;
}

// Empty when the item holds no file.
CZQStringW GetMsgFileItemPath(const Bag& item) {
  tagRichFileInfo info;
  if (const auto file = FindFileObject(item)) file->GetFileInfo(&info);
  return FS::ConvertToPureFile(info.localPath);
}

}  // namespace

void CStashbayExt::ServeSaveToCloud() {
  m_fileItemSink.Bind<&IYKElementExt::GetProperties>(this, &CStashbayExt::GetFileItemProperties);
  m_fileItemSink.Bind<&IYKElementExt::OnEvent>(this, &CStashbayExt::OnFileItemEvent);
}

HRESULT CStashbayExt::GetFileItemProperties(REFGUID, const Bag& item, IZQData** properties) {
  // A file inside a combined message fails the call, while an item that merely gets no entry
  // returns S_OK with null properties.
  if (!item || !properties || item.GetBag("ItemData").GetBool("bIsInCombineMsg")) return E_FAIL;
  *properties = nullptr;
  const bool isSticker = item.GetBool("bsIsStoreFace") || item.GetBool("bIsSmallEmoji");
  if (item.GetBool("bAnonymousMsg") || !IsMsgFileItem(item) || isSticker) return S_OK;

  const Bag entry = Bag::Create().Set("text", LoadText(L"IDS_Cirrum_SaveToCirrum"));
  return entry ? entry.HandOut(properties) : E_FAIL;
}

void CStashbayExt::OnFileItemEvent(REFGUID, ElementExtEvent event, IZQData*, const Bag& item) {
  if (event != ElementExtEvent::Chosen) return;
  const CZQStringW path = GetMsgFileItemPath(item);
  const ChatType type = item.GetEnum("nChatFrameType", ChatType::None);
  if (path.IsEmpty()) return;
  if (!Util::ChatSession::GetChatSessionMainWnd(item.GetDWord("dwChatFrameID"), type)) return;

  // Group chats have their own upload call, and every other chat type shares the second one. The
  // CZQBSTR is a temporary that lives until the FanOut statement ends, so its pointer is good for
  // that call and no longer.
  if (type == ChatType::Group) {
    FanOut(L"UploadGroupFile(CZQBSTR(strLocal), 0, 0)", &INubiletExt::UploadGroupFile,
           CZQBSTR(path).Get(), nullptr, 0);
  } else {
    FanOut(L"UploadFile(CZQBSTR(strLocal), 0, 0)", &INubiletExt::UploadFile, CZQBSTR(path).Get(),
           nullptr, 0);
  }
}
