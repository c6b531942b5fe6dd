#include "groupfile/controls/file/scene_reports.h"

#include "frame/hostsdk/fan_out.h"
#include "host/loop.h"

namespace {

constexpr DWORD kQuietSeconds = 2;

}  // namespace

void FireReportScene(DocScene scene) {
  FanOut(L"OnReport(nReportScene)", &ISceneReportExt::OnReport, scene);
}

void SceneThrottle::ReportScene(DocScene scene) {
  const auto now = static_cast<DWORD>(Util::Time::GetRegulatedTime());
  if (now - m_mapReportedScenes[scene] < kQuietSeconds) return;
  FireReportScene(scene);
  m_mapReportedScenes[scene] = now;
}
