// One run of the client, from log-in to quit.
//
// On x86 an exception cannot cross a DLL, so never throw from a function that the loop or the
// plug-in calls.
#pragma once

#include "devhost/host.h"
#include "host/strings.h"

namespace devhost {

// Ends the program with the message and exit code 1.
struct Failure {
  CZQStringW message;
};

void Require(bool condition, const CZQStringW& complaint);

// Starts a host and the plug-in, runs `work`, and quits. Anything that QuitAndInspect finds is a
// Failure.
void RunClient(const HostOptions& options, const std::function<void()>& work);

// A line for each thing left behind, each secret logged and each text that was missing.
std::vector<CZQStringW> QuitAndInspect(Host& host);

}  // namespace devhost
