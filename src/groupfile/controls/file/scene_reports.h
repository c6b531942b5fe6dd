// Telling the host which ways to an online document the user has seen, and which taken.
#pragma once

#include <map>

#include "host/online_docs.h"

void FireReportScene(DocScene scene);

// For scenes that the framework may announce many times in a row.
class SceneThrottle {
 public:
  void ReportScene(DocScene scene);

 private:
  std::map<DocScene, DWORD> m_mapReportedScenes;  // When each was last reported.
};
