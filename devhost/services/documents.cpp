/*
 * Imports chat files as online documents and handles messages that link to them. The three Trans
 * methods differ in how they check the chat; Import then records the request, posts the begin
 * event and, a second later, makes the copy and reports its link. The last part of a link names
 * the file in the shared folder, which is how FileOf finds the document again. The listeners added
 * by the constructor write a link into a card's XML, check XML for one, and record what is
 * forwarded, revoked or collected.
 */
#include "devhost/services/documents.h"

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/hash.h"
#include "devhost/libs/loop.h"
#include "devhost/libs/xml.h"
#include "devhost/plugin.h"
#include "devhost/services/transfer/group_space.h"
#include "host/doc_message.h"
#include "host/groups.h"
#include "host/plugin_classes.h"

namespace devhost {
namespace {

constexpr wchar_t kSite[] = L"https://docs.example/";
constexpr uint64_t kImportMs = 1000;

// The group space is tried first; a request that matches nothing there falls back to its local
// path.
std::filesystem::path SourceOf(const Bag& request) {
  const SharedFile* shared =
      The<GroupSpace>().Find(request.GetDWord("dwGroupUin"), request.GetString("bsFileID"));
  return shared ? The<FileStore>().PathOf(shared->hashes.sha1)
                : PlainPath(request.GetString("bsLocalFilePath"));
}

// Empty when the import fails.
CZQStringW MakeDocument(const Bag& request) {
  const CZQStringW link = kSite + Util::Encode::Encode16(RandomBytes(8));
  // A fault skips the copy altogether. TRUE makes CopyFileW fail if the target exists, so an
  // import can't overwrite an earlier document.
  const bool made = !Fails("docs.convert") &&
                    CopyFileW(SourceOf(request).c_str(), Documents::FileOf(link).c_str(), TRUE);
  return made ? link : CZQStringW();
}

// The ampersand must be replaced first. Done last, it would escape the entities just written, and
// < would end as &amp;lt; instead of &lt;.
CZQStringW Escaped(CZQStringW text) {
  return text.Replace(L"&", L"&amp;").Replace(L"<", L"&lt;").Replace(L"\"", L"&quot;");
}

struct XmlMaker : Listener<IMakeStructMsgXmlExt> {
  STDMETHODIMP OnMakeStructMsgXML(IZQData* data, IZQData** result) override {
    if (Fails("docs.xml")) return E_FAIL;
    const Bag document = data;
    // A card as the host writes one: it names its link three times, so it compresses well.
    const CZQStringW url = Escaped(document.GetString("bsUrl"));
    const CZQStringW title = Escaped(document.GetString("bsTitle"));
    const auto xml = CZQStringW::Format(
        L"<?xml version=\"1.0\" encoding=\"utf-8\"?><msg serviceID=\"1\" templateID=\"1\" "
        L"action=\"web\" brief=\"[Document] %s\" url=\"%s\"><item layout=\"2\"><title>%s</title>"
        L"<summary>%s</summary></item><source name=\"Documents\" action=\"web\" url=\"%s\"/></msg>",
        title, url, title, url, url);
    return Bag::Create().Set("strXML", xml).HandOut(result);
  }
};

struct StructMessages : Listener<IStructMsgExt> {
  STDMETHODIMP OnConvertXmlStringToStructMsgInfo(IZQBuffer* xml, IZQData* result) override {
    // LinkIn gives an empty string both for text that does not parse and for a missing url, so
    // either is refused here.
    if (LinkIn(Buffer(xml).Text()).IsEmpty()) return E_INVALIDARG;
    Bag(result).SetInterface("pStructXmlInfo", Make<Listener<IStructMsgInfo>>());
    return S_OK;
  }
  STDMETHODIMP OnForWardingStructMsg(IZQData* forward, IZQData*, HRESULT*, BOOL* handled) override {
    The<Documents>().forwarded.emplace_back(forward);
    return Give(handled, TRUE);
  }
  STDMETHODIMP OnRevokeStructData(LPARAM, IZQData*, IZQData* revoke, HRESULT*,
                                  BOOL* handled) override {
    The<Documents>().revoked.emplace_back(revoke);
    return Give(handled, TRUE);
  }
};

struct LinkCollection : Listener<ILinkCollectionExt> {
  STDMETHODIMP SendLinkCollectionData(IZQData* link, BOOL) override {
    The<Documents>().collected.emplace_back(link);
    return S_OK;
  }
};

}  // namespace

Documents::Documents() {
  The<Core>().AddListener<XmlMaker>();
  The<Core>().AddListener<StructMessages>();
  The<Core>().AddListener<LinkCollection>();
  // The plug-in is looked up when the factory runs, not when it is registered here.
  The<Core>().OfferClass(__uuidof(IDMCtrl),
                         [] { return The<Plugin>().Create<IUnknown>(CLSID_CDMCtrl); });
}

std::filesystem::path Documents::FileOf(const CZQStringW& link) {
  return Host::Current().SharedFolder(L"documents") / Util::FS::GetFileName(link).View();
}

STDMETHODIMP Documents::TransBuddyChatFileToTumbraDocx(IZQData* request, IDocFileImportSink* sink) {
  // Any nonzero frame id counts as a known chat; unlike for groups and discussions, nothing is
  // looked up.
  return Import(request, sink, Bag(request).GetDWord("dwChatFrameID") != 0);
}

STDMETHODIMP Documents::TransGroupChatFileToTumbraDocx(IZQData* request, IDocFileImportSink* sink) {
  return Import(request, sink, Util::Group::IsGroupExist(Bag(request).GetDWord("dwGroupUin")));
}

STDMETHODIMP Documents::TransDiscussChatFileToTumbraDocx(IZQData* request,
                                                         IDocFileImportSink* sink) {
  return Import(request, sink, Util::Group::IsDiscussExist(Bag(request).GetDWord("dwDiscussUin")));
}

HRESULT Documents::Import(const Bag& request, IDocFileImportSink* sink, bool chatIsKnown) {
  // Kept before the checks, so rejected requests are listed too.
  requests.push_back(request);
  if (!sink || !chatIsKnown) return E_INVALIDARG;
  if (Fails("docs.import")) return E_FAIL;

  // Both posted tasks capture this reference, so the sink lives until the end event even if the
  // caller releases it.
  const CComPtr<IDocFileImportSink> held = sink;
  The<Loop>().Post([held, request] { held->OnBeginImport(request); });
  The<Loop>().Post(
      [held, request] {
        // The custom data is cloned so that the link isn't written into the recorded request. A
        // failed import also ends here, with an empty strDocURL as the sign of it.
        held->OnEndImport(
            request.GetBag("pCustomData").Clone().Set("strDocURL", MakeDocument(request)));
      },
      kImportMs);
  return S_OK;
}

CZQStringW LinkIn(const CZQStringW& xml) {
  const auto message = ParseXml(xml);
  return message ? message->Attribute(L"url") : CZQStringW();
}

}  // namespace devhost

void Util::URL::OpenDocxUrlWithSignature(LPCWSTR url, DWORD, LPCWSTR) {
  devhost::The<devhost::Documents>().opened.emplace_back(url);
}
