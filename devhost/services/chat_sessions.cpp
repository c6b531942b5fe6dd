/*
 * Plays the network behind the chats: it hands out sessions, answers sends after a delay and keeps
 * what gets through. A session comes from the directory of its chat type or from GetTempSession,
 * and a temporary one also needs the key that RequestKey hands out. A send goes from
 * Session::SendMsg through the loop to Deliver, whose status the sink is told.
 * Util::Encode::Compress is the packing side of the zlib format that UnpackXml reads.
 */
#include "devhost/services/chat_sessions.h"

#include <zlib.h>

#include "devhost/core.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/hash.h"
#include "devhost/libs/log.h"
#include "devhost/libs/loop.h"
#include "devhost/services/account.h"
#include "devhost/services/msg_packs.h"
#include "host/doc_message.h"

namespace devhost {
namespace {

constexpr uint64_t kRoundTripMs = 50;
constexpr int kFailed = 0;
constexpr int kTempSessionKind = 11;
// This is also all the room that uncompress gets: XML that unpacks to more than 65536 bytes makes
// it fail, and the message then counts as empty.
constexpr size_t kLongestXml = 1 << 16;

// Empty unless the pack holds a structured message that unpacks.
CZQStringW UnpackXml(IZQMsgPack* pack) {
  Bag element;
  if (const auto message = GetMsgElement<IZQStructMsgElement>(pack, 0)) {
    message->GetData(element.Put());
  }
  const std::string packed = element.GetBytes("bufXml");
  std::string xml(kLongestXml, '\0');
  uLongf length = kLongestXml;
  const int status = uncompress(reinterpret_cast<Bytef*>(xml.data()), &length,
                                reinterpret_cast<const Bytef*>(packed.data()), packed.size());
  if (status != Z_OK || !element.GetBool("bCompressed")) return {};
  return Util::Convert::Utf8ToWS({xml.data(), length});
}

}  // namespace

class ChatSessions::Session : public Listener<IZQMsgSession> {
 public:
  explicit Session(ChatId chat) : m_chat(chat) {}

  STDMETHODIMP SendMsg(IZQMsgPack* pack, IZQBuffer* key, IZQSessionSendSink* sink,
                       LPARAM) override {
    if (!pack || !sink || Fails("session.send")) return E_FAIL;
    // S_OK means only that the send was taken; the outcome reaches the sink later. The lambda
    // holds its own references and a copy of the key's bytes, because the caller may have let go
    // of them by then.
    The<Loop>().Post(
        [chat = m_chat, pack = CComPtr(pack), key = Buffer(key).Bytes(), sink = CComPtr(sink)] {
          sink->OnSendMsgReply(The<ChatSessions>().Deliver(chat, pack, key), pack, 0);
        },
        kRoundTripMs);
    return S_OK;
  }
  STDMETHODIMP GetSessionKind(int* kind) override { return Give(kind, kTempSessionKind); }

 private:
  const ChatId m_chat;
};

template <class Interface, ChatType Type>
class ChatSessions::Directory : public Listener<Interface> {
 public:
  // Registers the directory under its interface's id. The constructor keeps the returned reference
  // in `m_directories`.
  static CComPtr<IUnknown> Offer() {
    const CComPtr<IUnknown> directory = Make<Directory>();
    The<Core>().Offer(__uuidof(Interface), directory);
    return directory;
  }

  STDMETHODIMP GetSession(DWORD uin, IZQMsgSession** session) override {
    return Fails("session.open") ? E_FAIL : Make<Session>(ChatId{uin, Type}).CopyTo(session);
  }
};

ChatSessions::ChatSessions()
    : m_tempSessionKey(RandomBytes(16)),
      m_directories{Directory<IGroupSessionService, ChatType::Group>::Offer(),
                    Directory<IBuddySessionService, ChatType::Buddy>::Offer(),
                    Directory<IDiscussSessionService, ChatType::Discuss>::Offer()} {
  The<Log>().AddSecret(Util::Encode::Encode16(m_tempSessionKey));
}

STDMETHODIMP ChatSessions::GetTempSession(IZQData* peer, IZQMsgSession** session) {
  const DWORD uin = Bag(peer).GetDWord("dwToUin");
  if (uin == 0 || Fails("session.open")) return E_FAIL;
  return Make<Session>(ChatId{uin, ChatType::TempSession}).CopyTo(session);
}

STDMETHODIMP ChatSessions::RequestKey(DWORD, int sessionKind, IZQCallback* callback) {
  if (!callback || sessionKind != kTempSessionKind || Fails("session.askKey")) return E_FAIL;
  // From here a failure is told through the callback, with no bag, while the checks above refuse
  // at once and never call it.
  The<Loop>().Post(
      [key = m_tempSessionKey, callback = CComPtr(callback)] {
        Fails("session.key")
            ? callback->OnCallback(kFailed, nullptr)
            : callback->OnCallback(kSessionSuccess, Bag::Create().SetBytes("bufDigitalKey", key));
      },
      kRoundTripMs);
  return S_OK;
}

int ChatSessions::Deliver(ChatId chat, IZQMsgPack* pack, const std::string& key) {
  // Only a temporary session has to present the key; for the other chat types it is ignored.
  const bool allowed = chat.type != ChatType::TempSession || key == m_tempSessionKey;
  const CZQStringW xml = UnpackXml(pack);
  if (!allowed || xml.IsEmpty() || !The<Account>().IsConnected() || Fails("session.deliver")) {
    return kFailed;
  }
  delivered.push_back({chat, HeadOf(pack), xml});
  return kSessionSuccess;
}

}  // namespace devhost

int Util::Encode::Compress(BYTE* destination, ULONG* destinationLength, const BYTE* source,
                           ULONG sourceLength) {
  if (!destinationLength || devhost::Fails("zlib.compress")) return Z_STREAM_ERROR;
  // zlib takes the buffer's capacity in this variable and writes the packed size back to it. With
  // too small a buffer it returns Z_BUF_ERROR.
  uLongf length = *destinationLength;
  const int status = compress(destination, &length, source, sourceLength);
  *destinationLength = static_cast<ULONG>(length);
  return status;
}
