/*
 * Builds the host's services in order of dependence and takes them down in reverse. Shutdown has
 * two stages: Quit stops the services and lets the plug-in go while everything still exists, then
 * Unload destroys the services around the unloading of the DLL and reports what was left behind.
 * The destructor runs whichever stages the caller hasn't.
 */
#include "devhost/host.h"

#include <ranges>

#include "devhost/core.h"
#include "devhost/libs/bags.h"
#include "devhost/libs/faults.h"
#include "devhost/libs/file_system.h"
#include "devhost/libs/log.h"
#include "devhost/libs/loop.h"
#include "devhost/libs/resources.h"
#include "devhost/plugin.h"
#include "devhost/services/standard_services.h"

namespace devhost {
namespace {

Host* g_current = nullptr;

std::filesystem::path Made(std::filesystem::path folder) {
  std::error_code ignored;  // Whoever writes there finds out.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void NoteIfAny(std::vector<std::string>& lines, size_t count, const char* what) {
  if (count > 0) lines.push_back(std::to_string(count) + " " + what);
}

}  // namespace

Host::Host(HostOptions options)
    : m_options(std::move(options)), m_objectsBefore(ATL::ModuleLock::Count()) {
  // Set before any service is made, because The<T>() goes through it and a service may call that
  // while it is being constructed.
  g_current = this;
  OleInitialize(nullptr);
  Add<Faults>();
  Add<Log>();
  Add<Loop>();
  Add<FileSystem>();
  Add<Resources>();
  Add<Core>();
  Add<Plugin>();
  AddStandardServices(*this);
}

Host::~Host() {
  Quit();
  // An empty order means that Unload has already run; running it again would take the last entry
  // of an empty list.
  if (!m_order.empty()) Unload();
  OleUninitialize();
  g_current = nullptr;
}

Host& Host::Current() { return *g_current; }

std::filesystem::path Host::SharedFolder(const std::filesystem::path& name) const {
  return Made(m_options.home / name);
}

std::filesystem::path Host::UserFolder(const std::filesystem::path& name) const {
  return Made(m_options.home / L"users" / std::to_wstring(m_options.user) / name);
}

void Host::Quit() {
  if (std::exchange(m_quit, true)) return;
  Get<Faults>().Clear();
  // A service may use those added before it, so the latest stops first and still finds them
  // running.
  for (const Entry& entry : std::views::reverse(m_order)) Find(entry.type).Stop();
  // Work queued by the stops runs now, while the plug-in's components still exist.
  Get<Loop>().RunUntilIdle();
  Get<Plugin>().ReleaseComponents();
  Get<Loop>().Quit();
  Get<Plugin>().ReleaseEntry();
  // The plug-in is let go, and a real host would call a sink that it keeps into a stale plug-in.
  m_sinksLeftAtShutdown = Get<Core>().ForgetPluginSinks();
}

std::vector<std::string> Host::Unload() {
  std::vector<std::string> leftBehind;
  NoteIfAny(leftBehind, Get<Loop>().ClearTimers(), "timers still set");
  // No sink is counted twice: Quit removed those it counted, so ClearExtensions finds just the
  // ones registered since.
  NoteIfAny(leftBehind, m_sinksLeftAtShutdown + Get<Core>().ClearExtensions(),
            "sinks still registered");
  NoteIfAny(leftBehind, TakeNullBagCalls(), "null bags handed to the host's bag helpers");

  // The services let go of what they hold of the plug-in before it is unloaded.
  const auto removeLast = [this] {
    // Moved into a local so that the reference is dropped last, once neither container lists the
    // service.
    const Entry last = std::move(m_order.back());
    m_order.pop_back();
    m_services.erase(last.type);
  };
  while (m_order.back().type != typeid(Plugin)) removeLast();
  // Services added after Plugin are gone by now, while those added before it, such as Core and
  // Loop, outlast the DLL.
  if (!Get<Plugin>().Unload()) leftBehind.emplace_back("objects of the plug-in still alive");
  while (!m_order.empty()) removeLast();

  NoteIfAny(leftBehind, ATL::ModuleLock::Count() - m_objectsBefore, "host objects still held");
  return leftBehind;
}

// Throws std::out_of_range for a service that was not added or is already removed.
ServiceBase& Host::Find(std::type_index type) const { return *m_services.at(type); }

void Host::Keep(std::type_index type, ServiceBase* service, CComPtr<IUnknown> reference) {
  m_order.push_back({type, std::move(reference)});
  m_services[type] = service;
}

void Host::Offer(REFIID iid, IUnknown* service) { Get<Core>().Offer(iid, service); }

std::filesystem::path ProgramFolder() {
  // Room for the longest path Windows allows, then cut to the length actually written.
  std::wstring path(UNICODE_STRING_MAX_CHARS, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
}

}  // namespace devhost
