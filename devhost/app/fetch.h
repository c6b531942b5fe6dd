// A download through the plug-in's COM download manager, as a COM client makes one.
#pragma once

#include "devhost/app/client.h"

namespace devhost {

// Runs the loop until it has ended. Throws a Failure unless the file is there.
void Fetch(const CZQStringW& url, const std::filesystem::path& file,
           const std::function<void(int percent)>& onProgress = {});
// For Fetch: shows the progress on the console.
std::function<void(int)> ShowFetchProgress(const std::filesystem::path& file);

}  // namespace devhost
