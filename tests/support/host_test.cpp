#include "tests/support/host_test.h"

#include "devhost/app/client.h"
#include "devhost/libs/log.h"

void PrintTo(const CZQStringW& text, std::ostream* out) {
  *out << '"' << Util::Convert::Utf8FromWS(text) << '"';
}

void HostTest::LogIn(DWORD user) {
  m_options.home = m_home.Path();
  m_options.user = user;
  m_host.emplace(m_options);
  OnLogIn();
}

void HostTest::LogOut() {
  if (HasFailure()) fputs(Util::Convert::Utf8FromWS(The<Log>().Text().Right(4000)).c_str(), stdout);
  EXPECT_THAT(QuitAndInspect(*m_host), IsEmpty());
  m_host.reset();
}
