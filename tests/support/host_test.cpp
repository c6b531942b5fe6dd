/*
 * Shows host strings readably in failed expectations, reads back a user's stored record of a group
 * file, and starts and ends the host around each test.
 */
#include "tests/support/host_test.h"

#include "devhost/app/client.h"
#include "devhost/libs/log.h"
#include "host/storage.h"

void PrintTo(const CZQStringW& text, std::ostream* out) {
  *out << '"' << Util::Convert::Utf8FromWS(text) << '"';
}

std::pair<CZQStringW, Bag> StoredGroupFileRecord(const CZQStringW& remotePath, DWORD user) {
  CComPtr<IZQStorage> storage;
  The<Core>().GetHostService(IID_IZQStorage, storage.PutVoid());
  CComPtr<IZQStorageItem> item;
  storage->OpenItem(L"Group", L"GroupFile", item.Put());
  Bag records;
  item->Read(L"RemotePath", records.Put());
  // Path "p" and user 7 give the keys "p7" and "p7_Info".
  const std::string key = Util::Convert::Utf8FromWS(remotePath) + std::to_string(user);
  return {records.GetString(key.c_str()), records.GetBag((key + "_Info").c_str())};
}

void HostTest::LogIn(DWORD user) {
  m_options.home = m_home.Path();
  m_options.user = user;
  m_host.emplace(m_options);
  OnLogIn();
}

void HostTest::LogOut() {
  // Comes before the quit, so the shutdown's own lines are not in it.
  if (HasFailure()) fputs(Util::Convert::Utf8FromWS(The<Log>().Text().Right(4000)).c_str(), stdout);
  Quit();
  EXPECT_THAT(QuitAndInspect(*m_host), IsEmpty());
  m_host.reset();
}
