// The disk client behind the disk component (devhost/pondlet): what it was told, and what it says.
#pragma once

#include <optional>

#include "devhost/host.h"
#include "host/strings.h"

namespace devhost {

// Deciphered; a text that could not be is missing.
struct DiskUser {
  std::optional<CZQStringW> nickname;
  std::optional<CZQStringW> state;
  std::optional<CZQStringW> signature;
};

class HOST_API DiskClient : public Service<> {
 public:
  // Each raises an event of the component.
  struct Events {
    virtual void AskForState(DWORD uin) = 0;
    virtual void Report(const CZQStringW& id) = 0;
  };

  Events* component = nullptr;  // Null unless one is alive.
  std::vector<DiskUser> users;
  int starts = 0;
  int resets = 0;
  int shows = 0;
};

}  // namespace devhost
