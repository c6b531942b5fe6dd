// The check on which every other test relies to find a secret in the log.
#include "devhost/libs/log.h"
#include "tests/support/host_test.h"

TEST_F(HostTest, TheLogFindsASecretOfAnyLengthAnywhereInALine) {
  const auto log = Make<Log>();
  for (const LPCWSTR secret : {L"abcdef", L"uvwxyz", L"0123456789"}) log->AddSecret(secret);
  for (const LPCWSTR text : {L"key=uvwxyz", L"abcde 123456789", L"0123456789;"}) {
    log->Write({}, L"tag", text);
  }
  EXPECT_THAT(log->Leaks(), ElementsAre(L"0 tag: key=uvwxyz\n", L"0 tag: 0123456789;\n"));
}
