/*
 * Runs one client around a piece of work: it starts the host and the plug-in, does the work, then
 * quits and turns whatever the inspection finds into one Failure.
 */
#include "devhost/app/client.h"

#include "devhost/libs/log.h"
#include "devhost/libs/resources.h"
#include "devhost/plugin.h"

namespace devhost {

void Require(bool condition, const CZQStringW& complaint) {
  if (!condition) throw Failure{complaint};
}

void RunClient(const HostOptions& options, const std::function<void()>& work) {
  Host host(options);
  const HRESULT hr = The<Plugin>().Start();
  Require(SUCCEEDED(hr), CZQStringW::Format(L"Stashbay.dll did not start (0x%08X)", hr));
  // If this throws, the inspection below is skipped and the work's own Failure is what the caller
  // sees.
  work();

  CZQStringW findings;
  for (const CZQStringW& finding : QuitAndInspect(host)) findings += finding + L"\n";
  if (!findings.IsEmpty()) throw Failure{findings.Trim()};
}

std::vector<CZQStringW> QuitAndInspect(Host& host) {
  std::vector<CZQStringW> findings;
  // Quitting comes first, so that the log and the missing texts also cover what happens during it.
  host.Quit();
  for (const CZQStringW& line : The<Log>().Leaks()) findings.push_back(L"secret logged: " + line);
  for (const CZQStringW& key : The<Resources>().MissingKeys())
    findings.push_back(L"no text: " + key);
  for (const std::string& line : host.Unload()) findings.push_back(Util::Convert::Utf8ToWS(line));
  return findings;
}

}  // namespace devhost
