// The development host: a small chat client without pixels that loads Stashbay.dll.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "devhost/service.h"

namespace devhost {

// The people and the group that the host knows. The first is also the default user.
inline constexpr DWORD kAlice = 10001;
inline constexpr DWORD kBob = 10002;
inline constexpr DWORD kCarol = 10003;
inline constexpr DWORD kGroupUin = 2100001;
inline constexpr DWORD kGroupCode = 500001;

struct HostOptions {
  std::filesystem::path home;  // What lasts between runs; absolute.
  DWORD user = kAlice;
  uint64_t rate = 0;         // Bytes a second for each transfer; 0 for no limit.
  bool echoLog = false;      // Copies the log to standard error.
  bool manualClock = false;  // Time passes only when the loop is told to run.
};

// There is one at a time.
class HOST_API Host {
 public:
  explicit Host(HostOptions options);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  static Host& Current();
  const HostOptions& Options() const { return m_options; }
  // A folder under the home, made if need be: one for all users, and one for this user.
  std::filesystem::path SharedFolder(const std::filesystem::path& name) const;
  std::filesystem::path UserFolder(const std::filesystem::path& name) const;

  template <class T>
  T& Get() const {
    return static_cast<T&>(Find(typeid(T)));
  }

  // A service may use those that were added before it.
  template <class T>
  void Add() {
    const auto service = Make<T>();
    Keep(typeid(T), service, service->KeepAlive());
    service->ForEachOffered([this](REFIID iid, IUnknown* offered) { Offer(iid, offered); });
  }

  // Closes everything and stops the plug-in, as the client would.
  void Quit();
  // After Quit: ends the services and unloads the DLL. Returns a line for each thing left behind.
  std::vector<std::string> Unload();

 private:
  ServiceBase& Find(std::type_index type) const;
  void Keep(std::type_index type, ServiceBase* service, CComPtr<IUnknown> reference);
  void Offer(REFIID iid, IUnknown* service);

  struct Entry {
    std::type_index type;
    CComPtr<IUnknown> reference;
  };

  const HostOptions m_options;
  const long m_objectsBefore;
  bool m_quit = false;
  size_t m_sinksLeftAtShutdown = 0;
  std::vector<Entry> m_order;
  std::map<std::type_index, ServiceBase*> m_services;
};

// One of the current host's services.
template <class T>
T& The() {
  return Host::Current().Get<T>();
}

// Where the host's program and libraries lie.
HOST_API std::filesystem::path ProgramFolder();

}  // namespace devhost
