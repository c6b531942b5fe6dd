// The console program's commands. One that returns has succeeded; see Failure and UsageError.
#pragma once

#include "devhost/app/arguments.h"
#include "devhost/app/client.h"

namespace devhost {

// Expects no further words, and checks that before the client starts. Creates an object of each
// plug-in class but the entry and prints a line for it; the first that cannot be created throws a
// Failure, so the classes after it get no line.
void ClassesCommand(const HostOptions& options, Arguments& arguments);
void UploadCommand(const HostOptions& options, Arguments& arguments);
void OfferCommand(const HostOptions& options, Arguments& arguments);
void ListCommand(const HostOptions& options, Arguments& arguments);
void DownloadCommand(const HostOptions& options, Arguments& arguments);
void RevokeCommand(const HostOptions& options, Arguments& arguments);
void FetchCommand(const HostOptions& options, Arguments& arguments);
void PageCommand(const HostOptions& options, Arguments& arguments);
void DocCommand(const HostOptions& options, Arguments& arguments);
void TourCommand(const HostOptions& options, Arguments& arguments);

}  // namespace devhost
